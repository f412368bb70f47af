/*
 * Renders a note by frequency modulation: a modulator with feedback, plus an optional short-lived
 * tine, shifts the phase of a sine carrier. Brightness follows the decaying modulation index,
 * while loudness follows a separate ADSR. Phases are kept in cycles and modulation amounts in
 * radians, so kInvTwoPi converts between them. Rendering stops when the envelope finishes or the
 * buffer ends.
 */
#include <algorithm>
#include <cmath>

#include "tools/songsynth/instruments/instrument.hpp"

namespace songsynth {

namespace {
constexpr float kInvTwoPi = 1.0f / (2.0f * kPi);

float DecayPerSample(float seconds) {
    // After the given time the value has fallen to 1/e, about 37%; the floor of one sample guards
    // against division by zero.
    return std::exp(-1.0f / std::max(1.0f, seconds * kSampleRateF));
}
}  // namespace

int RenderFm(const Patch& patch, const NoteRequest& note, float* out, int maxFrames) {
    const FmParams& p = patch.fm;
    const float hz = MidiToHz(note.midi + 12.0f * patch.octave);
    // High notes get a smaller index so bells and pianos do not turn to hiss at the top.
    const float keyScale = std::clamp(std::exp2(-(note.midi - 64.0f) / 24.0f), 0.35f, 1.5f);
    // With velocityIndex 0.6, a velocity of 0.8 gives a factor of 0.4 + 0.6 = 1, so p.index
    // applies unchanged there; full velocity raises it to 1.15.
    const float peakIndex =
        p.index * keyScale * (1.0f - p.velocityIndex + p.velocityIndex * note.velocity * 1.25f);
    const float indexCoef = DecayPerSample(p.indexDecay);
    const float tineCoef = DecayPerSample(p.tineDecay);

    Adsr amp;
    amp.Start(patch.amp);
    NoteMotion motion{patch, note.startFrame};
    const float level = note.velocity * (0.45f + 0.55f * note.velocity) * patch.gain;

    float carrier = 0.0f, modulator = 0.0f, tine = 0.0f;
    float previousMod = 0.0f;
    float indexDecay = 1.0f, tineEnv = 1.0f;
    float ratio = 1.0f, tremolo = 1.0f;
    int n = 0;
    for (; n < maxFrames; ++n) {
        // A gate at or past maxFrames never triggers the release, so the note is cut at the
        // buffer's end.
        if (n == note.gateFrames) amp.Release();
        if (n % kControlInterval == 0) {
            ratio = motion.PitchRatio(n);
            tremolo = motion.Tremolo(n);
        }
        const float f = hz * ratio / kSampleRateF;
        // Falls from peakIndex towards peakIndex * indexSustain, so the tone mellows without
        // becoming a bare sine unless indexSustain is 0.
        float index = peakIndex * (p.indexSustain + (1.0f - p.indexSustain) * indexDecay);
        indexDecay *= indexCoef;
        float mod = FastSin01(modulator + p.feedback * previousMod * kInvTwoPi);
        previousMod = mod;
        float phaseShift = index * mod;
        // Once the tine has faded below 1e-4 its sine is no longer computed, saving work on long
        // notes.
        if (p.tineRatio > 0.0f && tineEnv > 1e-4f) {
            phaseShift += p.tineIndex * tineEnv * FastSin01(tine);
            tineEnv *= tineCoef;
            tine += f * p.tineRatio;
            if (tine >= 1.0f) tine = Wrap01(tine);
        }
        phaseShift *= kInvTwoPi;
        float sample = FastSin01(carrier + phaseShift);
        carrier += f * p.carrierRatio;
        modulator += f * p.modRatio;
        if (carrier >= 1.0f) carrier = Wrap01(carrier);
        if (modulator >= 1.0f) modulator = Wrap01(modulator);
        out[n] += sample * amp.Next() * level * tremolo;
        if (amp.Done()) break;
    }
    return n;
}

}  // namespace songsynth
