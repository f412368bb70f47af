#pragma once
// Runs a level's plan through the game's own block placement and hand-out, to see how many
// blocks and tables a run has and when the player reaches each block and the pool.

#include <array>
#include <memory>

#include "game/content/level_blocks_file.hpp"
#include "game/level/item_grid.hpp"
#include "game/level/level_run_preview.hpp"

class LevelSongItemsConfig;

struct RunTimeline {
    int sequenceBlocks = 0;
    RunPreview preview;
};

// Easy grids whose level length is `units` (placeholders: one coin per grid).
std::shared_ptr<LevelSongItemsConfig> PlaceholderGrids(int units);

RunTimeline SimulateRun(const BlockLevelDescription& level,
                        const std::shared_ptr<LevelSongItemsConfig>& grids, float songSeconds,
                        uint64_t seed);
