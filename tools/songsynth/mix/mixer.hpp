#pragma once
// Renders a score to stereo: every track and drum voice is played, levelled to its place in
// the mix, panned and sent to the reverb and echo; the master bus is compressed, brought to
// the catalogue's loudness and limited so that nothing clips.

#include <cstdint>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

inline constexpr float kCeiling = 0.89f;  // -1 dBFS: room for the encoder's overshoot

// maxSeconds > 0 renders only the start of the song (a preview, levelled on its own).
StereoBuffer RenderScore(const Score& score, uint64_t seed, double maxSeconds = 0.0);

// RMS of the loudest 40 % of 0.4-second windows: the level a listener hears as "the song".
float LoudPartRms(const StereoBuffer& buffer);

}  // namespace songsynth
