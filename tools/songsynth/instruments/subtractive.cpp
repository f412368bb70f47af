/*
 * Plays one note by mixing detuned oscillators, a sine an octave below and noise, then sending the
 * sum through filter, drive and amplitude envelope. Pitch, tremolo and cutoff are refreshed once
 * per control interval, starting at frame 0; the rest runs per sample. The result is added to out.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/songsynth/instruments/instrument.hpp"

namespace songsynth {

namespace {
constexpr int kMaxUnison = 7;

float VelocityGain(float velocity) {
    return velocity * (0.45f + 0.55f * velocity);
}
}  // namespace

int RenderSubtractive(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                      engine::RandomSource& rng) {
    const SubtractiveParams& s = patch.sub;
    const float midi = note.midi + 12.0f * patch.octave;
    const float hz = MidiToHz(midi);
    const int unison = std::clamp(s.unison, 1, kMaxUnison);

    std::array<Oscillator, kMaxUnison> voices;
    std::array<float, kMaxUnison> voiceRatio{};
    for (int i = 0; i < unison; ++i) {
        // Random phases keep stacked voices from starting as one loud peak; a single voice starts
        // at phase 0.
        voices[i].Reset(unison > 1 ? rng.Value() : 0.0f);
        float spread = unison > 1 ? (2.0f * i / (unison - 1) - 1.0f) : 0.0f;
        voiceRatio[i] = std::exp2(spread * s.detuneCents / 1200.0f);
    }
    // Voices with unrelated phases add in power, so the square root keeps loudness level as unison
    // grows.
    const float unisonGain = 1.0f / std::sqrt(static_cast<float>(unison));
    const float ratio2 = std::exp2((s.semitones2 * 100.0f + s.detuneCents) / 1200.0f);
    Oscillator osc2, subOsc;
    osc2.Reset(rng.Value());

    Adsr amp, filterEnv;
    amp.Start(patch.amp);
    filterEnv.Start(s.filterEnv);
    Svf filter;
    NoteMotion motion{patch, note.startFrame};
    const float velocityGain = VelocityGain(note.velocity) * patch.gain;
    const float driveGain = 1.0f + s.drive * 6.0f;
    // Maps a full-scale input of 1.0 back to 1.0 whatever the drive.
    const float driveNorm = 1.0f / SoftClip(driveGain);

    float dt = hz / kSampleRateF;
    float tremolo = 1.0f;
    int n = 0;
    for (; n < maxFrames; ++n) {
        if (n == note.gateFrames) {
            amp.Release();
            filterEnv.Release();
        }
        // Advanced on every sample although the cutoff reads it less often; otherwise its times
        // would stretch.
        float fenv = filterEnv.Next();
        if (n % kControlInterval == 0) {
            dt = hz * motion.PitchRatio(n) / kSampleRateF;
            tremolo = motion.Tremolo(n);
            if (s.filter != FilterMode::Off) {
                // Note 60 and velocity 0.8 are the neutral point, where only the envelope moves
                // the cutoff.
                float octaves = s.keyTrack * (midi - 60.0f) / 12.0f + s.envOctaves * fenv +
                                s.velocityOctaves * (note.velocity - 0.8f);
                filter.SetParams(s.cutoffHz * std::exp2(octaves), s.resonance);
            }
        }
        float sample = 0.0f;
        for (int i = 0; i < unison; ++i) {
            sample += voices[i].Next(s.wave1, dt * voiceRatio[i], s.pulseWidth, rng);
        }
        sample *= unisonGain;
        if (s.mix2 > 0.0f) sample += s.mix2 * osc2.Next(s.wave2, dt * ratio2, s.pulseWidth, rng);
        if (s.subLevel > 0.0f) sample += s.subLevel * subOsc.Next(Wave::Sine, dt * 0.5f, 0.5f, rng);
        if (s.noiseLevel > 0.0f) sample += s.noiseLevel * White(rng);
        sample = filter.Process(sample, s.filter);
        if (s.drive > 0.0f) sample = SoftClip(sample * driveGain) * driveNorm;
        out[n] += sample * amp.Next() * velocityGain * tremolo;
        if (amp.Done()) break;
    }
    return n;
}

}  // namespace songsynth
