#pragma once
// The game's sound effects, one per SoundID, in SoundID order.

#include <string_view>
#include <vector>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

#define FLOATWELL_SOUND_EFFECTS(X) \
    X(UI_CLICK)                    \
    X(UI_BACK)                     \
    X(UI_PURCHASE_ITEM)            \
    X(UI_CANT_PURCHASE_ITEM)       \
    X(UI_PURCHASE_SHOP)            \
    X(UI_COINS_UP)                 \
    X(UI_COINS_DOWN)               \
    X(UI_COINS_REWARD)             \
    X(UI_EXPERIENCEBAR_GO_UP)      \
    X(UI_EXPERIENCEBAR_MAX)        \
    X(UI_EXPERIENCEBAR_BLOCK)      \
    X(UI_EXPERIENCEBAR_UNLOCK)     \
    X(UI_LEVEL_UP)                 \
    X(UI_REWARD_PANEL_SHOW)        \
    X(UI_REWARD_PANEL_STARS)       \
    X(UI_ZOOM_IN)                  \
    X(UI_ZOOM_OUT)                 \
    X(UI_TRANSITION)               \
    X(UI_COUNTDOWN)                \
    X(CHEERING)                    \
    X(REWARD_COINS)                \
    X(SHOP_COINS)                  \
    X(PUF)                         \
    X(POOL_SPLASH)

// The ids in SoundID order.
const std::vector<std::string_view>& SoundEffectIds();
bool HasSoundEffect(std::string_view id);

// Renders the effect (the same samples every time); false for an unknown id.
bool RenderSoundEffect(std::string_view id, StereoBuffer& out);

// When the countdown's beeps start, in seconds: "3", "2", "1" and "go". The run starts with
// the last one, 3.34 s after the sound starts.
inline constexpr double kCountdownBeats[4] = {0.0, 3.34 / 3.0, 2.0 * 3.34 / 3.0, 3.34};

}  // namespace songsynth
