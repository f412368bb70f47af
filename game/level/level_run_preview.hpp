#pragma once
// Plays a run's hand-out without a scene: the spawner's order of placement (four blocks, then
// one per recycling), each block taking six lines of the current table, until the pool. Used by
// the designer tools and the content checks to see which table each block shows, where the pool
// comes and when the player gets there.

#include <vector>

#include "game/level/block_level.hpp"

class BlockLevelsLogic;
class LevelRunEnvironment;

// The player's forward speed in every run once its blocks are ready (all difficulties; harder
// ones speed the whole game up by their time scale, and the song's pitch with it).
inline constexpr float kRunMovementSpeed = 230.f;

struct PreviewBlock {
    BlockType blockType = BlockType::NORMAL;
    // Entry of the run's sequence the block was built from (the last one repeats).
    int sequenceIndex = 0;
    // Table the block took its six lines from; -1 for none.
    int tableIndex = -1;
    // Seconds of game time from the start of the run to the start of this block.
    float startSeconds = 0.f;
};

struct RunPreview {
    // Every block placed, the pool last.
    std::vector<PreviewBlock> blocks;
    int tablesHandedOut = 0;
    // Entries of the run's sequence shown before the pool; the pool cuts the rest.
    int shownEntries = 0;
    // Seconds of game time until the player reaches the pool.
    float poolArrivalSeconds = 0.f;
};

// Seconds of game time the player needs to get through one block of this kind, as the run's
// estimate counts them (straight blocks at the player's speed, loops at their riders' speeds).
float BlockRideSeconds(BlockType type, const LevelRunEnvironment& environment, float playerSpeed);

// The logic must have built its run (FillLevelBlocks); its run state is used and left as the
// run would leave it at the pool.
RunPreview PreviewRun(BlockLevelsLogic& logic, float playerSpeed = kRunMovementSpeed);
