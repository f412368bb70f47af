/*
 * Fills a track block with coins, obstacles and power-ups and takes them back when the block is
 * reused. A layout has two stages: rows are read from a table or from the song's beats and pass
 * through PlaceItem into plannedItems_, then LayItems takes units from the pool and puts them
 * under the items holder, at once or in portions later. ReturnSomeItems hands them back, also in
 * portions. Both lists are walked by a cursor, and list and cursor have to be reset together. The
 * row position lives in the shared BlockLevelsManager, so blocks must be laid out in track order.
 */
#include "game/spawning/block.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/run_geometry.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/items_keeper.hpp"
#include "game/spawning/run_state.hpp"
#include "game/spawning/spawner.hpp"
#include "game/spawning/spawner_manager.hpp"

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

// Lanes lie 6 apart with lane 2 in the centre: lane 3 is at 6, lane 0 at -12. A number outside 0
// to 4 also lands at -12.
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
    plannedItems_.reserve(kItemCapacity);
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
    ReserveItemsHolder(kItemCapacity);
}

void Block::ReserveItemsHolder(size_t items) {
    if (!itemsKeeper) return;
    engine::GameObject& holder = itemsKeeper->gameObject();
    // A block's first frame may come after its first items were laid out: room is made once.
    if (holder.childCapacity() >= static_cast<int>(items)) return;
    holder.ReserveChildren(holder.childCount() + static_cast<int>(items));
}

void Block::OnCloned(const engine::CloneMap& map) {
    slideRenderer = map.Remap(slideRenderer);
    for (auto& r : waterRenderers) r = map.Remap(r);
    itemsKeeper = map.Remap(itemsKeeper);
    // Copies are made while the run loads; their items come and go while it plays.
    if (!itemsKeeper) FindItemsKeeper();
    ReserveItemsHolder(kItemCapacity);
    // The lists must not be shared with the source block: entries kept from it would let this copy
    // reset and return items the source still carries.
    pathObject = nullptr;
    pathPoints.clear();
    blockItems.clear();
    plannedItems_.clear();
    laidItems_ = 0;
    returnedItems_ = 0;
}

void Block::FindItemsKeeper() {
    engine::GameObject* holder = gameObject().FindChild(kItemsHolderName);
    itemsKeeper = holder ? holder->GetComponent<ItemsKeeper>() : nullptr;
}

void Block::BackToPoolItemsAndShowNewItems(ItemLaying laying) {
    if (!hasBeenStarted) return;
    // Old items go back before new ones are laid, because LayOutNextItems clears blockItems and an
    // item not yet returned would then be forgotten. Once the song is finished the block is only
    // emptied.
    HideItems();
    const auto* levels = BlockLevelsManager::Instance();
    if (!levels || !levels->songIsFinished) ShowItemsWithSongConfig(laying);
}

void Block::HideItems() {
    ReturnSomeItems(blockItems.size());
    // A hidden block shows nothing more of its layout.
    plannedItems_.clear();
    laidItems_ = 0;
}

void Block::ReturnItems() {
    HideItems();
    blockItems.clear();
    returnedItems_ = 0;
}

size_t Block::ReturnSomeItems(size_t most) {
    size_t returned = 0;
    for (; returned < most && CarriesItems(); ++returned) {
        BlockItem* item = blockItems[returnedItems_++];
        item->ResetItem();
        item->IsInPool(true);
    }
    return returned;
}

