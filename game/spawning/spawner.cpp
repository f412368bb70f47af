/*
 * Runs the row of blocks as a queue: new blocks are pushed at the far end of the blocks list and
 * the oldest leaves from its front. InitBlocks prepares the sequence, warms the pools and lays the
 * first blocks; after that MoveBlockToPool drives each exchange. An exchange leaves work behind,
 * in parking_ and in the blocks' unlaid items, which Update works off through LayOutSome. The coin
 * queries at the end read coinPositions and rely on it rising in z.
 */
#include "game/spawning/spawner.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/spawner_manager.hpp"

namespace {

// The song counts as finished this long after the jump into the pool.
constexpr float kPoolFinishSeconds = 4.f;

void EmitBlockEvent(const char* what, const Block& block, int32_t counter) {
    engine::events::Event(engine::events::EventKind::BLOCK)
        .Field("event", what)
        .Field("design", block.spawnId)
        .Field("type", EnumName(block.blockType))
        .Field("animated", block.isAnimatedBlock)
        .Field("z", block.transform().position().z)
        .Field("counter", counter)
        .Emit();
}

}  // namespace

void Spawner::Awake() {
    playerController = run_().player.Get();
    coinPositions.clear();
    coinPositions.reserve(kCoinCapacity);
    blocks.reserve(kBlockCapacity);
    parking_.reserve(kBlockCapacity);
    lastCoinPositionIndex = -1;
    // Only the first spawner to wake registers with the run, and OnDestroy clears the link only if
    // it still points here, so a second spawner cannot unhook the first.
    if (!run_().spawner) run_().spawner = this;
    blocksCounter = initialNumberOfBlocks;
    blockTypeDataIndex = 0;
    timeline_.Start(initialZpos, 0.f, kTimelineCapacity);
}

void Spawner::OnDestroy() {
    if (run_().spawner == this) run_().spawner.Reset();
}

void Spawner::Update() {
    if (counting) time += engine::Time::deltaTime();
    // The budget follows the frame time: 240 x 1/60 s gives 4 pieces, 1/30 s gives 8. At 1/1000 s
    // it rounds to 0, and the floor of 1 keeps the work moving.
    LayOutSome(static_cast<size_t>(
        std::max(1.f, std::round(kPiecesPerSecond * engine::Time::deltaTime()))));
}

bool Spawner::LayingOut() const {
    if (!parking_.empty()) return true;
    for (const Block* block : blocks)
        if (block->HasItemsToLay()) return true;
    return false;
}

void Spawner::FinishLayingOut() {
    LayOutSome(std::numeric_limits<size_t>::max());
}

// Parked blocks come first and share one budget with the laying: with 4 pieces, 3 spent on
// returning items leave 1 to lay. A parked block stays at the front of the queue until it carries
// nothing, and is then put away itself.
size_t Spawner::LayOutSome(size_t most) {
    size_t moved = 0;
    // Back before any is taken again, so the pools hand out the pieces they would have.
    while (moved < most && !parking_.empty()) {
        // The queue holds references, so an entry whose block is gone reads as null and is simply
        // dropped.
        Block* block = parking_.front().Get();
        if (block) moved += block->ReturnSomeItems(most - moved);
        if (block && block->CarriesItems()) break;
        if (block) PutAway(*block);
        parking_.erase(parking_.begin());
    }
    for (Block* block : blocks) {
        if (moved >= most) break;
        moved += block->LayItems(most - moved);
    }
    return moved;
}

// The order matters: the level index is set before the sequence is filled, ChooseFirstBlocks reads
// the beat plan after that, and WarmPools needs the block count it chose.
void Spawner::InitBlocks() {
    if (auto* manager = SpawnerManager::Instance()) manager->spawner = this;
    if (!playerController) playerController = run_().player.Get();
    blockTypeDataIndex = 0;
    if (auto* levels = BlockLevelsManager::Instance()) {
        levels->currentLevelIndex = run_().choice.levelIndex;
        levels->SetNextBlockStepIndex();
        levels->FillLevelBlocks();
        ChooseFirstBlocks();
        if (auto* manager = SpawnerManager::Instance())
            manager->WarmPools(levels->currentLevelIndex, firstBlocks_);
    }
    LayOutInitialBlocks();
}

