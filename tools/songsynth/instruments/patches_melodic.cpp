/*
 * Builds the melodic patches as plain data: a function starts from a default Patch, or from a
 * related patch, overrides the fields that shape its sound and returns it by value. Patches that
 * fill p.sub leave the engine at its default, while the others name Fm or Organ. The sub values
 * end up in RenderSubtractive, where detuneCents both spreads the unison voices and shifts the
 * second oscillator. Envelopes are brace lists in the order attack, decay, sustain, release, so
 * their numbers count by position. Nothing is shared between calls.
 */
#include "tools/songsynth/instruments/patches.hpp"

namespace songsynth::patches {

Patch SawLead() {
    Patch p;
    p.amp = {0.006f, 0.3f, 0.75f, 0.18f};
    p.vibratoCents = 18.0f;
    p.sub.wave1 = Wave::Saw;
    p.sub.wave2 = Wave::Square;
    p.sub.mix2 = 0.45f;
    p.sub.detuneCents = 7.0f;
    // Cutoffs hold for MIDI note 60. At velocity 0.8 the filter envelope lifts 1400 Hz by 1.8
    // octaves to about 4875 Hz, then settles near 2170 Hz, as 0.35 * 1.8 = 0.63 octaves.
    p.sub.cutoffHz = 1400.0f;
    p.sub.envOctaves = 1.8f;
    p.sub.resonance = 0.2f;
    p.sub.filterEnv = {0.004f, 0.35f, 0.35f, 0.2f};
    return p;
}

Patch SquareLead() {
    Patch p;
    p.amp = {0.004f, 0.25f, 0.7f, 0.12f};
    p.vibratoCents = 15.0f;
    p.sub.wave1 = Wave::Pulse;
    p.sub.pulseWidth = 0.35f;
    p.sub.wave2 = Wave::Square;
    p.sub.mix2 = 0.3f;
    // The detune adds to the interval, so the second oscillator runs 1204 cents up, not an exact
    // octave.
    p.sub.semitones2 = 12.0f;
    p.sub.detuneCents = 4.0f;
    p.sub.cutoffHz = 2200.0f;
    p.sub.envOctaves = 1.2f;
    p.sub.filterEnv = {0.002f, 0.2f, 0.5f, 0.15f};
    return p;
}

Patch SoftLead() {
    Patch p;
    p.amp = {0.02f, 0.4f, 0.8f, 0.25f};
    p.vibratoCents = 14.0f;
    p.sub.wave1 = Wave::Triangle;
    p.sub.wave2 = Wave::Sine;
    p.sub.mix2 = 0.6f;
    p.sub.semitones2 = 12.0f;
    p.sub.cutoffHz = 3000.0f;
    // With only half an octave of envelope sweep the tone hardly changes while the note sounds.
    p.sub.envOctaves = 0.5f;
    return p;
}

Patch ChipPulse(float width) {
    Patch p;
    p.amp = {0.001f, 0.15f, 0.75f, 0.04f};
    p.vibratoCents = 20.0f;
    p.vibratoHz = 6.5f;
    p.vibratoDelay = 0.18f;
    p.sub.wave1 = Wave::Pulse;
    p.sub.pulseWidth = width;
    // With the filter off, RenderSubtractive never works out a cutoff, so cutoff, key tracking and
    // envelope depth have no effect here.
    p.sub.filter = FilterMode::Off;
    return p;
}

Patch SuperSawLead() {
    Patch p;
    p.amp = {0.005f, 0.4f, 0.8f, 0.25f};
    p.vibratoCents = 10.0f;
    p.sub.wave1 = Wave::Saw;
    // Five voices spread evenly over the detune range: -18, -9, 0, 9 and 18 cents.
    p.sub.unison = 5;
    p.sub.detuneCents = 18.0f;
    p.sub.wave2 = Wave::Square;
    p.sub.mix2 = 0.25f;
    p.sub.semitones2 = 12.0f;
    p.sub.cutoffHz = 2600.0f;
    p.sub.envOctaves = 1.0f;
    p.sub.filterEnv = {0.003f, 0.4f, 0.5f, 0.3f};
    return p;
}

Patch Bandoneon() {
    Patch p;
    p.amp = {0.03f, 0.3f, 0.85f, 0.09f};
    p.tremoloHz = 5.0f;
    p.tremoloDepth = 0.08f;
    p.sub.wave1 = Wave::Pulse;
    p.sub.pulseWidth = 0.28f;
    p.sub.wave2 = Wave::Pulse;
    p.sub.mix2 = 0.8f;
    // The two pulses beat against each other: 9 cents at 440 Hz is about 2.3 beats per second.
    p.sub.detuneCents = 9.0f;
    p.sub.filter = FilterMode::LowPass;
    p.sub.cutoffHz = 1500.0f;
    p.sub.keyTrack = 0.7f;
    p.sub.envOctaves = 0.4f;
    p.sub.resonance = 0.25f;
    p.sub.filterEnv = {0.04f, 0.3f, 0.5f, 0.1f};
    return p;
}

Patch Melodica() {
    // Starts from Bandoneon, so a change to its waves, mix, key tracking or filter envelope is
    // heard here too.
    Patch p = Bandoneon();
    p.amp = {0.025f, 0.2f, 0.9f, 0.08f};
    p.tremoloDepth = 0.0f;
    p.vibratoCents = 8.0f;
    p.sub.pulseWidth = 0.4f;
    p.sub.detuneCents = 3.0f;
    p.sub.noiseLevel = 0.03f;
    p.sub.cutoffHz = 1900.0f;
    return p;
}

Patch Harmonica() {
    Patch p;
    p.amp = {0.03f, 0.2f, 0.85f, 0.1f};
    p.vibratoCents = 22.0f;
    p.vibratoHz = 5.0f;
    // The sign is opposite to SteelPan's, so the pitch bend runs the other way.
    p.pitchDropSemis = -0.6f;
    p.pitchDropSeconds = 0.06f;
    p.sub.wave1 = Wave::Pulse;
    p.sub.pulseWidth = 0.2f;
    p.sub.noiseLevel = 0.05f;
    p.sub.filter = FilterMode::BandPass;
    p.sub.cutoffHz = 1300.0f;
    p.sub.keyTrack = 0.8f;
    p.sub.envOctaves = 0.6f;
    p.sub.resonance = 0.35f;
    p.sub.filterEnv = {0.05f, 0.3f, 0.6f, 0.1f};
    // Gain multiplies the finished sample, after the band-pass has removed what lies away from the
    // cutoff.
    p.gain = 1.6f;
    return p;
}

Patch Flute() {
    Patch p;
    p.amp = {0.045f, 0.3f, 0.85f, 0.12f};
    p.vibratoCents = 16.0f;
    p.vibratoHz = 5.0f;
    p.vibratoDelay = 0.2f;
    p.sub.wave1 = Wave::Sine;
    p.sub.wave2 = Wave::Triangle;
    p.sub.mix2 = 0.25f;
    // Noise joins before the filter, so the breath is darkened along with the tone and follows the
    // key.
    p.sub.noiseLevel = 0.06f;
    p.sub.cutoffHz = 2400.0f;
    p.sub.keyTrack = 0.8f;
    p.sub.envOctaves = 0.3f;
    return p;
}

Patch Violin() {
    Patch p;
    p.amp = {0.06f, 0.3f, 0.85f, 0.25f};
    p.vibratoCents = 24.0f;
    p.vibratoHz = 5.6f;
    p.vibratoDelay = 0.15f;
    p.sub.wave1 = Wave::Saw;
    // Two voices sit at -6 and 6 cents with none in the centre, so both drift against the nominal
    // pitch.
    p.sub.unison = 2;
    p.sub.detuneCents = 6.0f;
    p.sub.cutoffHz = 1800.0f;
    p.sub.keyTrack = 0.6f;
    p.sub.envOctaves = 0.6f;
    p.sub.resonance = 0.15f;
    p.sub.filterEnv = {0.08f, 0.4f, 0.6f, 0.3f};
    return p;
}

Patch MutedTrumpet() {
    Patch p;
    p.amp = {0.02f, 0.25f, 0.75f, 0.1f};
    p.vibratoCents = 14.0f;
    p.pitchDropSemis = -1.0f;
    p.pitchDropSeconds = 0.04f;
    p.sub.wave1 = Wave::Saw;
    p.sub.filter = FilterMode::BandPass;
    p.sub.cutoffHz = 1100.0f;
    p.sub.keyTrack = 0.7f;
    // At note 60 and velocity 0.8 the band sweeps from 1100 Hz up to about 2530 Hz and back with
    // the envelope.
    p.sub.envOctaves = 1.2f;
    p.sub.resonance = 0.45f;
    p.sub.filterEnv = {0.03f, 0.2f, 0.4f, 0.1f};
    p.gain = 1.5f;
    return p;
}

Patch Brass() {
    Patch p;
    p.amp = {0.025f, 0.35f, 0.8f, 0.15f};
    p.vibratoCents = 10.0f;
    p.pitchDropSemis = -0.7f;
    p.pitchDropSeconds = 0.05f;
    p.sub.wave1 = Wave::Saw;
    p.sub.unison = 3;
    p.sub.detuneCents = 8.0f;
    p.sub.cutoffHz = 700.0f;
    p.sub.keyTrack = 0.7f;
    p.sub.envOctaves = 2.2f;
    // Harder notes are brighter: velocity 1.0 opens the filter by 1.2 * 0.2 = 0.24 octaves, while
    // velocity 0.3 closes it by 0.6.
    p.sub.velocityOctaves = 1.2f;
    p.sub.filterEnv = {0.06f, 0.35f, 0.45f, 0.15f};
    return p;
}

Patch BrassStab() {
    // Keeps Brass's voices, pitch bend and velocity response; the shorter envelopes and wider
    // sweep make the stab.
    Patch p = Brass();
    p.amp = {0.01f, 0.18f, 0.4f, 0.1f};
    p.sub.filterEnv = {0.015f, 0.15f, 0.2f, 0.1f};
    p.sub.envOctaves = 2.6f;
    return p;
}

Patch EPiano() {
    Patch p;
    p.engine = Engine::Fm;
    // A sustain level of 0 lets a held key die away by itself, as in the other struck patches
    // below.
    p.amp = {0.002f, 1.6f, 0.0f, 0.35f};
    p.tremoloHz = 4.5f;
    p.tremoloDepth = 0.12f;
    p.fm.modRatio = 1.0f;
    p.fm.index = 1.6f;
    p.fm.indexSustain = 0.15f;
    p.fm.indexDecay = 0.6f;
    p.fm.tineRatio = 14.0f;
    p.fm.tineIndex = 1.2f;
    p.fm.tineDecay = 0.015f;
    return p;
}

Patch Piano() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.001f, 2.2f, 0.0f, 0.3f};
    // A whole-number ratio keeps the sidebands on the harmonics of the note.
    p.fm.modRatio = 1.0f;
    p.fm.index = 2.4f;
    p.fm.indexSustain = 0.1f;
    p.fm.indexDecay = 0.35f;
    p.fm.feedback = 0.3f;
    p.fm.tineRatio = 4.0f;
    p.fm.tineIndex = 1.0f;
    p.fm.tineDecay = 0.03f;
    p.fm.velocityIndex = 0.7f;
    return p;
}

