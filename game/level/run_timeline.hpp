#pragma once
// The run as the song hears it: every block placed so far, where it lies and at which second of
// the song the player reaches it, from the rides of the placed designs. Second 0 is the moment
// the player sets off from its start and the song begins. The spawner keeps one as it places
// blocks (the block order is drawn per run), the blocks lay their coins by it, the player keeps
// to it, and the designer tools and the balance report read the same model.

#include <optional>
#include <vector>

#include "game/level/block_ride.hpp"

class RunTimeline {
public:
    struct Block {
        float z = 0.f;  // world z of the block's start
        double startSeconds = 0.0;
        BlockRide ride;
        double EndSeconds() const { return startSeconds + ride.Seconds(); }
        float EndZ() const { return z + ride.Spacing(); }
    };

    // Forgets every block. The first block will lie at `firstBlockZ`; the player sets off from
    // `playerStartZ`, on the straight slides the run starts with. Room is made for
    // `expectedBlocks` so placing them allocates nothing.
    void Start(float firstBlockZ, float playerStartZ, size_t expectedBlocks = 128);

    // Places the next block right after the last one (the spawner's spacing), or at world z
    // `z` (a gap before it is crossed at the run speed), and returns it.
    const Block& Add(const BlockRide& ride, std::optional<float> z = std::nullopt);

    size_t Size() const { return blocks_.size(); }
    bool Empty() const { return blocks_.empty(); }
    const Block& operator[](size_t i) const { return blocks_[i]; }
    const Block& Last() const { return blocks_.back(); }
    float NextZ() const;
    double NextStartSeconds() const;

    struct Point {
        float z = 0.f;  // world
        RidePhase phase = RidePhase::Slide;
        int block = -1;
    };
    // Where the player is at that second of the song; none beyond the placed blocks.
    std::optional<Point> At(double seconds) const;
    // Where an item must lie for the player to take it at that second: none where nothing can be
    // taken then, or beyond the placed blocks.
    std::optional<float> ItemZAt(double seconds) const;
    // The second at which the player first reaches world z `z` (on a placed block).
    std::optional<double> SecondsAtZ(float z) const;
    // The splash into the pool, once the pool is placed.
    std::optional<double> SplashSeconds() const;

private:
    std::vector<Block> blocks_;
    float firstBlockZ_ = 0.f;
    float playerStartZ_ = 0.f;
};

// Where a beat-placed run puts its pool so that the splash lands on its moment: the block index
// the pool takes in the run's sequence, and how far forward the row of blocks is laid out to
// make up the rest (less than one block, so no block is added or dropped for it).
struct PoolPlan {
    int poolIndex = -1;
    float firstBlockZ = 0.f;
    double splashSeconds = 0.0;
    // The splash comes this much before its moment (0 when it lands on it): a plan whose last
    // block before the pool is longer than the slack allows.
    double early = 0.0;
};

// `rideOf(i)` is the ride of the run's i-th block (the sequence's last entry repeats past its
// end); `poolRide` the pool's. The pool never comes before `firstPoolIndex` (the blocks laid out
// at the start) and its splash never after `splashTarget`.
template <class RideOf>
PoolPlan PlanPool(RideOf rideOf, const BlockRide& poolRide, double splashTarget,
                  float firstBlockZ, float playerStartZ, int firstPoolIndex, float maxShift);

#include "game/level/run_timeline_inl.hpp"