void Spawner::ChooseFirstBlocks() {
    firstBlockZ_ = initialZpos;
    firstBlocks_ = initialNumberOfBlocks;
    const auto* levels = BlockLevelsManager::Instance();
    if (levels && levels->beatPool) {
        firstBlockZ_ = levels->beatPool->firstBlockZ;
        firstBlocks_ = levels->BeatInitialBlocks();
    }
}

float Spawner::PlayerStartZ() const {
    const PlayerController* player = playerController ? playerController : run_().player.Get();
    return player ? player->transform().position().z : 0.f;
}

void Spawner::LayOutInitialBlocks() {
    // Covers a call that did not come through InitBlocks, or found no levels manager there, so
    // that no first position or count has been chosen yet.
    if (firstBlocks_ <= 0) ChooseFirstBlocks();
    timeline_.Start(firstBlockZ_, PlayerStartZ(), kTimelineCapacity);
    for (int i = 0; i < firstBlocks_; ++i) {
        PlaceNextBlock(false, i == 0);
        blockTypeDataIndex += 1;
    }
    // The front of the list becomes the current block and is the first to be recycled, so the row
    // has to be in z order; equal positions keep their placement order.
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block* a, const Block* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    currentJelboBlock_ = blocks.empty() ? nullptr : blocks.front();
    for (auto& callback : OnBlocksInitiated)
        if (callback) callback();
}

// Finds the position, picks a design of the sequence entry's kind, takes a piece from that
// design's pool and dresses it. Failures return before the block joins the row, so blocks and the
// timeline only receive placed blocks.
void Spawner::PlaceNextBlock(bool recycling, bool firstBlock) {
    float z = firstBlockZ_;
    if (!firstBlock && !blocks.empty()) {
        const float last = blocks.back()->transform().position().z;
        // With offSet 300 and a first block at -330, the next ones lie at -30 and 270. If the
        // block at 270 is animated, the following one lies 3 x 300 - 3 = 897 further, at 1167.
        z = last + (lastWasLongerBlock ? 3.f * offSet - 3.f : offSet);
    }
    lastWasLongerBlock = false;

    auto* levels = BlockLevelsManager::Instance();
    auto* manager = SpawnerManager::Instance();
    if (!levels || !manager || levels->levelBlockPartsDataInfo.empty()) {
        engine::Log::Error("Error: the run has no block sequence to place");
        return;
    }
    auto& sequence = levels->levelBlockPartsDataInfo;
    // Past the end the last entry repeats.
    if (recycling && blockTypeDataIndex >= static_cast<int32_t>(sequence.size()))
        blockTypeDataIndex = static_cast<int32_t>(sequence.size()) - 1;
    // The initial layout does not write a corrected index back as a recycle does, so the clamp
    // keeps its lookup inside a short sequence.
    const size_t index = static_cast<size_t>(
        std::clamp<int32_t>(blockTypeDataIndex, 0, static_cast<int32_t>(sequence.size()) - 1));
    BlockPartDataRuntimeInfo& entry = sequence[index];
    if (recycling && levels->showSwimPool) {
        // The entry is a reference, so the sequence itself now says POOL here; swimPoolShown makes
        // MoveBlockToPool return early from now on.
        entry.blockType = BlockType::POOL;
        swimPoolShown = true;
    }

    const std::vector<Block*>* designs =
        manager->LevelBlocksOfType(levels->currentLevelIndex, entry.blockType);
    if (!designs) {
        engine::Log::Error("Error: level " + std::to_string(levels->currentLevelIndex) +
                           " has no block design of kind " +
                           std::string(EnumName(entry.blockType)));
        return;
    }
    const Block* design = (*designs)[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(designs->size())))];
    Unit* unit = manager->GetPooledSpawnUnit(design->gameObject().name(), glm::vec3(0.f), false);
    // The cast also turns a null unit into a null block, so one check covers a pool that gave
    // nothing and a piece that is not a block.
    auto* block = dynamic_cast<Block*>(unit);
    if (!block) return;
    block->transform().SetPosition({0.f, 0.f, z});

    for (engine::MeshRenderer* water : block->waterRenderers)
        if (water && entry.waterMaterial) water->SetSharedMaterial(entry.waterMaterial);
    if (block->slideRenderer && entry.slideMaterial)
        block->slideRenderer->SetSharedMaterial(entry.slideMaterial);
    if (CameraController* camera = run_().camera.Get())
        if (camera->skyRenderer && entry.skyMaterial)
            camera->skyRenderer->materials.assign(1, entry.skyMaterial);
    // A level without fog colours keeps the scene's fog rather than turning it black.
    if (const BlockLevel* level = levels->CurrentBlockLevel(); level && !level->fogColors.empty())
        engine::RenderSettings::Current().fogColor = entry.fogColor;

    blocks.push_back(block);
    timeline_.Add(block->ride, z);
    EmitBlockEvent("placed", *block, blocksCounter);
    // Both the event and the items see the counter before GetNewBlockFromPool raises it: starting
    // from 4, the first recycled block is still number 4. Initial blocks lay their items at once,
    // recycled ones leave them to LayOutSome.
    block->BackToPoolItemsAndShowNewItems(recycling ? ItemLaying::LATER : ItemLaying::NOW);
    if (block->isAnimatedBlock) lastWasLongerBlock = true;
}

