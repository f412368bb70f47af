/*
 * Builds an organ note by adding up to nine sine partials, one per drawbar, with a brief noise
 * click at the start. Setup fixes the partial levels, random start phases and a normalising
 * factor; the loop then sums the sines and applies envelope, velocity gain and tremolo. Pitch and
 * tremolo are refreshed once per kControlInterval frames.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/songsynth/instruments/instrument.hpp"

namespace songsynth {

namespace {
constexpr std::array<float, 9> kDrawbarRatios = {0.5f, 1.5f, 1.0f, 2.0f, 3.0f,
                                                 4.0f, 5.0f, 6.0f, 8.0f};
}

int RenderOrgan(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                engine::RandomSource& rng) {
    const OrganParams& p = patch.organ;
    const float hz = MidiToHz(note.midi + 12.0f * patch.octave);
    std::array<float, 9> level{};
    std::array<float, 9> phase{};
    float total = 0.0f;
    for (size_t i = 0; i < kDrawbarRatios.size(); ++i) {
        // Partials above the audible band would only fold back down as noise.
        if (hz * kDrawbarRatios[i] < 16000.0f) level[i] = p.drawbars[i];
        total += level[i];
        // Drawn for silent partials too, so the number of random values used here does not depend
        // on the registration.
        phase[i] = rng.Value();
    }
    // The square root lets fuller registrations sound louder, but less than in proportion. The
    // default levels total 2.4, giving about 0.51; with all drawbars at zero only the click
    // remains.
    const float norm = total > 0.0f ? 1.0f / std::sqrt(total * 1.6f) : 0.0f;
    Adsr amp;
    amp.Start(patch.amp);
    NoteMotion motion{patch, note.startFrame};
    OnePole clickTone;
    clickTone.SetCutoff(3000.0f);
    const int clickFrames = static_cast<int>(0.004f * kSampleRateF);
    // Velocity has a limited effect: even at 0 the gain keeps 55% of its full-velocity value.
    const float gain = (0.55f + 0.45f * note.velocity) * patch.gain;

    float dt = hz / kSampleRateF;
    float tremolo = 1.0f;
    int n = 0;
    for (; n < maxFrames; ++n) {
        if (n == note.gateFrames) amp.Release();
        if (n % kControlInterval == 0) {
            dt = hz * motion.PitchRatio(n) / kSampleRateF;
            tremolo = motion.Tremolo(n);
        }
        float sample = 0.0f;
        for (size_t i = 0; i < kDrawbarRatios.size(); ++i) {
            if (level[i] == 0.0f) continue;
            sample += level[i] * FastSin01(phase[i]);
            phase[i] += dt * kDrawbarRatios[i];
            if (phase[i] >= 1.0f) phase[i] -= 1.0f;
        }
        sample *= norm;
        if (n < clickFrames) {
            // Fades linearly to zero over the 4 ms click, so the noise ends without a step.
            float fade = 1.0f - static_cast<float>(n) / clickFrames;
            sample += p.click * fade * clickTone.HighPass(White(rng)) * 0.5f;
        }
        out[n] += sample * amp.Next() * gain * tremolo;
        if (amp.Done()) break;
    }
    return n;
}

}  // namespace songsynth