size_t Block::LayItems(size_t most) {
    size_t laid = 0;
    // With 5 items planned and portions of 2, successive calls lay 2, 2 and 1. An item counts as
    // laid even when the pool had no unit for it, so it is not tried again.
    for (; laid < most && HasItemsToLay(); ++laid) Lay(plannedItems_[laidItems_++]);
    if (!HasItemsToLay()) {
        plannedItems_.clear();
        laidItems_ = 0;
    }
    return laid;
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

void Block::ShowItemsWithSongConfig(ItemLaying laying) {
    layLater_ = laying == ItemLaying::LATER;
    LayOutNextItems();
    layLater_ = false;
}

void Block::LayOutNextItems() {
    // A fresh list each layout, kept as the reserved one emptied, so placing a block allocates
    // nothing.
    blockItems.clear();
    returnedItems_ = 0;
    plannedItems_.clear();
    laidItems_ = 0;
    if (!itemsKeeper) FindItemsKeeper();
    if (!itemsKeeper) return;

    auto* levels = BlockLevelsManager::Instance();
    if (!levels) return;
    if (levels->PlacesOnBeats()) {
        ShowItemsOnBeats();
        return;
    }
    if (!levels->levelSongItemsConfigRef || levels->lineCounter < 0) {
        levels->levelSongItemsConfigRef = levels->GetNextTableItemsConfig();
        if (!levels->levelSongItemsConfigRef) return;
        levels->lineCounter = levels->levelSongItemsConfigRef->Lines() - 1;
    }
    const ItemGrid& table = *levels->levelSongItemsConfigRef;
    lineCounterBySlide = 0;
    lineCounterCached = levels->lineCounter;
    const int powerUpLimit = PowerUpLimit();

    for (int line = lineCounterCached; line > lineCounterCached - kLinesPerBlock; --line) {
        for (int lane = 0; lane < kSectionLanes; ++lane) {
            if (!table.Contains(lane, line)) {
                engine::Log::Info("Ouch.");
                continue;
            }
            const BlockItemType type = ItemTypeOf(table.At(lane, line));
            // Must come before the roll even for an empty cell: ShowItem sets rowZ_, which
            // ChooseItemDependingOnDifficulty uses to place a power-up.
            ShowItem(lineCounterBySlide, lane, type);
            if (type == BlockItemType::NONE) RollPowerUp(lane, powerUpLimit);
        }
        levels->lineCounter -= 1;
        lineCounterBySlide += 1;
    }
    levels->SetNextBlockStepIndex();
}

void Block::ShowItemsOnBeats() {
    auto* levels = BlockLevelsManager::Instance();
    const Spawner* spawner = run_().spawner.Get();
    const SongBeats* beats = levels ? levels->CurrentBeats() : nullptr;
    if (!levels || !spawner || !beats || spawner->Timeline().Empty()) return;
    const RunTimeline& run = spawner->Timeline();
    // The last block on the timeline is taken to be this one, so it has to be on the timeline
    // before its items are laid out.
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
        // The loop variable refers to the manager's cursor, so breaking here leaves the row for
        // the next block. With an end at 12.0 s, a row at 11.5 is taken and one at 12.0 is not.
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
    const Spawner* spawner = run_().spawner.Get();
    const float s = spawner ? spawner->verticalSpaceItems : 8.f;
    rowZ_ = s * static_cast<float>(lineInSlide) + s * 0.5f;
    PlaceItem(rowZ_, xCoord, itemType);
}

void Block::PlaceItem(float z, int lane, BlockItemType itemType) {
    if (!PoolFor(itemType) || !SpawnerManager::Instance() || !itemsKeeper) return;
    // An item is taken as the player comes within reach of it; one that lies where a loop rider
    // carries the player, or over a jump's flight, could never be taken and is not shown.
    const float onBlock = itemsKeeper->transform().localPosition().z + z;
    // An item refused here enters neither plannedItems_ nor coinPositions, so no position is
    // recorded for a coin that is not shown.
    if (!ride.Takes(onBlock - run_geometry::kItemLead)) return;
    plannedItems_.push_back({z, lane, itemType});
    // Where the coin will be, worked out as its transform will give it: the combo compares it
    // with the coin's own position.
    if (itemType == BlockItemType::COLLECTABLE)
        if (Spawner* spawner = run_().spawner.Get())
            spawner->coinPositions.push_back(
                itemsKeeper->transform().TransformPoint({LaneX(lane), 0.f, z}));
    // A power-up shows as soon as it is in place (the reveal volume only hides coins and
    // obstacles), so it goes there with its block, after the items worked out before it.
    if (!layLater_ || itemType == BlockItemType::POWER_UP) LayItems(plannedItems_.size());
}

void Block::Lay(const PlannedItem& planned) {
    auto* manager = SpawnerManager::Instance();
    if (!manager || !itemsKeeper) return;
    Unit* unit = manager->GetPooledSpawnUnit(PoolFor(planned.type), glm::vec3(0.f), false);
    if (!unit) return;

    engine::GameObject& item = unit->gameObject();
    // Parent first: the local position below is measured from the holder. A pooled unit may still
    // have its last place, turn and scale, so all three are set anew.
    item.SetParent(&itemsKeeper->gameObject(), false);
    if (planned.type != BlockItemType::POWER_UP && item.childCount() > 0)
        item.GetChild(0)->SetActive(false);

    item.transform().SetLocalPosition({LaneX(planned.lane), 0.f, planned.z});
    item.transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    item.transform().SetLocalScale(glm::vec3(1.f));

    if (auto* blockItem = dynamic_cast<BlockItem*>(unit)) blockItems.push_back(blockItem);
}

void Block::ChooseItemDependingOnDifficulty(int xPos, int powerUpChanceLimit,
                                            int /*damageItemChanceLimit*/) {
    // Drawn before the checks, so a call uses up one random number whatever the outcome; moving it
    // below them would shift all later draws.
    const int r = engine::Random::Range(0, 100);
    const Spawner* spawner = run_().spawner.Get();
    const int counter = spawner ? spawner->blocksCounter : 0;
    // With a period of 10, blocks 10 and 20 pass while 5 and 15 do not, and the first test also
    // rules out block 0.
    if (counter < kPowerUpBlockPeriod || counter % kPowerUpBlockPeriod != 0) return;
    if (xPos != 2 || hasPowerUp) return;
    if (!spawning::HasCurrentState() || spawning::InPowerUpState()) return;
    // The limit works against the player: at 70, a roll of 69 gives nothing and a roll of 70
    // places a power-up.
    if (r >= powerUpChanceLimit) PlaceItem(rowZ_, 2, BlockItemType::POWER_UP);
    // Set whether or not the roll succeeded, so a block gets one chance and not one per empty
    // centre cell.
    hasPowerUp = true;
}
