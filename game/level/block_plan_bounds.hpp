#pragma once
// How long the runs of a block plan can get over every outcome of their random draws, so the
// content checks can refuse a plan before a player meets its worst run: one whose blocks need
// more item tables than a song has (its last planned blocks would never be shown), or one so
// short that a forced kind finds no straight block and lands on the first block.

#include <vector>

#include "game/level/block_level.hpp"
#include "game/level/item_grid.hpp"

// Three blocks take the 18 lines of one table, six each.
inline constexpr int kBlocksPerTable = kSectionLines / kLinesPerBlock;
// A run of n blocks asks for n / 3 tables (the last one or two blocks share none); the song's
// 30 tables carry runs of up to 92 blocks.
inline constexpr int kMostBlocksForTheTables =
    kBlocksPerTable * kSectionsPerSong + kBlocksPerTable - 1;

inline constexpr int TablesNeeded(int blocks) {
    return blocks / kBlocksPerTable;
}

struct RunLengthBounds {
    int fewestBlocks = 0;
    int mostBlocks = 0;
    // Placements of the forced entries (each entry its own timesToAppear) and of the timed ones.
    int forcedPlacements = 0;
    int timedPlacements = 0;
};

// `spaceUnits` is the level's length as the run measures it from the easy grids.
RunLengthBounds PlanRunLengthBounds(const std::vector<BlockPartData>& plan, int spaceUnits);

// A forced kind looks for a straight block from the second block up to the third from last; the
// shortest run must hold one for every forced and timed placement, or one can land on block 0.
inline int StraightSlotsForForcedKinds(int blocks) {
    return blocks > 3 ? blocks - 3 : 0;
}
