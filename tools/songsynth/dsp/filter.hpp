/*
 * Provides per-sample filters that carry their state from one call to the next, so each signal
 * needs its own instance. Set the cutoff before processing; changing it later keeps the state,
 * which lets a sweep continue without a restart.
 */
#pragma once
// Filters: the topology-preserving state-variable filter (Simper's form, stable under fast
// cutoff changes, so envelopes can sweep it) and one-pole smoothing filters.

#include <algorithm>
#include <cmath>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

enum class FilterMode { LowPass, BandPass, HighPass, Off };

class Svf {
public:
    void SetParams(float cutoffHz, float resonance) {
        // The upper limit keeps the tangent below finite, since it grows without bound towards
        // half the sample rate.
        float fc = std::clamp(cutoffHz, 10.0f, kSampleRateF * 0.45f);
        float g = std::tan(kPi * fc / kSampleRateF);
        // resonance 0..1 maps to Q 0.5..~20.
        k_ = 2.0f - 1.95f * std::clamp(resonance, 0.0f, 1.0f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    void Reset() { ic1_ = ic2_ = 0.0f; }

    float Process(float in, FilterMode mode) {
        float v3 = in - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::BandPass:
                // Scaling by k_, which is 1/Q, holds the gain at the centre frequency to 1
                // whatever the resonance.
                return v1 * k_;
            case FilterMode::HighPass:
                return in - k_ * v1 - v2;
            case FilterMode::Off:
                // The integrators have already advanced, so switching to another mode later starts
                // from current state.
                return in;
        }
        return in;
    }

private:
    float k_ = 1.4f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

class OnePole {
public:
    void SetCutoff(float cutoffHz) {
        coef_ = 1.0f - std::exp(-2.0f * kPi * std::clamp(cutoffHz, 1.0f, 20000.0f) / kSampleRateF);
    }
    float LowPass(float in) {
        state_ += coef_ * (in - state_);
        return state_;
    }
    // Advances the same state as LowPass, so calling both on one instance for one sample would
    // step it twice.
    float HighPass(float in) { return in - LowPass(in); }
    void Reset(float value = 0.0f) { state_ = value; }

private:
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

// Soft saturation that keeps unity gain for small signals.
inline float SoftClip(float x) {
    // The curve reaches exactly 1 at x = 3 (3 * 36 / 108), so the limits join without a step.
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

}  // namespace songsynth
