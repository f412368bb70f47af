/*
 * Holds the list of playable levels and works out what a run through the current one consists of:
 * its dressed sequence of blocks, the item grids to hand out and the moment of the pool splash.
 * BuildBlockLevels, or SetMySongsLevels for the my-songs list, must list a level and file its
 * grids first. ResetRunState then rewinds the run's counters, and FillLevelBlocks draws the
 * sequence after it, since the reset drops the beat plan. Lookups go through CurrentBlockLevel,
 * which gives null when currentLevelIndex names no level.
 */
#include "game/level/block_levels_logic.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "engine/core/random.hpp"
#include "game/level/level_block_parts_creator.hpp"
#include "game/level/level_math.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/level/look_transitions.hpp"
#include "game/level/run_geometry.hpp"

namespace {

const LevelRunEnvironment kDefaultEnvironment;

// Picks the look for a block at fraction t of the run by spreading the looks evenly. With 3 looks
// and 10 blocks, block 3 gives 0.3 x 2 = 0.6, so look 1, and block 8 gives 1.6, so look 2. The
// count must be at least 1, because count - 1 wraps round at 0.
int SpreadIndex(float t, size_t count) {
    return level_math::RoundHalfEvenClamped(t * static_cast<float>(count - 1), 0,
                                            static_cast<int>(count) - 1);
}

}  // namespace

BlockLevelsLogic::BlockLevelsLogic()
    : theChosenOne_transitionMaterial_water(
          std::make_shared<engine::Material>("water_transition", "blend_water")),
      theChosenOne_transitionMaterial_slide(
          std::make_shared<engine::Material>("slide_transition", "blend_slide")),
      theChosenOne_transitionMaterial_sky(
          std::make_shared<engine::Material>("sky_transition", "blend_sky")),
      catalogueLengths_(std::make_unique<SongCatalogueLengths>(std::array<float, kMusicIdCount>{},
                                                               blockLevels)) {}

const LevelRunEnvironment& BlockLevelsLogic::Environment() const {
    return environment_ ? *environment_ : kDefaultEnvironment;
}

void BlockLevelsLogic::SetCatalogueSongSeconds(
    const std::array<float, kMusicIdCount>& secondsBySong) {
    catalogueLengths_->SetSeconds(secondsBySong);
}

void BlockLevelsLogic::SetOtherSongSeconds(std::map<MusicID, float> secondsBySong) {
    catalogueLengths_->SetOtherSeconds(std::move(secondsBySong));
}

float BlockLevelsLogic::CurrentSongLength() const {
    const SongLengthSource* source = songLengths_ ? songLengths_ : catalogueLengths_.get();
    return source->SongLengthSeconds(currentLevelIndex);
}

BlockLevel* BlockLevelsLogic::CurrentBlockLevel() const {
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int32_t>(blockLevels.size()))
        return nullptr;
    return blockLevels[static_cast<size_t>(currentLevelIndex)].get();
}

const BlockPartData* BlockLevelsLogic::CurrentBlockStepData() const {
    const BlockLevel* level = CurrentBlockLevel();
    if (!level || currentBlockStepDataIndex < 0 ||
        currentBlockStepDataIndex >= static_cast<int32_t>(level->blockPartsDatas.size()))
        return nullptr;
    return &level->blockPartsDatas[static_cast<size_t>(currentBlockStepDataIndex)];
}

LevelSongItemsConfig* BlockLevelsLogic::CurrentLevelSongItemsConfig() const {
    const BlockLevel* level = CurrentBlockLevel();
    return level ? level->levelSongItemsConfig.get() : nullptr;
}

void BlockLevelsLogic::AddLevels(const std::vector<BlockLevelPtr>& levels) {
    for (const BlockLevelPtr& level : levels) {
        if (!level || !level->levelSongItemsConfig) continue;
        // A level listed twice would own two level indices but one set of saved scores.
        if (std::find(blockLevels.begin(), blockLevels.end(), level) != blockLevels.end()) continue;
        blockLevels.push_back(level);
    }
}

// Files the level's grids under each difficulty as pointers into the shared config, so those lists
// must not be resized or freed while the containers are in use. Init runs before the pointers are
// taken, because a list that grew afterwards would leave them dangling.
void BlockLevelsLogic::FileGrids(const BlockLevel& level) {
    auto gridsOf = [](const std::vector<ItemGrid>& grids) {
        std::vector<const ItemGrid*> list;
        list.reserve(grids.size());
        for (const ItemGrid& grid : grids) list.push_back(&grid);
        return list;
    };
    LevelSongItemsConfig& config = *level.levelSongItemsConfig;
    config.Init();
    blockDifficultyContainerEasy.tableItemsConfigsByLevel[&level] = gridsOf(config.slides);
    blockDifficultyContainerNormal.tableItemsConfigsByLevel[&level] = gridsOf(config.slidesNormal);
    blockDifficultyContainerHard.tableItemsConfigsByLevel[&level] = gridsOf(config.slidesHard);
}

