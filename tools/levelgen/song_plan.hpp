#pragma once
// The block plans of a song's three levels. They share one shape, so the song's one set of item
// grids stays on the beat at every difficulty: the level's length in units, timed set pieces
// (jumps and loops) at phrase starts, one forced loop, one forced jump and a timed vertical loop
// at the song's climax. The draws are only between blocks of one unit's length (straight blocks
// and arches), so a run's timing never depends on them; difficulties differ in their arch share,
// looks and flying objects, and in the derived obstacles and speed the game adds.

#include <vector>

#include "game/content/level_blocks_file.hpp"
#include "game/content/level_song_catalogue.hpp"

struct SetPiece {
    BlockType kind = BlockType::JUMP;
    float seconds = 0.f;
};

struct SongShape {
    int units = 0;
    std::vector<SetPiece> setPieces;
    SetPiece climax;
    // What the run came to when it was solved.
    int sequenceBlocks = 0;
    int tables = 0;
    float poolArrivalSeconds = 0.f;
};

struct ShapeGoal {
    // Game-time seconds before the song's end at which the player should reach the pool.
    float poolLead = 2.f;
};

SongShape SolveSongShape(const LevelSongInfo& song, const ShapeGoal& goal);

BlockLevelDescription DescribeLevel(const LevelSongInfo& song, BlockDifficult difficult,
                                    const SongShape& shape);
