#pragma once
// Shared audio basics of the synthesiser: the fixed output rate, sample buffers and the small
// conversions every module needs.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/random.hpp"

namespace songsynth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kSampleRateF = 44100.0f;
inline constexpr float kPi = 3.14159265358979f;

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    size_t Frames() const { return left.size(); }
    void Resize(size_t frames) {
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
};

inline float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}
inline float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float GainToDb(float gain) {
    return 20.0f * std::log10(std::max(gain, 1e-9f));
}

// sin(2*pi*phase) for any phase, within about 1e-3: plenty for oscillators and FM, and several
// times cheaper than std::sin in the inner loops.
inline float Wrap01(float phase) {
    // std::floor is a library call on baseline x86-64; this is two instructions.
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole)) --whole;
    return phase - static_cast<float>(whole);
}

inline float FastSin01(float phase) {
    float t = Wrap01(phase) - 0.5f;
    float y = 8.0f * t * (1.0f - 2.0f * std::fabs(t));
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

// White noise in [-1, 1).
inline float White(engine::RandomSource& rng) {
    return static_cast<float>(rng.NextU32()) * (2.0f / 4294967296.0f) - 1.0f;
}

// Equal-power pan law; pan in [-1, 1].
inline void PanGains(float pan, float& left, float& right) {
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    left = std::cos(angle);
    right = std::sin(angle);
}

// FNV-1a: every song and sound gets its random seed from its id, so a render never depends on
// the time, the thread or the order of the catalogue.
inline uint64_t SeedFromName(std::string_view name) {
    uint64_t hash = 1469598103934665603ULL;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

inline int SecondsToFrames(double seconds) {
    return static_cast<int>(std::llround(seconds * kSampleRate));
}

}  // namespace songsynth
