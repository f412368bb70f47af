#pragma once
// Transition effects that carry a song from one section to the next: the noise riser of a
// build, the boom of a drop, the falling sweep after it, and the vinyl crackle of lo-fi songs.

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

enum class FxKind { Riser, Impact, Downlifter, Crackle };

// Adds the effect, lasting `frames` (the impact rings on for its own length), into out and
// returns the frames written.
int RenderTransition(FxKind kind, int frames, float level, float* out, int maxFrames,
                     engine::RandomSource& rng);

}  // namespace songsynth
