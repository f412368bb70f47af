/*
 * Fills a row of block kinds for one run in stages that share the creator's members. The length in
 * units, the forced counts and the weights are read first; kinds are then drawn until the length
 * is used up, which fixes the size of a row of straight blocks. The placing stages write timed,
 * forced and drawn kinds into that row, and each reads what the earlier ones left there, so their
 * order matters. On the beat, the length and the timed positions come from ride times instead of
 * item grids and shares of the song.
 */
#include "game/level/level_block_parts_creator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_math.hpp"
#include "game/level/run_geometry.hpp"
#include "game/level/run_timeline.hpp"

namespace {

// Length of a block in space units: a loop or jump uses as much as three straight blocks.
// CreateBase adds these up to know when the run is long enough.
int Units(BlockType type) {
    switch (type) {
        case BlockType::LOOP_SINGLE:
        case BlockType::LOOP_VERTICAL:
        case BlockType::JUMP:
            return 3;
        default:
            return 1;
    }
}

size_t Slot(BlockType type) {
    return static_cast<size_t>(type);
}

// Plan returns a reference, so the answer for a missing level must be an object that outlives the
// call.
const std::vector<BlockPartData> kNoPlan;

}  // namespace

std::vector<BlockPartDataRuntimeInfo> LevelBlockPartsCreator::Create(
    BlockLevelsLogic& blocksManager) {
    LevelBlockPartsCreator creator(blocksManager);
    return creator.CreateProcess();
}

LevelBlockPartsCreator::LevelBlockPartsCreator(BlockLevelsLogic& manager)
    : blocksManager(&manager) {}

const std::vector<BlockPartData>& LevelBlockPartsCreator::Plan() const {
    const BlockLevel* level = blocksManager->CurrentBlockLevel();
    return level ? level->blockPartsDatas : kNoPlan;
}

std::vector<BlockPartDataRuntimeInfo> LevelBlockPartsCreator::CreateProcess() {
    Initialize();
    CreateBase();
    CreateSpecificTimeTracks();
    CreateForceToAppearTracks();
    CreateRandomTracks();
    levelBlockParts.reserve(levelBlocks.size());
    for (BlockType type : levelBlocks) {
        BlockPartDataRuntimeInfo info;
        info.blockType = type;
        levelBlockParts.push_back(std::move(info));
    }
    return std::move(levelBlockParts);
}

void LevelBlockPartsCreator::Initialize() {
    levelBlockParts.clear();
    totalAmountOfSpaceUnits = GetTotalAmountOfUnits();
    forcedBlocks.fill(0);
    forcedBlocksWithSpecificTime.fill(0);
    randomBlocks.fill(0);
    FillForcedBlocks();
    FillRandomBlocks();
}

// Off the beat the easy grids set the length, whatever difficulty is played. A result of 0 makes
// CreateBase draw nothing, so the row holds the forced blocks alone.
int LevelBlockPartsCreator::GetTotalAmountOfUnits() {
    if (blocksManager->PlacesOnBeats()) return BeatUnits();
    const BlockLevel* level = blocksManager->CurrentBlockLevel();
    const std::vector<const ItemGrid*>* grids =
        level ? blocksManager->blockDifficultyContainerEasy.Find(level) : nullptr;
    if (grids == nullptr || grids->empty()) {
        engine::Log::Error("Error: the current level has no easy item grids");
        return 0;
    }
    return TotalAmountOfUnits(*grids);
}

int LevelBlockPartsCreator::TotalAmountOfUnits(const std::vector<const ItemGrid*>& grids) {
    if (grids.empty()) return 0;
    const int count = static_cast<int>(grids.size());
    auto hasItems = [&](int i) {
        const ItemGrid* grid = grids[static_cast<size_t>(i)];
        return grid != nullptr && BlockLevelsLogic::SlideHasItems(*grid);
    };

    int lastFilled = -1;
    for (int i = count - 1; i >= 0; --i) {
        if (hasItems(i)) {
            lastFilled = i;
            break;
        }
    }
    int counted = 0;
    for (int i = 0; i < count; ++i)
        if (i != lastFilled && hasItems(i)) counted += 3;

    // With no filled grid lastFilled is still -1, and the clamp keeps the index valid by taking
    // grid 0.
    const ItemGrid* last = grids[static_cast<size_t>(std::clamp(lastFilled, 0, count - 1))];
    const int lastLine = last ? last->Lines() - 1 : kSectionLines - 1;
    int lowest = 0;
    // Lines are handed out from the highest index down, so the lowest line with an item is the
    // last one the run needs from this grid.
    if (last != nullptr) {
        for (int line = lastLine; line >= 1; --line)
            for (int lane = 0; lane < kSectionLanes && lane < last->Lanes(); ++lane)
                if (last->At(lane, line) > 0) lowest = line;
    }
    return counted + (lastLine - lowest) / kLinesPerBlock - 3;
}

