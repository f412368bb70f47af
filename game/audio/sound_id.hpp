#pragma once
// The sound effects of the game. Their names are data: content/sounds.json and the event log
// use them. The run's own sounds come last: a coin (pitched into the song's key, a step up the
// scale for each coin of a combo), a power-up taken and an obstacle hit.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_SOUND_IDS(X)     \
    X(UI_CLICK, 0)                 \
    X(UI_BACK, 1)                  \
    X(UI_PURCHASE_ITEM, 2)         \
    X(UI_CANT_PURCHASE_ITEM, 3)    \
    X(UI_PURCHASE_SHOP, 4)         \
    X(UI_COINS_UP, 5)              \
    X(UI_COINS_DOWN, 6)            \
    X(UI_COINS_REWARD, 7)          \
    X(UI_EXPERIENCEBAR_GO_UP, 8)   \
    X(UI_EXPERIENCEBAR_MAX, 9)     \
    X(UI_EXPERIENCEBAR_BLOCK, 10)  \
    X(UI_EXPERIENCEBAR_UNLOCK, 11) \
    X(UI_LEVEL_UP, 12)             \
    X(UI_REWARD_PANEL_SHOW, 13)    \
    X(UI_REWARD_PANEL_STARS, 14)   \
    X(UI_ZOOM_IN, 15)              \
    X(UI_ZOOM_OUT, 16)             \
    X(UI_TRANSITION, 17)           \
    X(UI_COUNTDOWN, 18)            \
    X(CHEERING, 19)                \
    X(REWARD_COINS, 20)            \
    X(SHOP_COINS, 21)              \
    X(PUF, 22)                     \
    X(POOL_SPLASH, 23)             \
    X(CALIBRATION_CLICK, 24)       \
    X(COIN, 25)                    \
    X(POWER_UP, 26)                \
    X(CRASH, 27)

FLOATWELL_ENUM(SoundID, int32_t, FLOATWELL_SOUND_IDS)

inline constexpr int kSoundIdCount = 28;
