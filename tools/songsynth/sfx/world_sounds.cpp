#include <cmath>

#include "game/audio/sounds_in_key.hpp"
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

namespace songsynth::sfx {

StereoBuffer Coin(uint64_t seed) {
    // A bright bell on C5 with its octave: the game pitches it into the song's key and a step up
    // the scale for each coin of a combo, so it has to carry one clear pitch and nothing that
    // clashes with a neighbouring note. The attack is at the very first sample, so the ping is
    // heard on the frame the coin is taken.
    SfxCanvas c(0.5, seed);
    Patch bell = patches::Glockenspiel();
    bell.amp = {0.0005f, 0.32f, 0.0f, 0.15f};
    bell.fm.modRatio = 4.0f;  // harmonic, so the pitch reads clearly
    bell.fm.index = 1.2f;
    const float note = static_cast<float>(kCoinClipMidi);
    c.Note(bell, note, 0.0, 0.06, 0.9f, 0.0f);
    c.Note(bell, note + 12.0f, 0.012, 0.05, 0.45f, 0.0f, 0.6f);
    return c.Finish(-5.0f, 0.12f);
}

StereoBuffer PowerUp(uint64_t seed) {
    // Charging up: a rising sweep under a quick climb of root, fifth and octaves (no third, so
    // it sits in a major or a minor song alike), and a shimmer on top.
    SfxCanvas c(1.1, seed);
    c.Glide(Wave::Square, 0.0, 0.45, 220.0f, 880.0f, 0.25f, 0.5f);
    c.NoiseSweep(0.0, 0.6, 800.0f, 7000.0f, 0.35f, 0.8f, -0.4f, 0.4f, 0.4f);
    Patch bell = patches::Bell();
    static constexpr float kClimb[] = {60.0f, 67.0f, 72.0f, 79.0f, 84.0f};
    for (int i = 0; i < 5; ++i)
        c.Note(bell, kClimb[i], 0.06 * i, i == 4 ? 0.4 : 0.06, 0.7f, -0.4f + 0.2f * i);
    for (int i = 0; i < 6; ++i)
        c.Note(patches::Glockenspiel(), 96.0f + 7.0f * static_cast<float>(i % 2), 0.3 + 0.07 * i,
               0.04, 0.35f, c.Rng().Range(-0.7f, 0.7f));
    return c.Finish(-4.0f, 0.25f);
}

StereoBuffer Crash(uint64_t seed) {
    // Jelbo hits an obstacle: a heavy thump, the crunch of the float buckling, a rubbery boing
    // that sags as it tumbles off, and a few bits rattling down.
    SfxCanvas c(1.2, seed);
    auto& rng = c.Rng();
    c.Glide(Wave::Sine, 0.0, 0.35, 140.0f, 38.0f, 1.0f, 0.12f);
    c.NoiseSweep(0.0, 0.22, 4500.0f, 500.0f, 1.0f, 0.05f, -0.2f, 0.2f, 0.2f);
    c.NoiseSweep(0.02, 0.4, 1800.0f, 300.0f, 0.5f, 0.1f, 0.3f, -0.3f, 0.6f);
    c.Glide(Wave::Triangle, 0.05, 0.6, 420.0f, 110.0f, 0.45f, 0.35f, 0.1f);
    for (int i = 0; i < 6; ++i) {
        const double t = 0.25 + 0.11 * i + rng.Range(0.0f, 0.04f);
        c.NoiseSweep(t, 0.04, 3200.0f, 1600.0f, 0.3f * (1.0f - 0.12f * i), 0.1f,
                     rng.Range(-0.8f, 0.8f), 0.0f, 0.5f);
    }
    return c.Finish(-2.0f, 0.18f);
}

}  // namespace songsynth::sfx
