#pragma once
// Writes a song's easy grids, one row a half beat, from what the song plays and where the run
// goes: coins on the beats and half beats the music marks (denser in choruses and builds, the
// drums and the lead's onsets deciding), in lanes that drift smoothly from bar to bar in a few
// patterns a player can follow; obstacles on quiet off-beats, away from the coins; a rest before
// every section; a power-up spot where the game rolls for a power-up; and nothing where the run
// cannot take it (loops, a jump's flight, the glide after a loop) or before the player settles.

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/item_grid.hpp"
#include "game/levelmaking/planned_run.hpp"
#include "game/levelmaking/song_map.hpp"

struct ComposedGrids {
    std::vector<ItemGrid> grids;
    int rows = 0;
    int coinRows = 0;
    // What the composer had to decide on its own, one line each, for the designer.
    std::vector<std::string> notes;
};

// Rows up to `splashSeconds` (the pool) are written; `variant` varies the lane patterns.
ComposedGrids ComposeBeatGrids(const SongMap& score, const PlannedRun& run, double splashSeconds,
                               int variant, uint64_t seed);