void BlockLevelsLogic::BuildBlockLevels() {
    blockDifficultyContainerEasy = {};
    blockDifficultyContainerNormal = {};
    blockDifficultyContainerHard = {};
    // Earlier entries keep their indices on a second call, because blockLevels is not cleared and
    // AddLevels skips what it already holds. The my-songs levels go last, so replacing them leaves
    // the indices before them unchanged.
    AddLevels(easyBlockLevels);
    AddLevels(mediumBlockLevels);
    AddLevels(hardBlockLevels);
    AddLevels(mySongsBlockLevels);
    for (const BlockLevelPtr& level : blockLevels)
        if (level && level->levelSongItemsConfig) FileGrids(*level);
}

void BlockLevelsLogic::SetMySongsLevels(std::vector<BlockLevelPtr> levels,
                                        std::map<MusicID, float> seconds) {
    // Old levels are taken out while mySongsBlockLevels still holds them: the grid containers are
    // keyed by raw pointer, and a key left behind could match a new level allocated at the same
    // address.
    for (const BlockLevelPtr& old : mySongsBlockLevels) {
        std::erase(blockLevels, old);
        for (auto* container : {&blockDifficultyContainerEasy, &blockDifficultyContainerNormal,
                                &blockDifficultyContainerHard})
            container->tableItemsConfigsByLevel.erase(old.get());
    }
    mySongsBlockLevels = std::move(levels);
    const size_t first = blockLevels.size();
    AddLevels(mySongsBlockLevels);
    for (size_t i = first; i < blockLevels.size(); ++i) FileGrids(*blockLevels[i]);
    SetOtherSongSeconds(std::move(seconds));
}

void BlockLevelsLogic::FillLevelBlocks() {
    const BlockLevel* level = CurrentBlockLevel();
    levelBlockPartsDataInfo.clear();
    beatPool.reset();
    beatRowCursor = 0;
    if (!level) {
        engine::Log::Error("Error: no block level at index " + std::to_string(currentLevelIndex));
        return;
    }
    std::vector<BlockPartDataRuntimeInfo> sequence = LevelBlockPartsCreator::Create(*this);
    const size_t n = sequence.size();
    levelBlockPartsDataInfo.reserve(n);

    const bool hasWater = !level->waterMaterials.empty();
    const bool hasSlide = !level->slideMaterials.empty();
    if (!hasWater || !hasSlide)
        engine::Log::Error("Error: level " + std::to_string(currentLevelIndex) +
                           " has no water or slide materials");

    // Block 0 always gets look 0, so starting from 0 means no transition on the first block. With
    // an empty sequence the loop never runs and t is never divided by zero.
    int prevWater = 0, prevSlide = 0;
    for (size_t i = 0; i < n; ++i) {
        BlockPartDataRuntimeInfo entry = sequence[i];
        const float t = static_cast<float>(i) / static_cast<float>(n);
        if (hasWater) {
            const int w = SpreadIndex(t, level->waterMaterials.size());
            const auto& second = level->waterMaterials[static_cast<size_t>(w)];
            // A transition goes on the first block of a new look, leading from the previous look;
            // blocks that keep the look wear the plain material. With 3 looks over 10 blocks, the
            // transitions are on blocks 3 and 8.
            if (w == prevWater)
                entry.waterMaterial = second;
            else
                entry.waterMaterial = MakeWaterTransition(
                    theChosenOne_transitionMaterial_water,
                    level->waterMaterials[static_cast<size_t>(prevWater)], second);
            prevWater = w;
        }
        if (hasSlide) {
            const int s = SpreadIndex(t, level->slideMaterials.size());
            const auto& second = level->slideMaterials[static_cast<size_t>(s)];
            if (s == prevSlide)
                entry.slideMaterial = second;
            else
                entry.slideMaterial = MakeSlideTransition(
                    theChosenOne_transitionMaterial_slide,
                    level->slideMaterials[static_cast<size_t>(prevSlide)], second);
            prevSlide = s;
        }
        // Sky and fog switch straight to the nearest look, without a transition material, and an
        // empty list leaves the entry's value from the sequence.
        if (!level->skyMaterials.empty())
            entry.skyMaterial =
                level
                    ->skyMaterials[static_cast<size_t>(SpreadIndex(t, level->skyMaterials.size()))];
        if (!level->fogColors.empty())
            entry.fogColor =
                level->fogColors[static_cast<size_t>(SpreadIndex(t, level->fogColors.size()))];
        levelBlockPartsDataInfo.push_back(std::move(entry));
    }
    // Comes after the loop because PlanBeatPool reads the block types through SequenceRide, which
    // needs levelBlockPartsDataInfo filled.
    if (PlacesOnBeats()) {
        const BlockLevelDifficultyContainer* container = ContainerFor(level->blockDifficulty);
        const std::vector<const ItemGrid*>* grids = container ? container->Find(level) : nullptr;
        runRows_ = grids ? LevelSongItemsConfig::FromListToArray(*grids) : ItemGrid();
        PlanBeatPool();
    }
}