void LevelBlockPartsCreator::CountForcedBlocks(const std::vector<BlockPartData>& plan,
                                               CountByKind& forced,
                                               CountByKind& forcedWithSpecificTime) {
    for (const BlockPartData& entry : plan) {
        // A timed entry that is not forced is left out of both counts, yet
        // CreateSpecificTimeTracks still places it: it replaces a straight block of the row
        // instead of adding one.
        if (!entry.forceToAppear || !IsPlaceableBlockType(entry.blockType)) continue;
        if (entry.hasSpecificTime)
            forcedWithSpecificTime[Slot(entry.blockType)] += 1;
        else
            forced[Slot(entry.blockType)] = std::max(entry.timesToAppear, 0);
    }
}

LevelBlockPartsCreator::KindWeights LevelBlockPartsCreator::RandomWeights(
    const std::vector<BlockPartData>& plan, std::vector<BlockType>* repeated) {
    KindWeights weights;
    for (const BlockPartData& entry : plan) {
        if (!entry.hasRandomness || !IsPlaceableBlockType(entry.blockType)) continue;
        auto same = [&](const auto& p) { return p.first == entry.blockType; };
        if (std::any_of(weights.begin(), weights.end(), same)) {
            if (repeated) repeated->push_back(entry.blockType);
            continue;
        }
        // A negative probability counts as weight 0.
        weights.emplace_back(entry.blockType, std::max(entry.probability, 0));
    }
    return weights;
}

void LevelBlockPartsCreator::FillForcedBlocks() {
    CountForcedBlocks(Plan(), forcedBlocks, forcedBlocksWithSpecificTime);
}

void LevelBlockPartsCreator::FillRandomBlocks() {
    std::vector<BlockType> repeated;
    randomBlocksProbabilities = RandomWeights(Plan(), &repeated);
    // One weight per kind; the content validator reports such plans.
    for (BlockType kind : repeated)
        engine::Log::Error("Error: two random entries for " + std::string(EnumName(kind)) +
                           "; the first one is used");
}

void LevelBlockPartsCreator::CreateBase() {
    levelBlocksByConfig.clear();
    const int reserved = forcedBlocks[Slot(BlockType::LOOP_SINGLE)] +
                         forcedBlocksWithSpecificTime[Slot(BlockType::LOOP_SINGLE)] +
                         forcedBlocks[Slot(BlockType::JUMP)] +
                         forcedBlocksWithSpecificTime[Slot(BlockType::JUMP)];
    // Forced loops and jumps get their three units set aside before drawing: with 86 units and two
    // forced loops, 80 are left to draw.
    const int target = totalAmountOfSpaceUnits - 3 * reserved;

    int sum = 0;
    while (sum < target) {
        BlockType kind = GetNextBlockByWeightProbability();
        // With one or two units left, the drawn kind gives way to a straight block, because a
        // three-unit kind would overshoot. With exactly three left a loop still fits, so a
        // positive target is met exactly.
        if (std::abs(sum - target) < 3) kind = BlockType::NORMAL;
        // Straight draws need no record, since the row starts out all straight; the others wait
        // here for CreateRandomTracks.
        if (kind != BlockType::NORMAL) levelBlocksByConfig.push_back(kind);
        randomBlocks[Slot(kind)] += 1;
        sum += Units(kind);
    }

    // The row is counted in blocks, not units: 80 units drawn as 5 loops and 65 straight blocks,
    // plus two forced loops, make 72 blocks.
    for (int k = 0; k < kBlockTypeCount; ++k)
        totalAmountOfBlocks += forcedBlocks[static_cast<size_t>(k)] +
                               forcedBlocksWithSpecificTime[static_cast<size_t>(k)] +
                               randomBlocks[static_cast<size_t>(k)];
    totalAmountOfBlocks = std::max(totalAmountOfBlocks, 0);
    levelBlocks.assign(static_cast<size_t>(totalAmountOfBlocks), BlockType::NORMAL);
}