Patch Bell() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.001f, 2.5f, 0.0f, 0.8f};
    // The fractional ratio puts sidebands at 2.5, 4.5, 6 and 8 times the note, which are not all
    // harmonics, hence the metallic ring.
    p.fm.modRatio = 3.5f;
    p.fm.index = 2.2f;
    p.fm.indexSustain = 0.15f;
    p.fm.indexDecay = 0.8f;
    return p;
}

Patch Glockenspiel() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.001f, 1.0f, 0.0f, 0.5f};
    p.fm.modRatio = 7.0f;
    p.fm.index = 1.4f;
    p.fm.indexSustain = 0.05f;
    // The modulation fades far sooner than the amplitude, so a bright strike leaves a nearly pure
    // tone.
    p.fm.indexDecay = 0.08f;
    return p;
}

Patch Vibraphone() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.001f, 2.0f, 0.0f, 0.5f};
    p.tremoloHz = 5.5f;
    p.tremoloDepth = 0.25f;
    // Ratio 4 gives sidebands at 3, 5, 7 and 9 times the note, all odd harmonics.
    p.fm.modRatio = 4.0f;
    p.fm.index = 0.9f;
    p.fm.indexSustain = 0.05f;
    p.fm.indexDecay = 0.12f;
    return p;
}

Patch Marimba() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.001f, 0.45f, 0.0f, 0.15f};
    p.fm.modRatio = 4.0f;
    p.fm.index = 2.0f;
    // No modulation is left after the strike, so the tail is the bare carrier.
    p.fm.indexSustain = 0.0f;
    p.fm.indexDecay = 0.03f;
    return p;
}