bool BlockLevelsLogic::PlacesOnBeats() const {
    const LevelSongItemsConfig* config = CurrentLevelSongItemsConfig();
    return config && config->placement == ItemPlacement::Beats;
}

const SongBeats* BlockLevelsLogic::CurrentBeats() const {
    const LevelSongItemsConfig* config = CurrentLevelSongItemsConfig();
    return config && config->placement == ItemPlacement::Beats ? &config->beats : nullptr;
}

// The moment the splash should fall on. With a 180 s song, no set moment gives 179.95, a set 100
// stays 100 and a set 179.99 is cut to 179.95. An unknown length leaves a set moment uncut; with
// neither, the result is 0.
double BlockLevelsLogic::SplashTarget() const {
    const SongBeats* beats = CurrentBeats();
    const double length = CurrentSongLength();
    // A splash a whisker before the last sample still lands in the music.
    constexpr double kBeforeTheEnd = 0.05;
    const double latest = length > 0 ? length - kBeforeTheEnd : 0.0;
    if (!beats || beats->splashSeconds <= 0) return latest;
    return latest > 0 ? std::min(beats->splashSeconds, latest) : beats->splashSeconds;
}

// Indices outside the sequence take the nearest block's type, so a planner may ask past the end:
// with 10 blocks, 12 is read as 9.
BlockRide BlockLevelsLogic::SequenceRide(int i) const {
    const int n = static_cast<int>(levelBlockPartsDataInfo.size());
    const BlockType kind =
        n == 0 ? BlockType::NORMAL
               : levelBlockPartsDataInfo[static_cast<size_t>(std::clamp(i, 0, n - 1))].blockType;
    return Environment().RideOf(currentLevelIndex, kind);
}

// One kBlockOffSet before the environment's first block, to go with the extra block that
// BeatInitialBlocks counts; change both together.
float BlockLevelsLogic::BeatFirstBlockZ() const {
    return Environment().FirstBlockZ() - run_geometry::kBlockOffSet;
}

int BlockLevelsLogic::BeatInitialBlocks() const {
    return Environment().InitialBlocks() + 1;
}

void BlockLevelsLogic::PlanBeatPool() {
    const BlockRide pool = Environment().RideOf(currentLevelIndex, BlockType::POOL);
    // Less than one block's worth, so the player always starts on the second block or later.
    const float maxShift = run_geometry::kBlockOffSet - 1.f;
    beatPool =
        PlanPool([this](int i) { return SequenceRide(i); }, pool, SplashTarget(), BeatFirstBlockZ(),
                 Environment().PlayerStartZ(), BeatInitialBlocks(), maxShift);
    const double late = beatPool->splashSeconds - SplashTarget();
    if (beatPool->early > 0.1)
        engine::Log::Warning("The pool of level " + std::to_string(currentLevelIndex) +
                             " splashes " + engine::NumberText(beatPool->early, 2) +
                             " s before its moment: the block before it is too long");
    else if (late > 0.1)
        engine::Log::Warning("The pool of level " + std::to_string(currentLevelIndex) +
                             " splashes " + engine::NumberText(late, 2) +
                             " s after its moment: the song is shorter than the run's first "
                             "blocks");
}

const BlockLevelDifficultyContainer* BlockLevelsLogic::ContainerFor(
    BlockDifficulty difficult) const {
    switch (difficult) {
        case BlockDifficulty::EASY:
            return &blockDifficultyContainerEasy;
        case BlockDifficulty::MEDIUM:
            return &blockDifficultyContainerNormal;
        case BlockDifficulty::HARD:
            return &blockDifficultyContainerHard;
    }
    return nullptr;
}

