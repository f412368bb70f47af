#pragma once
// One run of a level as the game would place it: its block plan through the game's own block
// placement, its pool where the game puts it, and the run's timeline, so levelgen can lay each
// row where the player will really be at its moment of the song.

#include <memory>
#include <vector>

#include "game/content/block_designs_file.hpp"
#include "game/content/level_blocks_file.hpp"
#include "game/level/level_run_preview.hpp"
#include "game/level/run_timeline.hpp"

class LevelSongItemsConfig;

struct PlannedRun {
    RunPreview preview;
    RunTimeline timeline;
    PoolPlan pool;
    // The spawner's power-up counter on each placed block, as the game counts it.
    std::vector<int> blockCounters;
};

// `levelIndex` names the level's designs in the spawner content. `grids` gives the placement
// and the splash moment (their rows do not change where the blocks go).
PlannedRun PlanRun(const BlockLevelDescription& level, int levelIndex,
                   const std::shared_ptr<LevelSongItemsConfig>& grids, float songSeconds,
                   const SpawnerContent& spawning, uint64_t seed);
