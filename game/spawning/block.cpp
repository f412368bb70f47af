#include "game/spawning/block.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/spawner_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/run_geometry.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/items_keeper.hpp"
#include "game/spawning/run_state.hpp"
#include "game/spawning/spawner.hpp"

namespace {

constexpr const char* kItemsHolderName = "items";
constexpr const char* kPathName = "Path";

const char* PoolFor(BlockItemType type) {
    switch (type) {
        case BlockItemType::POWER_UP:
            return kPowerUpPoolName;
        case BlockItemType::COLLECTABLE:
            return kCoinPoolName;
        case BlockItemType::DAMAGING:
            return kObstaclePoolName;
        case BlockItemType::NONE:
            break;
    }
    return nullptr;
}

BlockItemType ItemTypeOf(int32_t cell) {
    return cell == ItemCell::COLLECTABLE ? BlockItemType::COLLECTABLE
           : cell == ItemCell::DAMAGING  ? BlockItemType::DAMAGING
                                         : BlockItemType::NONE;
}

}  // namespace

float Block::LaneX(int lane) {
    switch (lane) {
        case 1:
            return -6.f;
        case 2:
            return 0.f;
        case 3:
            return 6.f;
        case 4:
            return 12.f;
        default:
            return -12.f;
    }
}

void Block::Awake() {
    blockItems.clear();
    blockItems.reserve(kItemCapacity);
    if (isAnimatedBlock) {
        engine::Log::Info("transformName: " + gameObject().name());
        engine::GameObject* path = gameObject().FindChild(kPathName);
        pathObject = path ? &path->transform() : nullptr;
        pathPoints.clear();
        if (path) {
            for (const auto& point : path->children()) {
                pathPoints.push_back(&point->transform());
                point->SetActive(false);
            }
        }
    }
    hasBeenStarted = true;
}

void Block::Start() {
    if (!itemsKeeper) FindItemsKeeper();
    ReserveItemsHolder();
}

void Block::ReserveItemsHolder() {
    if (!itemsKeeper) return;
    engine::GameObject& holder = itemsKeeper->gameObject();
    // Once per holder: a block's first frame may come after its first items were laid out.
    if (holder.childCapacity() >= static_cast<int>(kItemCapacity)) return;
    holder.ReserveChildren(holder.childCount() + static_cast<int>(kItemCapacity));
}

void Block::OnCloned(const engine::CloneMap& map) {
    slideRenderer = map.Remap(slideRenderer);
    for (auto& r : waterRenderers) r = map.Remap(r);
    itemsKeeper = map.Remap(itemsKeeper);
    // Copies are made while the run loads; their items come and go while it plays.
    if (!itemsKeeper) FindItemsKeeper();
    ReserveItemsHolder();
    pathObject = nullptr;
    pathPoints.clear();
    blockItems.clear();
}

void Block::FindItemsKeeper() {
    engine::GameObject* holder = gameObject().FindChild(kItemsHolderName);
    itemsKeeper = holder ? holder->GetComponent<ItemsKeeper>() : nullptr;
}

void Block::BackToPoolItemsAndShowNewItems() {
    if (!hasBeenStarted) return;
    HideItems();
    if (!BlockLevelsManager::songIsFinished) ShowItemsWithSongConfig();
}

void Block::HideItems() {
    for (BlockItem* item : blockItems) {
        item->ResetItem();
        item->IsInPool(true);
    }
}

void Block::ReturnItems() {
    HideItems();
    blockItems.clear();
}

int Block::PowerUpLimit() const {
    const auto* levels = BlockLevelsManager::Instance();
    const BlockLevel* level = levels ? levels->CurrentBlockLevel() : nullptr;
    if (!level) return -1;
    switch (level->blockDifficulty) {
        case BlockDifficulty::EASY:
            return kPowerUpLimitEasy;
        case BlockDifficulty::MEDIUM:
            return kPowerUpLimitMedium;
        case BlockDifficulty::HARD:
            return kPowerUpLimitHard;
    }
    return -1;
}

void Block::RollPowerUp(int lane, int powerUpLimit) {
    if (powerUpLimit >= 0) ChooseItemDependingOnDifficulty(lane, powerUpLimit);
}