// Each grid covers three blocks, so a hand-out needs three left in the sequence. With 10 blocks
// and enough grids, indices 0, 3 and 6 each yield a grid, and at 9 the test 11 < 10 fails and the
// song ends. Null alone does not mean the end, since an unknown difficulty also gives it;
// songIsFinished does.
const ItemGrid* BlockLevelsLogic::GetNextTableItemsConfig() {
    const BlockLevel* level = CurrentBlockLevel();
    if (level &&
        lvlBlocksPartDataIndex + 2 < static_cast<int32_t>(levelBlockPartsDataInfo.size())) {
        const BlockLevelDifficultyContainer* container = ContainerFor(level->blockDifficulty);
        if (container == nullptr) {
            tableConfigIndex += 1;
            lvlBlocksPartDataIndex += 3;
            return nullptr;
        }
        const std::vector<const ItemGrid*>* tables = container->Find(level);
        // A run longer than the song's grids ends the song instead of reading past them.
        if (tables && tableConfigIndex >= 0 &&
            tableConfigIndex < static_cast<int32_t>(tables->size())) {
            const ItemGrid* table = (*tables)[static_cast<size_t>(tableConfigIndex)];
            tableConfigIndex += 1;
            lvlBlocksPartDataIndex += 3;
            return table;
        }
    }
    engine::Log::Info("Last table.");
    tableConfigIndex = 0;
    songIsFinished = true;
    showSwimPool = true;
    return nullptr;
}

// Steps through the plan and starts over after the last entry. From the -1 that ResetRunState
// sets, the first call lands on 0. An empty plan also leaves 0, for which CurrentBlockStepData
// returns null.
void BlockLevelsLogic::SetNextBlockStepIndex() {
    if (currentLevelIndex < 0) currentLevelIndex = 0;
    const BlockLevel* level = CurrentBlockLevel();
    const int32_t count = level ? static_cast<int32_t>(level->blockPartsDatas.size()) : 0;
    currentBlockStepDataIndex += 1;
    if (currentBlockStepDataIndex >= count) currentBlockStepDataIndex = 0;
}

BlockLevel* BlockLevelsLogic::GetNextBlockLevel() {
    if (blockLevels.empty()) return nullptr;
    currentLevelIndex += 1;
    if (currentLevelIndex >= static_cast<int32_t>(blockLevels.size()) || currentLevelIndex < 0)
        currentLevelIndex = 0;
    return CurrentBlockLevel();
}

// Seconds the run takes: 1 without a music clip, the planned splash when there is a beat plan,
// otherwise the start time of the block that would follow the last, found by adding every block's
// ride in order.
float BlockLevelsLogic::GetTrackTotalTimeToGetThrough() const {
    const LevelRunEnvironment& env = Environment();
    if (!env.MusicHasClip()) return 1.f;
    if (beatPool) return static_cast<float>(beatPool->splashSeconds);
    RunTimeline run;
    run.Start(env.FirstBlockZ(), env.PlayerStartZ(), 0);
    for (int i = 0; i < static_cast<int>(levelBlockPartsDataInfo.size()); ++i)
        run.Add(SequenceRide(i));
    return static_cast<float>(run.NextStartSeconds());
}

std::vector<FlyingObjectSpawnOrder> BlockLevelsLogic::ChooseFlyingObjects(
    const std::array<int, kFlyingObjectTypeCount>& templateCounts) const {
    const BlockLevel* level = CurrentBlockLevel();
    if (!level) return {};
    return PlanFlyingObjectSpawns(level->timesToFlyingObjectsAppearInLevel,
                                  GetTrackTotalTimeToGetThrough(), templateCounts);
}

void BlockLevelsLogic::UpdateSky(float _progressionValue) {
    if (theChosenOne_transitionMaterial_sky)
        theChosenOne_transitionMaterial_sky->SetFloat("_Progression", _progressionValue);
}

// currentLevelIndex and the drawn sequence stay, so the same level can be replayed. songIsFinished
// is left as well; StateManager clears it when the game scene loads.
void BlockLevelsLogic::ResetRunState() {
    currentBlockStepDataIndex = -1;
    lineCounter = -1;
    tableConfigIndex = 0;
    showSwimPool = false;
    lvlBlocksPartDataIndex = 0;
    beatRowCursor = 0;
    beatPool.reset();
}

// Tries the entries in turn against the weight still left. For 2, 3, 5 the first draw is against
// 10 and index 0 needs a result below 2; then against 8, index 1 needs one below 3; otherwise
// index 2 is returned without a draw. All zeros end at the last index, and an empty list gives 0,
// so callers must check for that.
int BlockLevelsLogic::GetRandomWeightedIndex(std::span<const int32_t> weights) {
    if (weights.size() < 2) return 0;
    int64_t total = 0;
    for (int32_t w : weights) total += w;
    const int count = static_cast<int>(weights.size());
    for (int i = 0; i < count - 1; ++i) {
        const int bound =
            static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max()));
        const int r = engine::Random::Range(0, bound);
        if (r < weights[static_cast<size_t>(i)]) return i;
        total -= weights[static_cast<size_t>(i)];
    }
    return count - 1;
}

bool BlockLevelsLogic::SlideHasItems(const ItemGrid& slide) {
    for (int line = slide.Lines() - 1; line >= 1; --line)
        for (int lane = 0; lane < slide.Lanes(); ++lane)
            if (slide.At(lane, line) != ItemCell::NONE) return true;
    return false;
}
