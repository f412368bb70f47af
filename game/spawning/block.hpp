#pragma once
// One piece of slide: a pooled template with the slide and water meshes, an "items" holder on
// which six item lines are laid out each time the spawner places it, the trigger volumes the
// player meets, and for long blocks a "Path" of points for the rider. On every seventh block
// the spawner counts, the block also rolls once for a power-up in the middle lane.
//
// A layout works out every item it places at once (with its random rolls and the coin positions
// the combo reads) and either lays them there and then or, for a block placed during the run,
// leaves them to LayItems over the frames after: taking pieces from their pools and putting
// them in place is most of the cost of a block, and one frame carrying it all stood out.

#include <vector>

#include "game/core/block_types.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_ride.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/unit.hpp"

namespace engine {
class MeshRenderer;
}

class BlockItem;
class ItemsKeeper;

// When a layout's items are put in place: at once, or by LayItems in the frames after.
enum class ItemLaying { NOW, LATER };

class Block : public Unit {
public:
    FLOATWELL_COPYABLE(Block)

    // Authored.
    BlockType blockType = BlockType::NORMAL;
    // Three normal lengths long; the spawner places the next block further away.
    bool isAnimatedBlock = false;
    engine::MeshRenderer* slideRenderer = nullptr;
    std::vector<engine::MeshRenderer*> waterRenderers;
    // How the player gets through this design; items are only laid where they can be taken.
    BlockRide ride;

    ItemsKeeper* itemsKeeper = nullptr;
    std::vector<BlockItem*> blockItems;
    // The player has entered this block.
    bool currentJelboBlock = false;
    engine::Transform* pathObject = nullptr;
    std::vector<engine::Transform*> pathPoints;
    bool hasBeenStarted = false;
    // The block has had its power-up roll since it was placed.
    bool hasPowerUp = false;
    int32_t lineCounterCached = 0;
    int32_t lineCounterBySlide = 0;

    // Items a block holds at most before its list would grow (six lines of five lanes and a
    // power-up).
    static constexpr size_t kItemCapacity = 31;
    // The power-up chance limits: a roll of at least the limit (out of 100) places one.
    static constexpr int kPowerUpLimitEasy = 40;
    static constexpr int kPowerUpLimitMedium = 70;
    static constexpr int kPowerUpLimitHard = 90;
    // Only every this many blocks counted by the spawner may roll.
    static constexpr int kPowerUpBlockPeriod = 7;

    void Awake() override;
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Gives back the items carried before and, unless the song is finished, lays out the next
    // six lines of the current item table.
    void BackToPoolItemsAndShowNewItems(ItemLaying laying = ItemLaying::NOW);
    void ShowItemsWithSongConfig(ItemLaying laying = ItemLaying::NOW);
    // A level laid out on the beat: the song's rows whose moments fall on this block, each where
    // the player crosses it (the spawner's timeline, which holds this block last).
    void ShowItemsOnBeats();
    void ShowItem(int lineInSlide, int xCoord, BlockItemType itemType);
    void ChooseItemDependingOnDifficulty(int xPos, int powerUpChanceLimit,
                                         int damageItemChanceLimit = 0);
    void HideItems();
    // Gives every item back to its pool and forgets them, and those not laid yet: a parked block
    // holds no pieces, so the pools never need more than the blocks in play can carry.
    void ReturnItems();
    // Gives back up to `most` of the items it still carries, in the order they were laid; how
    // many it gave.
    size_t ReturnSomeItems(size_t most);
    bool CarriesItems() const { return returnedItems_ < blockItems.size(); }
    // Puts up to `most` of the layout's items in place, in the order they were worked out; how
    // many it laid.
    size_t LayItems(size_t most);
    bool HasItemsToLay() const { return laidItems_ < plannedItems_.size(); }
    const std::vector<BlockItem*>& GetBlockItems() const { return blockItems; }

    // Local x of an item lane on the holder; any lane outside 0..4 lies at lane 0's x.
    static float LaneX(int lane);
    // Room on the "items" holder for this many more items. A parked item stays under the holder
    // it was last laid on until it is taken again, so over a run a holder can come to keep, with
    // its own, items of earlier layouts: up to every item piece there is.
    void ReserveItemsHolder(size_t items);

private:
    struct PlannedItem {
        float z = 0.f;  // local to the items holder
        int lane = 0;
        BlockItemType type = BlockItemType::NONE;
    };

    void LayOutNextItems();
    // Places one item at local z `z` of the items holder, unless the player could not take it
    // there: a coin's position goes to the spawner's list at once, the piece when it is laid.
    void PlaceItem(float z, int lane, BlockItemType itemType);
    void Lay(const PlannedItem& item);
    // The power-up roll, on the row being laid at `rowZ_`.
    void RollPowerUp(int lane, int powerUpLimit);
    int PowerUpLimit() const;
    void FindItemsKeeper();

    // Local z (on the items holder) of the row being laid.
    float rowZ_ = 0.f;
    // The run the block is laid out in (pooled blocks wake once, at boot).
    Floatwell::Core::RunLink run_;
    // The layout's items, those before laidItems_ in place; while layLater_, the layout under
    // way leaves them to LayItems.
    std::vector<PlannedItem> plannedItems_;
    size_t laidItems_ = 0;
    bool layLater_ = false;
    // blockItems before this one have gone back to their pools.
    size_t returnedItems_ = 0;
};
