#pragma once
// Send reverb: a diffused eight-line feedback delay network. Smooth enough for pads and vocals
// of a lead, cheap enough to run over every song of the catalogue.

#include <array>

#include "tools/songsynth/dsp/delay_line.hpp"
#include "tools/songsynth/dsp/filter.hpp"

namespace songsynth {

struct ReverbParams {
    float size = 1.0f;          // scales every delay; 0.5 is a room, 1.5 a hall
    float decaySeconds = 2.0f;  // RT60
    float dampingHz = 6000.0f;  // high frequencies die faster above this
    float predelayMs = 20.0f;
};

class Reverb {
public:
    explicit Reverb(const ReverbParams& params);
    // Adds the wet stereo signal of a mono send into left/right.
    void Process(const float* send, float* left, float* right, size_t frames);

private:
    static constexpr int kLines = 8;
    static constexpr int kDiffusers = 4;

    DelayLine predelay_;
    int predelaySamples_ = 0;
    std::array<DelayLine, kDiffusers> diffusers_;
    std::array<int, kDiffusers> diffuserLengths_{};
    std::array<DelayLine, kLines> lines_;
    std::array<int, kLines> lineLengths_{};
    std::array<float, kLines> lineGains_{};
    std::array<OnePole, kLines> damping_;
    OnePole inputHighPass_;
};

}  // namespace songsynth