void Block::ShowItemsWithSongConfig() {
    // A fresh list each layout, kept as the reserved one emptied, so placing a block allocates
    // nothing.
    blockItems.clear();
    if (!itemsKeeper) FindItemsKeeper();
    if (!itemsKeeper) return;

    auto* levels = BlockLevelsManager::Instance();
    if (!levels) return;
    if (levels->PlacesOnBeats()) {
        ShowItemsOnBeats();
        return;
    }
    if (!levels->levelSongItemsConfigRef || BlockLevelsManager::lineCounter < 0) {
        levels->levelSongItemsConfigRef = levels->GetNextTableItemsConfig();
        if (!levels->levelSongItemsConfigRef) return;
        BlockLevelsManager::lineCounter = levels->levelSongItemsConfigRef->Lines() - 1;
    }
    const ItemGrid& table = *levels->levelSongItemsConfigRef;
    lineCounterBySlide = 0;
    lineCounterCached = BlockLevelsManager::lineCounter;
    const int powerUpLimit = PowerUpLimit();

    for (int line = lineCounterCached; line > lineCounterCached - kLinesPerBlock; --line) {
        for (int lane = 0; lane < kSectionLanes; ++lane) {
            if (!table.Contains(lane, line)) {
                engine::Log::Info("Ouch.");
                continue;
            }
            const BlockItemType type = ItemTypeOf(table.At(lane, line));
            ShowItem(lineCounterBySlide, lane, type);
            if (type == BlockItemType::NONE) RollPowerUp(lane, powerUpLimit);
        }
        BlockLevelsManager::lineCounter -= 1;
        lineCounterBySlide += 1;
    }
    levels->SetNextBlockStepIndex();
}

void Block::ShowItemsOnBeats() {
    auto* levels = BlockLevelsManager::Instance();
    const Spawner* spawner = Spawner::instance.Get();
    const SongBeats* beats = levels ? levels->CurrentBeats() : nullptr;
    if (!levels || !spawner || !beats || spawner->Timeline().Empty()) return;
    const RunTimeline& run = spawner->Timeline();
    const RunTimeline::Block& placed = run.Last();
    const ItemGrid& rows = levels->RunRows();
    const float holderZ = itemsKeeper->transform().position().z;
    const int powerUpLimit = PowerUpLimit();
    lineCounterBySlide = 0;
    lineCounterCached = levels->beatRowCursor;

    // Rows come in the order of their moments, so each block takes those up to its end.
    int& row = levels->beatRowCursor;
    for (; row < rows.Lines(); ++row) {
        const double moment = beats->RowSeconds(row);
        if (moment >= placed.EndSeconds()) break;
        // Where nothing can be taken (a loop, a jump's flight) the row is left out.
        const std::optional<float> at = run.ItemZAt(moment);
        if (!at) continue;
        rowZ_ = *at - holderZ;
        for (int lane = 0; lane < rows.Lanes() && lane < kSectionLanes; ++lane) {
            const BlockItemType type = ItemTypeOf(rows.At(lane, row));
            if (type != BlockItemType::NONE)
                PlaceItem(rowZ_, lane, type);
            else
                RollPowerUp(lane, powerUpLimit);
        }
        lineCounterBySlide += 1;
    }
    levels->SetNextBlockStepIndex();
}

void Block::ShowItem(int lineInSlide, int xCoord, BlockItemType itemType) {
    const Spawner* spawner = Spawner::instance.Get();
    const float s = spawner ? spawner->verticalSpaceItems : 8.f;
    rowZ_ = s * static_cast<float>(lineInSlide) + s * 0.5f;
    PlaceItem(rowZ_, xCoord, itemType);
}

void Block::PlaceItem(float z, int lane, BlockItemType itemType) {
    const char* pool = PoolFor(itemType);
    if (!pool) return;
    auto* manager = SpawnerManager::Instance();
    if (!manager || !itemsKeeper) return;
    // An item is taken as the player comes within reach of it; one that lies where a loop rider
    // carries the player, or over a jump's flight, could never be taken and is not shown.
    const float onBlock = itemsKeeper->transform().localPosition().z + z;
    if (!ride.Takes(onBlock - run_geometry::kItemLead)) return;
    Unit* unit = manager->GetPooledSpawnUnit(pool, glm::vec3(0.f), false);
    if (!unit) return;

    engine::GameObject& item = unit->gameObject();
    item.SetParent(&itemsKeeper->gameObject(), false);
    if (itemType != BlockItemType::POWER_UP && item.childCount() > 0)
        item.GetChild(0)->SetActive(false);

    item.transform().SetLocalPosition({LaneX(lane), 0.f, z});
    item.transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    item.transform().SetLocalScale(glm::vec3(1.f));

    if (auto* blockItem = dynamic_cast<BlockItem*>(unit)) blockItems.push_back(blockItem);
    if (itemType == BlockItemType::COLLECTABLE)
        if (Spawner* spawner = Spawner::instance.Get())
            spawner->coinPositions.push_back(item.transform().position());
}

void Block::ChooseItemDependingOnDifficulty(int xPos, int powerUpChanceLimit,
                                            int /*damageItemChanceLimit*/) {
    const int r = engine::Random::Range(0, 100);
    const Spawner* spawner = Spawner::instance.Get();
    const int counter = spawner ? spawner->blocksCounter : 0;
    if (counter < kPowerUpBlockPeriod || counter % kPowerUpBlockPeriod != 0) return;
    if (xPos != 2 || hasPowerUp) return;
    if (!spawning::HasCurrentState() || spawning::InPowerUpState()) return;
    if (r >= powerUpChanceLimit) PlaceItem(rowZ_, 2, BlockItemType::POWER_UP);
    hasPowerUp = true;
}
