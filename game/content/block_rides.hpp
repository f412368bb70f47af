#pragma once
// How the block designs are ridden: each design's ride from its trigger volumes, rider path and
// speed, and the run environment the designer tools and content checks use, where a level rides
// a kind as its first design of that kind does.

#include <vector>

#include "game/content/block_designs_file.hpp"
#include "game/level/block_ride.hpp"
#include "game/level/level_run_environment.hpp"

RideGeometry RideGeometryOf(const BlockDesignDescription& design);
BlockRide RideOfDesign(const BlockDesignDescription& design);

// The first design of `kind` that level `levelIndex` may use; null when it has none.
const BlockDesignDescription* FirstDesignOf(const SpawnerContent& content, int levelIndex,
                                            BlockType kind);

// Designs of one kind that one level draws between must take the same time to ride: the run's
// pool is planned before the draws are made. Each pair that differs is one line.
std::vector<std::string> RideDisagreements(const SpawnerContent& content);

class ContentRunEnvironment : public LevelRunEnvironment {
public:
    // Not owned; must outlive the environment.
    explicit ContentRunEnvironment(const SpawnerContent& content) : content_(content) {}
    BlockRide RideOf(int levelIndex, BlockType kind) const override;

private:
    const SpawnerContent& content_;
};
