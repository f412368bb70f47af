#pragma once
// The block plans of a song's three levels. They share one shape, so the song's one set of item
// grids fits every difficulty: set pieces (jumps and loops) timed to start on the song's section
// boundaries, and a vertical loop, forced, at the song's climax (its final chorus). The draws
// are only between blocks of one unit's length (straight blocks and arches), so a run's timing
// never depends on them; difficulties differ in their arch share, looks and flying objects, and
// in the derived obstacles and speed the game adds.

#include <array>
#include <string>
#include <vector>

#include "game/content/level_blocks_file.hpp"
#include "game/content/level_song_catalogue.hpp"
#include "game/levelmaking/song_map.hpp"

struct SetPiece {
    BlockType kind = BlockType::JUMP;
    // The section boundary it is timed to.
    double seconds = 0.0;
};
struct SongShape {
    std::vector<SetPiece> setPieces;
    SetPiece climax;
    // When the splash into the pool is due: the song's last downbeat.
    double splashSeconds = 0.0;
    std::vector<std::string> notes;
};

// `rideStart[kind]`: seconds from a block's start to the start of its ride (the loop's entry, the
// jump's take-off), so each piece's ride, not its block, starts on its boundary.
BlockLevelDescription DescribeLevel(const LevelSongInfo& song, BlockDifficulty difficult,
                                    const SongShape& shape,
                                    const std::array<double, kBlockTypeCount>& rideStart);

// Where set pieces may start: section boundaries past the first phrase and before the last.
std::vector<double> CandidateBoundaries(const SongMap& score);
SongShape ChooseSetPieces(const LevelSongInfo& song, const SongMap& score);
