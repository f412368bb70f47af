#pragma once
// Makes a song's three levels the way every level of ours is made: set pieces (jumps and loops)
// timed to its section boundaries, one block plan per difficulty, one run planned through the
// game's own block placement, the easy grids composed on that run (the medium and hard ones are
// derived from them when the game starts, as for every song), and a check that the grids give
// the planned run at every difficulty and draw. levelgen makes our songs' levels with it, the
// import a player's own song's.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/content/block_designs_file.hpp"
#include "game/content/level_blocks_file.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/content/level_song_catalogue.hpp"
#include "game/levelmaking/grid_composer.hpp"
#include "game/levelmaking/planned_run.hpp"
#include "game/levelmaking/song_map.hpp"
#include "game/levelmaking/song_plan.hpp"

struct MadeLevels {
    BeatTiming timing;
    SongShape shape;
    ComposedGrids grids;
    // Indexed by BlockDifficulty value.
    std::array<BlockLevelDescription, kDifficultyCount> levels;
    // The easy run the grids were laid on.
    PlannedRun run;
    // The plan's and the composer's notes for the designer, one line each.
    std::vector<std::string> notes;
};

struct LevelMakerInput {
    // The song's id, title and length.
    LevelSongInfo song;
    // By difficulty: the level index whose block designs its runs ride.
    std::array<int, kDifficultyCount> designLevels{};
    // Varies the lane patterns.
    int variant = 0;
    uint64_t seed = 1;
};

// False, with one line in `error`, when the composed grids would not give the run they were laid
// on at some difficulty.
bool MakeLevels(const SongMap& map, const LevelMakerInput& input, const SpawnerContent& spawning,
                MadeLevels& out, std::string& error);
