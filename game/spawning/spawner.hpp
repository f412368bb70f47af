#pragma once
// The spawner keeps a short row of blocks in front of the player. At the start of a run it lays
// out the first blocks of the run's block sequence one after another along +z; each time the
// player passes a block's "MoveTrigger" the oldest block goes back to its pool and the next one
// of the sequence is placed after the last. When the song's item tables run out the next block
// is the pool, and recycling stops. It also remembers where the row's coins lie, so the combo
// can tell whether the player took the next coin line.
//
// A recycle does in its frame only what the run needs at once: the parked block leaves the row
// and the next one is placed with its look and its items worked out (their random rolls and the
// coin positions; a power-up, which shows without the reveal volume, is laid with its block).
// The rest is spread over the frames after, a few pieces a frame: the parked block's items go
// back to their pools, then the block itself, then the new block's items are laid, long before
// the reveal volume reaches them.
//
// When it runs in the frame: InitBlocks when the state machine enters the game state; the
// recycling from the player's trigger dispatch (after the physics step); each Update, the block
// timer and the pieces a recycle left.

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/run_timeline.hpp"

class Block;
class PlayerController;
struct BlockPartDataRuntimeInfo;

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class Spawner : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(Spawner)

    // Raised after the first blocks of a run are laid out.
    static inline std::vector<std::function<void()>> OnBlocksInitiated{[] {}};

    // Not read by the game.
    engine::Transform* lineTrigger = nullptr;
    engine::Transform* lineTriggerToSpawn = nullptr;
    float delayCameraLoop = 1.f;
    float horizontalSpaceItems = 6.f;
    bool poolsReady = false;

    // The blocks in play, oldest (nearest to the player) first.
    std::vector<Block*> blocks;
    int32_t initialNumberOfBlocks = 4;
    float initialZpos = -330.f;
    // Between one block and the next; after a long block 3 x offSet - 3.
    float offSet = 300.f;
    // Between item lines on a block.
    float verticalSpaceItems = 8.f;
    PlayerController* playerController = nullptr;
    bool swimPoolShown = false;
    // Blocks placed, counting the initial ones as initialNumberOfBlocks; the power-up roll
    // reads it.
    int32_t blocksCounter = 0;
    int32_t blockTypeDataIndex = 0;
    // World positions of the coins placed, in placement order.
    std::vector<glm::vec3> coinPositions;
    int32_t lastCoinPositionIndex = -1;
    bool lastWasLongerBlock = false;
    float time = 0.f;
    bool counting = false;

    Block* CurrentJelboBlock() const { return currentJelboBlock_; }
    // The run's blocks as the song hears them: every block placed this run, with the second the
    // player reaches it.
    const RunTimeline& Timeline() const { return timeline_; }
    void CurrentJelboBlock(Block* block) { currentJelboBlock_ = block; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts a run: builds the chosen level's block sequence and lays out its first blocks.
    void InitBlocks();
    // The layout part of InitBlocks, on the sequence the block levels manager holds.
    void LayOutInitialBlocks();
    // The player passed a block's "MoveTrigger".
    void MoveBlockToPool();
    // A recycle's work left for the frames after it: items to give back or to lay.
    bool LayingOut() const;
    // Does it all now.
    void FinishLayingOut();
    // Every block in play back to its pool; false when there was nothing to do it with is left
    // to the caller (the state machine asks the manager's spawner).
    void MoveRemainingBlocksToPool();
    void SetCurrentJelboBlock(engine::Collider& collider);
    // Four seconds after the jump into the pool the song counts as finished.
    engine::Routine StopMovingAfterSwimmingPool();
    void PrintTime();

    // Coin-line queries for the combo. Coins compare by z only; two coins lie on one line when
    // their z differ by at most kSameLineRange.
    static constexpr float kSameLineRange = 0.1f;
    bool HasCollectedNextCoin(const glm::vec3& _lastCoinCollectedPos, bool& _isInTheSameLine);
    bool ThereWasCoinsBefore(const glm::vec3& _lastCoinCollectedPos) const;
    int GetNearlyIndex(const glm::vec3& _lastCoinCollectedPos) const;
    static bool AreInTheSameLine(const glm::vec3& _pos1, const glm::vec3& _pos2, float _errorRange);

    // Coins and blocks a run holds at most before the lists would grow.
    static constexpr size_t kCoinCapacity = 4096;
    static constexpr size_t kBlockCapacity = 16;
    // Blocks a run's timeline holds before it would grow: ten minutes of straight blocks.
    static constexpr size_t kTimelineCapacity = 512;
    // Pieces of a recycle's work moved per second of game time, at least one a frame: the most a
    // recycle leaves (31 items back, 31 laid) is done in about a quarter of a second at any frame
    // rate, while the new block's first items come into the reveal volume's reach at least 270
    // units of slide later (past a single loop's move trigger: 0.9 s at the run speed). Four or
    // five pieces a frame at 60 frames a second.
    static constexpr float kPiecesPerSecond = 240.f;

private:
    // The run this spawner lays out, from its wake on; the run's first spawner is the one the
    // run's other objects reach.
    Floatwell::Core::RunLink run_;
    void PlaceNextBlock(bool recycling, bool firstBlock);
    void GetNewBlockFromPool();
    // Out of the row: its event now, and its items and itself back in their pools now or over
    // the frames after (`soon`).
    void ParkBlock(Block& block, bool soon);
    void PutAway(Block& block);
    // Moves up to `most` pieces of the work recycles left; how many it moved.
    size_t LayOutSome(size_t most);
    int CountLineChanges(int from, int to) const;

    // Where this run lays its first block and how many it lays at first: a level laid out on
    // the beat moves its row so the pool's splash lands on time.
    void ChooseFirstBlocks();
    float PlayerStartZ() const;

    Block* currentJelboBlock_ = nullptr;
    // Parked blocks whose items are still going back, oldest first; out of the row already.
    std::vector<engine::Ref<Block>> parking_;
    RunTimeline timeline_;
    float firstBlockZ_ = 0.f;
    int firstBlocks_ = 0;
};
