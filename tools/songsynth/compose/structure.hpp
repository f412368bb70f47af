#pragma once
// Lays out a song's sections (intro, verses, choruses, bridge, build, final chorus, outro) so
// that they add up to exactly the song's number of bars.

#include <vector>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

std::vector<Section> PlanSections(int bars, const Style& style);

}  // namespace songsynth
