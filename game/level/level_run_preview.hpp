#pragma once
// Plays a run's placement without a scene: the spawner's order of placement (its first row of
// blocks, then one per recycling) and, for a level laid out in lines, each block taking six lines
// of the current table, until the pool. Each block's moment comes from the run's timeline. Used
// by the designer tools and the content checks to see which table each block shows, where the
// pool comes and when the player gets there.

#include <vector>

#include "game/level/block_level.hpp"
#include "game/level/run_geometry.hpp"

class BlockLevelsLogic;

inline constexpr float kRunMovementSpeed = run_geometry::kRunSpeed;

struct PreviewBlock {
    BlockType blockType = BlockType::NORMAL;
    // Entry of the run's sequence the block was built from (the last one repeats).
    int sequenceIndex = 0;
    // Table the block took its six lines from; -1 for none (and on a level laid on the beat).
    int tableIndex = -1;
    float z = 0.f;
    // Second of the song at which the player reaches the block's start (negative for the blocks
    // behind the player's start).
    float startSeconds = 0.f;
};

struct RunPreview {
    // Every block placed, the pool last.
    std::vector<PreviewBlock> blocks;
    int tablesHandedOut = 0;
    // Entries of the run's sequence shown before the pool; the pool cuts the rest.
    int shownEntries = 0;
    // Second of the song at which the player reaches the pool, and its splash.
    float poolArrivalSeconds = 0.f;
    float splashSeconds = 0.f;
};

// The logic must have built its run (FillLevelBlocks); its run state is used and left as the
// run would leave it at the pool.
RunPreview PreviewRun(BlockLevelsLogic& logic);
