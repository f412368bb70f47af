#pragma once
// Writes a song's thirty easy grids from the timeline of its run: coin lines on the beat, lanes
// that drift smoothly from bar to bar in a few patterns a player can follow, obstacles off the
// beat and away from the coins, a rest before every sixteen-bar section (long enough to stay free
// on the harder difficulties) and now and then a power-up spot in the middle lane.

#include <array>
#include <cstdint>

#include "game/content/level_song_catalogue.hpp"
#include "game/level/item_grid.hpp"
#include "run_timeline.hpp"

struct ComposerSettings {
    // Distance between two item lines on a block, and the player's speed (units, units/s).
    float lineSpacing = 50.f;
    float playerSpeed = kRunMovementSpeed;
    // Length of a straight block.
    float blockLength = 300.f;
    uint64_t seed = 1;
};

// `units` fixes how many grids hold items and how far down the last one reaches.
std::array<ItemGrid, kSectionsPerSong> ComposeEasyGrids(const LevelSongInfo& song,
                                                        const RunTimeline& timeline, int units,
                                                        const ComposerSettings& settings);
