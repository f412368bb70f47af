#pragma once
// The songs of the catalogue. The order is that of content/songs.json, whose entries describe
// how each song is composed; a test keeps the two in step.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_MUSIC_IDS(X) \
    X(SUNNY_SPLASH, 0)         \
    X(TIDE_POOL_TANGO, 1)      \
    X(RUBBER_DUCK_RALLY, 2)    \
    X(LAZY_RIVER, 3)           \
    X(FLOATIE_FUNK, 4)         \
    X(CANNONBALL, 5)           \
    X(COCONUT_CRUISE, 6)       \
    X(WAVE_RIDER, 7)           \
    X(BUBBLE_POP, 8)           \
    X(LAGOON_LULLABY, 9)       \
    X(SEAGULL_SWING, 10)       \
    X(SPLASH_ZONE, 11)         \
    X(DEEP_END_DISCO, 12)      \
    X(LIFEGUARD_LOOP, 13)      \
    X(SUNSCREEN_SHUFFLE, 14)   \
    X(WATERSLIDE_WALTZ, 15)    \
    X(PEBBLE_BEACH_BOOGIE, 16) \
    X(HIGH_DIVE, 17)           \
    X(AQUA_ARCADE, 18)         \
    X(MANGO_MONSOON, 19)       \
    X(FLAMINGO_FLING, 20)      \
    X(RIPTIDE_RUSH, 21)        \
    X(PADDLE_POP_PARADE, 22)   \
    X(SUNSET_SLIDE, 23)        \
    X(TIDAL_TURBO, 24)

FLOATWELL_ENUM(MusicID, int32_t, FLOATWELL_MUSIC_IDS)

inline constexpr int kMusicIdCount = 25;
