#include <cmath>

#include "tools/songsynth/dsp/filter.hpp"
#include "tools/songsynth/instruments/patches.hpp"
#include "tools/songsynth/sfx/effects.hpp"

namespace songsynth::sfx {

StereoBuffer Cheering(uint64_t seed) {
    // A crowd: many voices, each noise through a vowel-like band that shifts as it shouts,
    // with whistles and clapping on top. It swells in and fades out as the camera leaves.
    const double length = 3.0;
    SfxCanvas c(length, seed);
    auto& rng = c.Rng();
    const int frames = SecondsToFrames(length);
    for (int voice = 0; voice < 24; ++voice) {
        std::vector<float> mono(static_cast<size_t>(frames), 0.0f);
        Svf formant, second;
        float base = rng.Range(450.0f, 1100.0f);
        float syllable = rng.Range(2.5f, 6.0f);
        float phase = rng.Value();
        for (int n = 0; n < frames; ++n) {
            float t = static_cast<float>(n) / kSampleRateF;
            if (n % 32 == 0) {
                float wobble = 1.0f + 0.25f * FastSin01(phase + t * 0.7f);
                formant.SetParams(base * wobble, 0.6f);
                second.SetParams(base * 2.6f * wobble, 0.5f);
            }
            float shout = 0.55f + 0.45f * FastSin01(phase + syllable * t);
            float x = White(rng);
            mono[static_cast<size_t>(n)] = (formant.Process(x, FilterMode::BandPass) +
                                            0.5f * second.Process(x, FilterMode::BandPass)) *
                                           shout * shout;
        }
        c.AddMono(mono, 0, 0.35f, rng.Range(-0.9f, 0.9f));
    }
    // "Woo!" whistles rising and falling.
    for (int i = 0; i < 4; ++i) {
        double start = rng.Range(0.1f, 1.6f);
        float hz = rng.Range(1400.0f, 2200.0f);
        c.Glide(Wave::Sine, start, 0.35, hz, hz * 1.5f, 0.12f, 0.4f, rng.Range(-0.7f, 0.7f));
        c.Glide(Wave::Sine, start + 0.33, 0.3, hz * 1.5f, hz * 0.9f, 0.1f, 0.3f,
                rng.Range(-0.7f, 0.7f));
    }
    // Clapping: a dozen people clapping at their own pace.
    for (int person = 0; person < 12; ++person) {
        double period = rng.Range(0.18f, 0.3f);
        float pan = rng.Range(-0.9f, 0.9f);
        for (double t = rng.Range(0.0f, 0.2f); t < length - 0.5;
             t += period * rng.Range(0.9f, 1.1f)) {
            c.NoiseSweep(t, 0.03, 1500.0f, 1000.0f, 0.35f, 0.05f, pan, pan, 0.3f);
        }
    }
    // The swell and fade of the whole crowd.
    StereoBuffer& buffer = c.Buffer();
    for (size_t n = 0; n < buffer.Frames(); ++n) {
        float t = static_cast<float>(n) / kSampleRateF;
        float env =
            std::min(1.0f, t / 0.25f) * std::min(1.0f, static_cast<float>(length - t) / 1.0f);
        buffer.left[n] *= env;
        buffer.right[n] *= env;
    }
    return c.Finish(-4.0f, 0.3f);
}

StereoBuffer Puf(uint64_t seed) {
    // An obstacle smashed by the giant: a soft puff of air with a low thump, cartoon-like.
    SfxCanvas c(0.45, seed);
    c.NoiseSweep(0.0, 0.35, 3500.0f, 250.0f, 1.0f, 0.08f, -0.2f, 0.2f, 0.25f);
    c.Glide(Wave::Sine, 0.0, 0.25, 130.0f, 55.0f, 0.9f, 0.08f);
    return c.Finish(-4.0f, 0.15f);
}

StereoBuffer PoolSplash(uint64_t seed) {
    // A body landing in water: the slap, the spray falling back and bubbles rising.
    SfxCanvas c(1.4, seed);
    auto& rng = c.Rng();
    c.Glide(Wave::Sine, 0.0, 0.3, 110.0f, 45.0f, 0.8f, 0.12f);
    c.NoiseSweep(0.0, 0.18, 5000.0f, 1500.0f, 1.0f, 0.05f, 0.0f, 0.0f, 0.1f);
    c.NoiseSweep(0.02, 1.0, 7000.0f, 900.0f, 0.7f, 0.12f, -0.6f, 0.6f, 0.15f);
    c.NoiseSweep(0.04, 0.9, 6000.0f, 1200.0f, 0.6f, 0.15f, 0.6f, -0.6f, 0.15f);
    for (int i = 0; i < 16; ++i) {
        double t = rng.Range(0.15f, 1.1f);
        float hz = rng.Range(350.0f, 900.0f);
        c.Glide(Wave::Sine, t, 0.04, hz, hz * 2.2f, 0.25f * (1.0f - static_cast<float>(t) / 1.3f),
                0.02f, rng.Range(-0.7f, 0.7f));
    }
    for (int i = 0; i < 10; ++i) {
        double t = rng.Range(0.25f, 1.0f);
        c.NoiseSweep(t, 0.03, 6000.0f, 3000.0f, 0.2f, 0.1f, rng.Range(-0.8f, 0.8f), 0.0f, 0.4f);
    }
    return c.Finish(-3.0f, 0.2f);
}

}  // namespace songsynth::sfx
