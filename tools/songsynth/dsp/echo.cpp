/*
 * Delays a mono signal and mixes the result into stereo. PingPongEcho keeps its lines and filters
 * between Process calls, so a send can arrive in consecutive blocks; ChorusInto starts with a
 * fresh line and phase, so a track should go through in one call.
 */
#include "tools/songsynth/dsp/echo.hpp"

#include <algorithm>

namespace songsynth {

PingPongEcho::PingPongEcho(const EchoParams& params) {
    delaySamples_ = std::max(1, static_cast<int>(params.delaySeconds * kSampleRateF));
    leftLine_.Allocate(delaySamples_ + 1);
    rightLine_.Allocate(delaySamples_ + 1);
    // Staying below 1 makes the crossed loop die away.
    feedback_ = std::clamp(params.feedback, 0.0f, 0.9f);
    toneLeft_.SetCutoff(params.toneHz);
    toneRight_.SetCutoff(params.toneHz);
    lowCutLeft_.SetCutoff(150.0f);
    lowCutRight_.SetCutoff(150.0f);
}

void PingPongEcho::Process(const float* send, float* left, float* right, size_t frames) {
    for (size_t n = 0; n < frames; ++n) {
        float outL = leftLine_.Read(delaySamples_);
        float outR = rightLine_.Read(delaySamples_);
        // The send enters only the left line, and each line feeds the other. With the defaults a
        // click returns left at 0.375 s unscaled, right at 0.75 s times 0.35, then left at 1.125 s
        // times 0.1225, before filter losses.
        leftLine_.Write(send[n] + lowCutLeft_.HighPass(toneLeft_.LowPass(outR)) * feedback_);
        rightLine_.Write(lowCutRight_.HighPass(toneRight_.LowPass(outL)) * feedback_);
        left[n] += outL;
        right[n] += outR;
    }
}

void ChorusInto(const float* mono, size_t frames, const ChorusParams& params, float gainLeft,
                float gainRight, float* left, float* right) {
    // Both taps swing around 11 ms, so depthMs must stay below that to keep the delays positive.
    const float base = 0.011f * kSampleRateF;
    const float depth = params.depthMs * 0.001f * kSampleRateF;
    DelayLine line;
    line.Allocate(static_cast<int>(base + depth) + 4);
    const float step = params.rateHz / kSampleRateF;
    float phase = 0.0f;
    const float dry = 1.0f - 0.5f * params.mix;
    for (size_t n = 0; n < frames; ++n) {
        line.Write(mono[n]);
        // The two sides sweep in opposite directions, which is what makes the image wide.
        float swing = FastSin01(phase) * depth;
        float tapL = line.ReadFractional(base + swing);
        float tapR = line.ReadFractional(base - swing);
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
        left[n] += (dry * mono[n] + params.mix * tapL) * gainLeft;
        right[n] += (dry * mono[n] + params.mix * tapR) * gainRight;
    }
}

}  // namespace songsynth
