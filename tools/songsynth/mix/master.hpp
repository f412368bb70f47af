#pragma once
// The last stages of a render, shared by songs and sound effects.

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

void ScaleBuffer(StereoBuffer& buffer, float gain);
// Short fades at both ends so no file starts or stops with a click.
void FadeEdges(StereoBuffer& buffer, int fadeInFrames, int fadeOutFrames);
float PeakOf(const StereoBuffer& buffer);

}  // namespace songsynth