// The weights are copied in list order, so the index drawn from them also picks the kind. A plan
// without random entries gives straight blocks, which still lets CreateBase reach its target.
BlockType LevelBlockPartsCreator::GetNextBlockByWeightProbability() {
    if (randomBlocksProbabilities.empty()) return BlockType::NORMAL;
    std::array<int32_t, kBlockTypeCount> weights{};
    const size_t count = std::min(randomBlocksProbabilities.size(), weights.size());
    for (size_t i = 0; i < count; ++i) weights[i] = randomBlocksProbabilities[i].second;
    const int index =
        BlockLevelsLogic::GetRandomWeightedIndex(std::span<const int32_t>(weights.data(), count));
    return randomBlocksProbabilities[static_cast<size_t>(index)].first;
}

int LevelBlockPartsCreator::BeatUnits() const {
    // As many units as make the run reach its splash: the time from the first block to the
    // splash, less what the plan's set pieces take to ride, in straight blocks; then the units
    // the base gives up to forced loops and jumps, and those timed pieces take from its draws.
    // A couple to spare, which the pool cuts.
    constexpr int kSpareBlocks = 2;
    const LevelRunEnvironment& env = blocksManager->Environment();
    const int level = blocksManager->currentLevelIndex;
    const double straight = env.RideOf(level, BlockType::NORMAL).Seconds();
    // The second term moves the start of the count from the player's start to the first block: a
    // block at -330 with the player at 0 adds the time to run 330.
    double needed =
        blocksManager->SplashTarget() +
        (env.PlayerStartZ() - blocksManager->BeatFirstBlockZ()) / run_geometry::kRunSpeed;
    int takenFromDraws = 0, reserved = 0;
    for (const BlockPartData& entry : Plan()) {
        if (!IsPlaceableBlockType(entry.blockType) || entry.blockType == BlockType::POOL) continue;
        // A timed entry counts once, forced or not; an untimed one counts only if forced. Entries
        // that are merely random give 0 and are skipped.
        const int times = entry.forceToAppear && !entry.hasSpecificTime
                              ? std::max(entry.timesToAppear, 0)
                              : (entry.hasSpecificTime ? 1 : 0);
        if (times == 0) continue;
        needed -= times * env.RideOf(level, entry.blockType).Seconds();
        const bool loopOrJump =
            entry.blockType == BlockType::LOOP_SINGLE || entry.blockType == BlockType::JUMP;
        // CreateBase takes three units off again for each of these, so adding them here leaves the
        // drawn length unchanged. If 20 straight blocks are needed, with one forced loop and one
        // unforced timed piece, the result is 20 + 1 + 3 + 2 = 26, of which 23 are drawn.
        if (entry.forceToAppear && loopOrJump) reserved += times;
        if (!entry.forceToAppear) takenFromDraws += times;
    }
    const int straightBlocks = static_cast<int>(std::ceil(std::max(0.0, needed) / straight));
    return straightBlocks + takenFromDraws + 3 * reserved + kSpareBlocks;
}