// The caller takes the block out of the row. The event goes first because putting the block away
// changes the z it reports, and the flags are cleared so the piece starts fresh when it is reused.
void Spawner::ParkBlock(Block& block, bool soon) {
    EmitBlockEvent("parked", block, blocksCounter);
    block.currentJelboBlock = false;
    block.hasPowerUp = false;
    if (soon) {
        parking_.push_back(&block);
    } else {
        PutAway(block);
    }
}

void Spawner::PutAway(Block& block) {
    block.ReturnItems();
    block.IsInPool(true);
}

void Spawner::MoveBlockToPool() {
    // No block to recycle places no pool either, so the pool is still to come.
    if (swimPoolShown || blocks.empty()) return;
    auto* levels = BlockLevelsManager::Instance();
    if (levels && levels->showSwimPool) swimPoolShown = true;
    // What the last recycle left (frames too long or too few for it) is done first.
    FinishLayingOut();
    Block* oldest = blocks.front();
    blocks.erase(blocks.begin());
    const bool wasPool = oldest->blockType == BlockType::POOL;
    ParkBlock(*oldest, true);
    // A parked block must not remain the current one, as its piece may soon be placed elsewhere.
    if (currentJelboBlock_ == oldest) currentJelboBlock_ = nullptr;
    // Parking the pool block ends the row, so nothing is placed after it.
    if (!wasPool) GetNewBlockFromPool();
}

// Both flags are set before PlaceNextBlock, which then turns this very entry into the pool. With
// poolIndex 20, the recycle that finds blockTypeDataIndex at 20 places the pool.
void Spawner::GetNewBlockFromPool() {
    // A level on the beat ends where its pool was planned, not when its tables run out.
    if (auto* levels = BlockLevelsManager::Instance();
        levels && levels->beatPool && !levels->showSwimPool &&
        blockTypeDataIndex >= levels->beatPool->poolIndex) {
        engine::Log::Info("The song's rows are laid: the pool comes next.");
        levels->songIsFinished = true;
        levels->showSwimPool = true;
    }
    PlaceNextBlock(true, false);
    blocksCounter += 1;
    blockTypeDataIndex += 1;
}

// Blocks already waiting in parking_ are no longer in the row, so they are put away separately;
// the row follows without the delayed path, which would refill the queue.
void Spawner::MoveRemainingBlocksToPool() {
    for (const engine::Ref<Block>& parked : parking_)
        if (Block* block = parked.Get()) PutAway(*block);
    parking_.clear();
    for (Block* block : blocks) ParkBlock(*block, false);
    blocks.clear();
    currentJelboBlock_ = nullptr;
}