Patch SteelPan() {
    Patch p;
    p.engine = Engine::Fm;
    p.amp = {0.002f, 1.1f, 0.0f, 0.3f};
    p.pitchDropSemis = 0.3f;
    p.pitchDropSeconds = 0.02f;
    p.fm.modRatio = 2.0f;
    p.fm.index = 1.3f;
    p.fm.indexSustain = 0.25f;
    p.fm.indexDecay = 0.15f;
    // Slightly off a whole number so that it beats: at 440 Hz it gives 1324.4 Hz instead of 1320
    // Hz.
    p.fm.tineRatio = 3.01f;
    p.fm.tineIndex = 0.8f;
    p.fm.tineDecay = 0.05f;
    return p;
}

Patch DrawbarOrgan() {
    Patch p;
    p.engine = Engine::Organ;
    p.amp = {0.004f, 0.1f, 1.0f, 0.05f};
    p.tremoloHz = 6.2f;
    p.tremoloDepth = 0.12f;
    p.vibratoCents = 5.0f;
    // Same rate as the tremolo, so pitch and loudness sway keep step.
    p.vibratoHz = 6.2f;
    p.vibratoDelay = 0.0f;
    p.organ = {{0.8f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f}, 0.4f};
    return p;
}

Patch Calliope() {
    Patch p;
    p.engine = Engine::Organ;
    p.amp = {0.02f, 0.1f, 1.0f, 0.08f};
    p.vibratoCents = 16.0f;
    p.vibratoHz = 6.5f;
    p.vibratoDelay = 0.05f;
    // The inner list holds nine drawbar levels by position; zeros leave those drawbars silent.
    p.organ = {{0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, 0.1f};
    return p;
}

Patch ComboOrgan() {
    Patch p;
    p.amp = {0.003f, 0.1f, 1.0f, 0.05f};
    p.vibratoCents = 12.0f;
    p.vibratoHz = 6.8f;
    p.vibratoDelay = 0.0f;
    p.sub.wave1 = Wave::Square;
    p.sub.wave2 = Wave::Square;
    p.sub.mix2 = 0.4f;
    p.sub.semitones2 = 12.0f;
    p.sub.cutoffHz = 2400.0f;
    // Zero depth cuts the filter envelope out, so the tone stays even for as long as the key is
    // held.
    p.sub.envOctaves = 0.0f;
    return p;
}

}  // namespace songsynth::patches
