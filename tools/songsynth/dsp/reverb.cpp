/*
 * Turns a mono send into a stereo tail. Each sample passes through a predelay, a high-pass and a
 * chain of all-pass diffusers, then enters eight recirculating delay lines whose damped outputs
 * are mixed back into one another. All state lives in the object, so successive Process calls
 * continue the same tail.
 */
#include "tools/songsynth/dsp/reverb.hpp"

#include <cmath>

namespace songsynth {

namespace {
// Mutually prime lengths keep the echoes from lining up into a flutter.
constexpr std::array<int, 8> kLineBase = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2797};
constexpr std::array<int, 4> kDiffuserBase = {142, 107, 379, 277};
constexpr float kDiffusion = 0.62f;
}  // namespace

Reverb::Reverb(const ReverbParams& params) {
    predelaySamples_ = std::max(1, static_cast<int>(params.predelayMs * 0.001f * kSampleRateF));
    predelay_.Allocate(predelaySamples_ + 1);
    for (int i = 0; i < kDiffusers; ++i) {
        diffuserLengths_[i] = std::max(8, static_cast<int>(kDiffuserBase[i] * params.size));
        diffusers_[i].Allocate(diffuserLengths_[i] + 1);
    }
    for (int i = 0; i < kLines; ++i) {
        lineLengths_[i] = std::max(64, static_cast<int>(kLineBase[i] * params.size));
        lines_[i].Allocate(lineLengths_[i] + 1);
        // Gives every line the same decay time despite different lengths: a pass loses 60 dB times
        // its share of decaySeconds, so a line lasting a tenth of it loses 6 dB, a gain of about
        // 0.5.
        lineGains_[i] = std::pow(10.0f, -3.0f * static_cast<float>(lineLengths_[i]) /
                                            (params.decaySeconds * kSampleRateF));
        damping_[i].SetCutoff(params.dampingHz);
    }
    inputHighPass_.SetCutoff(180.0f);
}

void Reverb::Process(const float* send, float* left, float* right, size_t frames) {
    std::array<float, kLines> outs{};
    for (size_t n = 0; n < frames; ++n) {
        predelay_.Write(send[n]);
        float x = inputHighPass_.HighPass(predelay_.Read(predelaySamples_));
        for (int d = 0; d < kDiffusers; ++d) {
            float delayed = diffusers_[d].Read(diffuserLengths_[d]);
            // Feeding back delayed and subtracting v with the same coefficient makes an all-pass:
            // it smears transients in time but leaves the long-term spectrum flat.
            float v = x + kDiffusion * delayed;
            diffusers_[d].Write(v);
            x = delayed - kDiffusion * v;
        }
        float sum = 0.0f;
        for (int i = 0; i < kLines; ++i) {
            outs[i] = damping_[i].LowPass(lines_[i].Read(lineLengths_[i])) * lineGains_[i];
            sum += outs[i];
        }
        // Householder feedback: lossless mixing of every line into every other.
        float reflect = sum * (2.0f / kLines);
        for (int i = 0; i < kLines; ++i) {
            float input = (i & 1) ? -x : x;
            // Writing waits until all lines are read, because reflect needs the full sum. A lone
            // output of 1 returns as 0.75 to its own line and -0.25 to the other seven, so the
            // energy stays 1.
            lines_[i].Write(outs[i] - reflect + input);
        }
        // Left uses the even lines and right the odd ones, which keeps the two sides different.
        left[n] += (outs[0] - outs[2] + outs[4] - outs[6]) * 0.5f;
        right[n] += (outs[1] - outs[3] + outs[5] - outs[7]) * 0.5f;
    }
}

}  // namespace songsynth
