#pragma once
// A small stereo canvas on which sound effects are drawn from the synthesiser's instruments,
// noise sweeps and glides, then finished with a touch of room and a level.

#include "tools/songsynth/core/audio.hpp"
#include "tools/songsynth/instruments/patch.hpp"

namespace songsynth {

class SfxCanvas {
public:
    SfxCanvas(double seconds, uint64_t seed);

    void Note(const Patch& patch, float midi, double start, double length, float velocity,
              float pan = 0.0f, float level = 1.0f);
    // Band-passed noise sweeping from one frequency to another; `shape` 0 rises, 1 falls,
    // 0.5 swells and fades.
    void NoiseSweep(double start, double length, float fromHz, float toHz, float level, float shape,
                    float panFrom = 0.0f, float panTo = 0.0f, float resonance = 0.5f);
    // An oscillator gliding in pitch with an exponential decay.
    void Glide(Wave wave, double start, double length, float fromHz, float toHz, float level,
               float decaySeconds, float pan = 0.0f);

    engine::RandomSource& Rng() { return rng_; }
    StereoBuffer& Buffer() { return buffer_; }
    void AddMono(const std::vector<float>& mono, int offset, float level, float pan);

    // Room reverb, peak level (dBFS) and edge fades.
    StereoBuffer Finish(float peakDb, float room = 0.15f);

private:
    StereoBuffer buffer_;
    std::vector<float> send_;
    engine::RandomSource rng_;
};

}  // namespace songsynth