// Needs the counts CreateBase leaves behind. Only the other kinds are listed, after one straight
// first block; rideOf answers straight for any index past the list, so the number of straight
// blocks need not be known.
float LevelBlockPartsCreator::ExpectedBeatShift() const {
    // The row moves forward by what the pool's splash needs; which blocks come before the pool
    // does not change it, only which kinds do, and those are known once the base is drawn.
    std::vector<BlockType> kinds(1, BlockType::NORMAL);
    for (int k = 0; k < kBlockTypeCount; ++k) {
        if (static_cast<BlockType>(k) == BlockType::NORMAL) continue;
        const int count = forcedBlocks[static_cast<size_t>(k)] +
                          forcedBlocksWithSpecificTime[static_cast<size_t>(k)] +
                          randomBlocks[static_cast<size_t>(k)];
        kinds.insert(kinds.end(), static_cast<size_t>(std::max(count, 0)),
                     static_cast<BlockType>(k));
    }
    const LevelRunEnvironment& env = blocksManager->Environment();
    const int level = blocksManager->currentLevelIndex;
    auto rideOf = [&](int i) {
        const BlockType kind =
            i < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(i)] : BlockType::NORMAL;
        return env.RideOf(level, kind);
    };
    const float first = blocksManager->BeatFirstBlockZ();
    const PoolPlan plan = PlanPool(rideOf, env.RideOf(level, BlockType::POOL),
                                   blocksManager->SplashTarget(), first, env.PlayerStartZ(),
                                   blocksManager->BeatInitialBlocks(), run_geometry::kBlockOffSet);
    return plan.firstBlockZ - first;
}

// The timeline is rebuilt on each call, so a piece placed for an earlier entry shifts the start
// times seen by the next one. beatShift_ must be set beforehand.
int LevelBlockPartsCreator::BeatTimedIndex(float specificTime) const {
    // The block whose start the player reaches nearest to the moment, on the run as placed so
    // far (straight blocks where nothing is placed yet), its row moved as the pool will move it.
    const LevelRunEnvironment& env = blocksManager->Environment();
    const int level = blocksManager->currentLevelIndex;
    RunTimeline run;
    run.Start(blocksManager->BeatFirstBlockZ() + beatShift_, env.PlayerStartZ(),
              levelBlocks.size());
    int best = 0;
    double bestMiss = std::numeric_limits<double>::max();
    for (size_t i = 0; i < levelBlocks.size(); ++i) {
        // The start is read before block i is added, so it is that block's own start. The strict
        // comparison below keeps the earlier block on a tie.
        const double miss = std::abs(run.NextStartSeconds() - specificTime);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = static_cast<int>(i);
        }
        run.Add(env.RideOf(level, levelBlocks[i]));
    }
    return best;
}

int LevelBlockPartsCreator::TimedIndex(float specificTime, float songLength) const {
    if (blocksManager->PlacesOnBeats()) return BeatTimedIndex(specificTime);
    const int last = totalAmountOfBlocks - 1;
    // A zero length sends every positive time past the end, where the entry is deferred.
    if (!(songLength > 0.f)) return specificTime > 0.f ? last : 0;
    // Off the beat each block stands for an equal share of the song: 30 seconds into a 120-second
    // song with 72 blocks gives 0.25 * 72 = block 18. Times beyond the song's end are clamped to
    // the last block.
    const float ratio = specificTime / songLength;
    return level_math::RoundHalfEvenClamped(ratio * static_cast<float>(totalAmountOfBlocks), 0,
                                            last);
}

// Works in two passes. Entries whose own index is free are placed first; the rest wait, so that a
// displaced entry cannot take a block that another entry hits exactly.
void LevelBlockPartsCreator::CreateSpecificTimeTracks() {
    const float length = blocksManager->CurrentSongLength();
    const bool knownLength = length > 0.f;
    if (!knownLength) engine::Log::Error("Error: song lenght 0");
    if (totalAmountOfBlocks <= 0) return;

    const int last = totalAmountOfBlocks - 1;
    if (blocksManager->PlacesOnBeats()) beatShift_ = ExpectedBeatShift();
    std::vector<const BlockPartData*> deferred;
    for (const BlockPartData& entry : Plan()) {
        if (!entry.hasSpecificTime || !IsPlaceableBlockType(entry.blockType)) continue;
        const int idx = TimedIndex(entry.specificTime, length);
        // The first and last blocks of the row stay straight, so an entry that lands on them is
        // moved inwards in the second pass. With an unknown song length every entry goes that way.
        if (!knownLength || idx == 0 || idx == last ||
            levelBlocks[static_cast<size_t>(idx)] != BlockType::NORMAL) {
            deferred.push_back(&entry);
            continue;
        }
        levelBlocks[static_cast<size_t>(idx)] = entry.blockType;
    }
    for (const BlockPartData* entry : deferred) {
        // The index is computed again because on the beat the pieces placed in the first pass have
        // changed the start times.
        const int idx = GetClosestIndexToPlace(TimedIndex(entry->specificTime, length));
        levelBlocks[static_cast<size_t>(idx)] = entry->blockType;
    }
}

