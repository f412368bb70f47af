#pragma once
// Band-limited oscillators. Saw and pulse use polyBLEP corrections so that bright leads and
// basses stay clean at high notes; the triangle's aliasing is low enough to stay naive.

#include <cmath>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

enum class Wave { Sine, Saw, Square, Pulse, Triangle, Noise };

inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
public:
    void Reset(float phase) { phase_ = Wrap01(phase); }

    // dt is the frequency in cycles per sample; width is the pulse duty cycle.
    float Next(Wave wave, float dt, float width, engine::RandomSource& rng) {
        float out = 0.0f;
        switch (wave) {
            case Wave::Sine:
                out = FastSin01(phase_);
                break;
            case Wave::Saw:
                out = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt);
                break;
            case Wave::Square:
                out = PulseAt(0.5f, dt);
                break;
            case Wave::Pulse:
                out = PulseAt(width, dt);
                break;
            case Wave::Triangle:
                out = 1.0f - 4.0f * std::fabs(phase_ - 0.5f);
                break;
            case Wave::Noise:
                out = White(rng);
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ = Wrap01(phase_);
        return out;
    }

private:
    float PulseAt(float width, float dt) {
        float out = phase_ < width ? 1.0f : -1.0f;
        out += PolyBlep(phase_, dt);
        float shifted = phase_ + 1.0f - width;
        shifted = Wrap01(shifted);
        out -= PolyBlep(shifted, dt);
        // Keeps narrow pulses centred so they do not push the filter with a DC offset.
        return out + (2.0f * width - 1.0f);
    }

    float phase_ = 0.0f;
};

}  // namespace songsynth
