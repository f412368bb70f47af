#pragma once
// Drum parts, transition effects and filter sweeps of a song, section by section.

#include <vector>

#include "engine/core/random.hpp"
#include "tools/songsynth/compose/melody.hpp"

namespace songsynth {

std::vector<DrumHit> WriteDrums(const SongContext& song, engine::RandomSource& rng);
std::vector<FxEvent> WriteTransitions(const SongContext& song);
std::vector<FilterSweep> WriteSweeps(const SongContext& song);

}  // namespace songsynth
