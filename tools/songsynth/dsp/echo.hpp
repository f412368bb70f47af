#pragma once
// Time effects on a send or a track: the tempo-synced ping-pong echo and a stereo chorus that
// widens mono pads and pianos.

#include "tools/songsynth/dsp/delay_line.hpp"
#include "tools/songsynth/dsp/filter.hpp"

namespace songsynth {

struct EchoParams {
    float delaySeconds = 0.375f;
    float feedback = 0.35f;
    float toneHz = 4500.0f;  // repeats get darker, as tape echoes do
};

class PingPongEcho {
public:
    explicit PingPongEcho(const EchoParams& params);
    // Adds the echoes of a mono send into left/right, first repeat on the left.
    void Process(const float* send, float* left, float* right, size_t frames);

private:
    DelayLine leftLine_, rightLine_;
    int delaySamples_ = 1;
    float feedback_ = 0.0f;
    OnePole toneLeft_, toneRight_;
    OnePole lowCutLeft_, lowCutRight_;
};

struct ChorusParams {
    float mix = 0.5f;
    float depthMs = 2.5f;
    float rateHz = 0.7f;
};

// Writes a widened copy of a mono track into left/right with the given pan gains.
void ChorusInto(const float* mono, size_t frames, const ChorusParams& params, float gainLeft,
                float gainRight, float* left, float* right);

}  // namespace songsynth