int LevelBlockPartsCreator::GetClosestIndexToPlace(int computedIndex) {
    const int n = totalAmountOfBlocks;
    // A row of fewer than three blocks has nothing between its first and last, so the index is
    // only kept inside the row.
    if (n < 3) return std::clamp(computedIndex, 0, std::max(n - 1, 0));
    auto usable = [&](int i) {
        return i >= 1 && i <= n - 2 && levelBlocks[static_cast<size_t>(i)] == BlockType::NORMAL;
    };
    // Searches outwards, the earlier side first: from index 10 it tries 10, 9, 11, 8, 12 and so
    // on.
    for (int d = 0; d < n; ++d) {
        if (usable(computedIndex - d)) return computedIndex - d;
        if (usable(computedIndex + d)) return computedIndex + d;
    }
    // No straight block is left inside the row, so the entry replaces whatever stands at the
    // clamped index.
    return std::clamp(computedIndex, 1, n - 2);
}

void LevelBlockPartsCreator::CreateForceToAppearTracks() {
    if (totalAmountOfBlocks <= 0) return;
    for (const BlockPartData& entry : Plan()) {
        if (!entry.forceToAppear || entry.hasSpecificTime || !IsPlaceableBlockType(entry.blockType))
            continue;
        // The search runs anew for each piece, so each placed piece splits a stretch and the next
        // goes into the longest one remaining.
        for (int i = 0; i < entry.timesToAppear; ++i)
            levelBlocks[static_cast<size_t>(GetFarthestIndexToPlace())] = entry.blockType;
    }
}

// Measures from each straight block to the next occupied or second-to-last block and returns the
// middle of the longest distance, the first on a tie. In a straight row of 12 that is 1 to 10, and
// 1 + 4.5 = 5.5 rounds to 6; the next search finds 1 to 6, and 3.5 rounds to 4.
int LevelBlockPartsCreator::GetFarthestIndexToPlace() {
    const int n = totalAmountOfBlocks;
    const int lastIndex = n - 1;
    const int secondToLast = n - 2;
    int best = 0, start = 0, end = 0;
    for (int j = 1; j <= n - 2; ++j) {
        if (j == lastIndex || levelBlocks[static_cast<size_t>(j)] != BlockType::NORMAL) continue;
        int stop = -1;
        for (int e = j + 1; e < n; ++e) {
            if (e == lastIndex) continue;
            if (e == secondToLast || levelBlocks[static_cast<size_t>(e)] != BlockType::NORMAL) {
                stop = e;
                break;
            }
        }
        if (stop < 0) continue;
        if (stop - j > best) {
            best = stop - j;
            start = j;
            end = stop;
        }
    }
    const int m =
        level_math::RoundHalfEven(static_cast<float>(best) * 0.5f + static_cast<float>(start));
    // A distance of 1 has no middle: 4 to 5 gives 4.5, which rounds to 4, an end, so a coin toss
    // picks one of the two.
    if (m == start || m == end) return engine::Random::Range(0, 2) == 1 ? start : end;
    return m;
}

// Each drawn kind takes a random index from the list of inner straight blocks, and the index is
// then removed so no two kinds share a block. If the list runs out, the remaining kinds are
// dropped.
void LevelBlockPartsCreator::CreateRandomTracks() {
    std::vector<int> free;
    free.reserve(static_cast<size_t>(std::max(totalAmountOfBlocks, 0)));
    for (int i = 1; i <= totalAmountOfBlocks - 2; ++i)
        if (levelBlocks[static_cast<size_t>(i)] == BlockType::NORMAL) free.push_back(i);
    for (BlockType kind : levelBlocksByConfig) {
        if (free.empty()) break;
        if (kind == BlockType::NORMAL) continue;
        const int r = engine::Random::Range(0, static_cast<int>(free.size()));
        levelBlocks[static_cast<size_t>(free[static_cast<size_t>(r)])] = kind;
        free.erase(free.begin() + r);
    }
}
