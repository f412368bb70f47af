#pragma once
// The game's sound effects, one per SoundID (game/audio/sound_id.hpp), in SoundID order.

#include <string_view>
#include <vector>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

// The ids in SoundID order.
const std::vector<std::string_view>& SoundEffectIds();
bool HasSoundEffect(std::string_view id);

// Renders the effect (the same samples every time); false for an unknown id.
bool RenderSoundEffect(std::string_view id, StereoBuffer& out);

// When the countdown's beeps start, in seconds: "3", "2", "1" and "go". The run starts with
// the last one, 3.34 s after the sound starts.
inline constexpr double kCountdownBeepSeconds[4] = {0.0, 3.34 / 3.0, 2.0 * 3.34 / 3.0, 3.34};

// The calibration click lasts exactly one beat at 100 beats a minute: the game loops it, so its
// length is the click track's tempo.
inline constexpr double kCalibrationBeatSeconds = 60.0 / 100.0;

}  // namespace songsynth
