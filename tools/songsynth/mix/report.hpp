#pragma once
// A listening aid for developers: levels of a render per bar and per band, with the sections,
// to check a mix without opening an audio editor.

#include <string>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

std::string DescribeRender(const Score& score, const StereoBuffer& audio);

}  // namespace songsynth