void Spawner::SetCurrentJelboBlock(engine::Collider& collider) {
    engine::GameObject* parent = collider.gameObject().parent();
    Block* block = parent ? parent->GetComponent<Block>() : nullptr;
    // The block sits on the parent of the touched collider. Its flag makes further contacts do
    // nothing until ParkBlock clears it.
    if (block && !block->currentJelboBlock) {
        currentJelboBlock_ = block;
        block->currentJelboBlock = true;
    }
}

// The manager, player and camera are looked up after the wait, since they may have changed or gone
// during it.
engine::Routine Spawner::StopMovingAfterSwimmingPool() {
    co_await engine::Seconds{kPoolFinishSeconds};
    if (auto* levels = BlockLevelsManager::Instance()) levels->songIsFinished = true;
    if (PlayerController* player = run_().player.Get()) player->EndPoolDive();
    if (CameraController* camera = run_().camera.Get()) camera->cameraAnimation = true;
}

// Prints nothing: it restarts the timer that Update advances.
void Spawner::PrintTime() {
    time = 0.f;
    counting = true;
}

bool Spawner::AreInTheSameLine(const glm::vec3& _pos1, const glm::vec3& _pos2, float _errorRange) {
    return std::fabs(_pos1.z - _pos2.z) <= _errorRange;
}

// Gives the last coin at or before the given z, stopping at the first one beyond it. With coins at
// 10, 18 and 26, z 20 gives 1; z 5 and an empty list both give 0, so callers must check the index
// against the size.
int Spawner::GetNearlyIndex(const glm::vec3& _lastCoinCollectedPos) const {
    int index = 0;
    for (size_t i = 0; i < coinPositions.size(); ++i) {
        if (coinPositions[i].z > _lastCoinCollectedPos.z) break;
        index = static_cast<int>(i);
    }
    return index;
}

// Counts the steps between neighbouring coins that lead to another line: coins at 10, 10, 18 and
// 26 give 2 from 0 to 3. The result is 0 when from is not below to, and to must be a valid index.
int Spawner::CountLineChanges(int from, int to) const {
    int changes = 0;
    for (int k = from; k < to; ++k)
        if (!AreInTheSameLine(coinPositions[static_cast<size_t>(k)],
                              coinPositions[static_cast<size_t>(k + 1)], kSameLineRange))
            ++changes;
    return changes;
}

// True for a coin on the last one's line or exactly one line further. After a coin at 10, with
// lines at 18 and 26, taking 18 succeeds and jumping to 26 fails. _isInTheSameLine is only ever
// set to true, so the caller must clear it first.
bool Spawner::HasCollectedNextCoin(const glm::vec3& _lastCoinCollectedPos, bool& _isInTheSameLine) {
    const int n = GetNearlyIndex(_lastCoinCollectedPos);
    const int p = lastCoinPositionIndex;
    const int count = static_cast<int>(coinPositions.size());
    if (p != -1 && p < count && n < count) {
        if (AreInTheSameLine(coinPositions[static_cast<size_t>(p)],
                             coinPositions[static_cast<size_t>(n)], kSameLineRange)) {
            _isInTheSameLine = true;
            lastCoinPositionIndex = n;
            return true;
        }
        if (n - 1 >= p) {
            const int changes = CountLineChanges(p, n);
            lastCoinPositionIndex = n;
            return changes == 1;
        }
    }
    // The first coin, a step backwards and an index past the list end here: the position is
    // remembered but earns no success.
    lastCoinPositionIndex = n;
    return false;
}

// Compares the coin with the player's place in the list and is true while fewer than two line
// changes lie between them. With lines at 10, 18 and 26 and a coin taken at 10, a player at 20
// gives true, one at 27 false.
bool Spawner::ThereWasCoinsBefore(const glm::vec3& _lastCoinCollectedPos) const {
    const int a = GetNearlyIndex(_lastCoinCollectedPos);
    const PlayerController* controller = playerController ? playerController : run_().player.Get();
    const glm::vec3 player = controller ? controller->transform().position() : glm::vec3(0.f);
    const int b = GetNearlyIndex(player);
    if (a >= b) return true;
    return CountLineChanges(a, b) < 2;
}
