/*
 * Stateless helpers that change or read a whole stereo buffer in place, with linear gain, linear
 * ramps at the ends and an absolute peak taken over both channels.
 */
#include "tools/songsynth/mix/master.hpp"

#include <algorithm>
#include <cmath>

namespace songsynth {

void ScaleBuffer(StereoBuffer& buffer, float gain) {
    for (float& v : buffer.left) v *= gain;
    for (float& v : buffer.right) v *= gain;
}

void FadeEdges(StereoBuffer& buffer, int fadeInFrames, int fadeOutFrames) {
    const int frames = static_cast<int>(buffer.Frames());
    // The min keeps short buffers in bounds, and a fade of 0 frames never enters the loop, so
    // nothing is divided by zero.
    for (int i = 0; i < std::min(fadeInFrames, frames); ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fadeInFrames);
        buffer.left[static_cast<size_t>(i)] *= g;
        buffer.right[static_cast<size_t>(i)] *= g;
    }
    for (int i = 0; i < std::min(fadeOutFrames, frames); ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fadeOutFrames);
        // Counting back from the end gives the last frame gain 0.
        size_t n = static_cast<size_t>(frames - 1 - i);
        buffer.left[n] *= g;
        buffer.right[n] *= g;
    }
}

float PeakOf(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (size_t n = 0; n < buffer.Frames(); ++n) {
        peak = std::max(peak, std::max(std::fabs(buffer.left[n]), std::fabs(buffer.right[n])));
    }
    return peak;
}

}  // namespace songsynth
