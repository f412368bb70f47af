#pragma once
// Who plays when: the arrangement that gives a song its shape. Intros start thin, choruses are
// full, a dance bridge drops the bass and drums out and the build brings them back.

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

// The velocity scale of a part in a bar of a section; 0 means the part is silent there.
float PartLevel(Role role, const Style& style, const Section& section, int barInSection);

}  // namespace songsynth
