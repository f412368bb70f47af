/*
 * Synthesises section-change effects from noise and a decaying sine and mixes them into a caller's
 * buffer. RenderTransition limits the length and picks a generator; the riser and downlifter share
 * Sweep with opposite envelopes. Each generator adds to out, so audio already there stays, and
 * keeps filter and phase state local, so calls have only the random source in common.
 */
#include "tools/songsynth/drums/transitions.hpp"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/dsp/filter.hpp"

namespace songsynth {

namespace {

int Sweep(int frames, float fromHz, float toHz, bool rising, float level, float* out,
          engine::RandomSource& rng) {
    Svf band;
    for (int n = 0; n < frames; ++n) {
        float t = static_cast<float>(n) / static_cast<float>(frames);
        // The centre moves geometrically, giving each octave equal time: a 350 to 9000 Hz riser is
        // near 1775 Hz halfway. Updating once per 32 samples saves pow and tan calls, and n = 0
        // sets the filter before its first use.
        if (n % 32 == 0) band.SetParams(fromHz * std::pow(toHz / fromHz, t), 0.55f);
        float env = rising ? t * t : (1.0f - t) * (1.0f - t);
        // Short fades at both ends so the sweep never clicks in or out.
        float edge = std::min(1.0f, std::min(n, frames - n) / 200.0f);
        out[n] += band.Process(White(rng), FilterMode::BandPass) * env * edge * level;
    }
    return frames;
}

int Impact(float level, float* out, int maxFrames, engine::RandomSource& rng) {
    int frames = std::min(maxFrames, static_cast<int>(1.6f * kSampleRateF));
    float phase = 0.0f;
    OnePole low;
    low.SetCutoff(900.0f);
    for (int n = 0; n < frames; ++n) {
        float t = static_cast<float>(n) / kSampleRateF;
        // Summing frequency into a phase in cycles keeps the wave continuous while the pitch
        // glides from 105 Hz towards 45 Hz.
        phase += (45.0f + 60.0f * std::exp(-t / 0.08f)) / kSampleRateF;
        float boom = FastSin01(phase) * std::exp(-t / 0.45f);
        float dust = low.LowPass(White(rng)) * std::exp(-t / 0.25f) * 0.6f;
        float attack = std::min(1.0f, n / 40.0f);
        out[n] += (boom + dust) * attack * level;
    }
    return frames;
}

int Crackle(int frames, float level, float* out, engine::RandomSource& rng) {
    OnePole hissTone, popTone;
    hissTone.SetCutoff(5000.0f);
    popTone.SetCutoff(3000.0f);
    float pop = 0.0f;
    for (int n = 0; n < frames; ++n) {
        // About eight dust pops a second, of random size, over a faint hiss.
        if (rng.NextU32() % 5500u == 0u)
            pop = rng.Range(0.2f, 1.0f) * (rng.Value() < 0.5f ? -1.0f : 1.0f);
        float click = popTone.LowPass(pop);
        // Shrinks the impulse to about 0.6% within ten samples, leaving popTone to shape the tail.
        pop *= 0.6f;
        out[n] += (click * 0.6f + hissTone.LowPass(White(rng)) * 0.05f) * level;
    }
    return frames;
}

}  // namespace

int RenderTransition(FxKind kind, int frames, float level, float* out, int maxFrames,
                     engine::RandomSource& rng) {
    frames = std::min(frames, maxFrames);
    if (frames <= 0) return 0;
    switch (kind) {
        case FxKind::Riser:
            return Sweep(frames, 350.0f, 9000.0f, true, level, out, rng);
        case FxKind::Downlifter:
            return Sweep(frames, 7000.0f, 300.0f, false, level, out, rng);
        case FxKind::Impact:
            // Takes maxFrames rather than frames because the boom sets its own length, at most 1.6
            // seconds.
            return Impact(level, out, maxFrames, rng);
        case FxKind::Crackle:
            return Crackle(frames, level, out, rng);
    }
    return 0;
}

}  // namespace songsynth
