/*
 * Builds the plucked, pad and bass patches. String sounds start from PluckBase and replace p.pluck
 * as a whole, which RenderPluck turns into a vibrating delay line. The rest fill p.sub and rely on
 * the default engine, so RenderSubtractive plays them.
 */
#include "tools/songsynth/instruments/patches.hpp"

namespace songsynth::patches {

namespace {
// Sustain stays at 1 because the string's own loss shapes the decay; the envelope matters at the
// release. The p.pluck lists give decay seconds, brightness, pick cutoff, pick position, drive,
// body frequency and mute seconds, in that order.
Patch PluckBase() {
    Patch p;
    p.engine = Engine::Pluck;
    p.amp = {0.001f, 1.0f, 1.0f, 0.08f};
    return p;
}
}  // namespace

Patch NylonGuitar() {
    Patch p = PluckBase();
    // Decay is stated for 440 Hz and grows for lower notes: 2.2 s becomes 4.4 s at 110 Hz.
    p.pluck = {2.2f, 0.35f, 2500.0f, 0.18f, 0.0f, 180.0f, 0.08f};
    return p;
}

Patch SteelGuitar() {
    Patch p = PluckBase();
    // A body frequency of 0 skips the body resonance.
    p.pluck = {3.0f, 0.65f, 5000.0f, 0.15f, 0.0f, 0.0f, 0.06f};
    return p;
}

Patch SurfGuitar() {
    Patch p = PluckBase();
    p.pluck = {1.6f, 0.8f, 6000.0f, 0.1f, 0.15f, 0.0f, 0.05f};
    p.vibratoCents = 10.0f;
    p.vibratoHz = 6.0f;
    return p;
}

Patch MutedGuitar() {
    Patch p = PluckBase();
    // The 0.15 s decay keeps even a held note short.
    p.pluck = {0.15f, 0.55f, 5000.0f, 0.12f, 0.0f, 0.0f, 0.02f};
    return p;
}

Patch PowerGuitar() {
    Patch p = PluckBase();
    // Drive 0.85 gives a gain of 1 + 0.85 * 12 = 11.2 before the soft clip.
    p.pluck = {2.5f, 0.7f, 4500.0f, 0.13f, 0.85f, 0.0f, 0.04f};
    return p;
}

Patch Clav() {
    Patch p;
    p.amp = {0.001f, 0.35f, 0.3f, 0.04f};
    p.sub.wave1 = Wave::Pulse;
    p.sub.pulseWidth = 0.18f;
    p.sub.filter = FilterMode::LowPass;
    p.sub.cutoffHz = 900.0f;
    p.sub.keyTrack = 0.8f;
    // At note 60 and velocity 0.8 the filter snaps open to about 5460 Hz, then falls to about 1180
    // Hz.
    p.sub.envOctaves = 2.6f;
    p.sub.resonance = 0.45f;
    p.sub.filterEnv = {0.001f, 0.12f, 0.15f, 0.05f};
    return p;
}

Patch Harp() {
    Patch p = PluckBase();
    // Pick position 0.5 subtracts the first half of the noise burst from its second half.
    p.pluck = {3.5f, 0.45f, 3000.0f, 0.5f, 0.0f, 0.0f, 0.4f};
    return p;
}

Patch SynthPluck() {
    Patch p;
    p.amp = {0.001f, 0.35f, 0.0f, 0.2f};
    p.sub.wave1 = Wave::Saw;
    p.sub.wave2 = Wave::Square;
    p.sub.mix2 = 0.5f;
    p.sub.detuneCents = 9.0f;
    p.sub.cutoffHz = 600.0f;
    p.sub.envOctaves = 3.2f;
    p.sub.resonance = 0.25f;
    // The sweep falls back to the base cutoff, so the note darkens as it fades.
    p.sub.filterEnv = {0.001f, 0.18f, 0.0f, 0.15f};
    return p;
}

Patch WarmPad() {
    Patch p;
    p.amp = {0.6f, 1.0f, 0.85f, 1.2f};
    p.vibratoCents = 6.0f;
    p.vibratoHz = 4.0f;
    p.sub.wave1 = Wave::Saw;
    p.sub.unison = 3;
    p.sub.detuneCents = 12.0f;
    p.sub.wave2 = Wave::Triangle;
    p.sub.mix2 = 0.5f;
    p.sub.semitones2 = 12.0f;
    p.sub.cutoffHz = 900.0f;
    p.sub.keyTrack = 0.3f;
    p.sub.envOctaves = 0.8f;
    // The filter takes 0.9 s to open against 0.6 s for the level, so the pad goes on brightening
    // after it reaches full volume.
    p.sub.filterEnv = {0.9f, 1.0f, 0.6f, 1.0f};
    return p;
}

Patch SuperSawPad() {
    Patch p;
    p.amp = {0.35f, 1.0f, 0.9f, 0.9f};
    p.sub.wave1 = Wave::Saw;
    p.sub.unison = 5;
    p.sub.detuneCents = 22.0f;
    p.sub.cutoffHz = 1800.0f;
    p.sub.keyTrack = 0.3f;
    p.sub.envOctaves = 0.6f;
    p.sub.filterEnv = {0.5f, 1.0f, 0.7f, 0.8f};
    return p;
}

Patch Strings() {
    Patch p;
    p.amp = {0.25f, 0.8f, 0.9f, 0.5f};
    p.vibratoCents = 12.0f;
    p.vibratoHz = 5.2f;
    p.vibratoDelay = 0.3f;
    p.sub.wave1 = Wave::Saw;
    // Four voices land at about -10, -3.3, 3.3 and 10 cents.
    p.sub.unison = 4;
    p.sub.detuneCents = 10.0f;
    p.sub.cutoffHz = 2000.0f;
    p.sub.keyTrack = 0.5f;
    p.sub.envOctaves = 0.5f;
    p.sub.filterEnv = {0.3f, 0.6f, 0.7f, 0.4f};
    return p;
}

Patch SynthBass() {
    Patch p;
    p.amp = {0.003f, 0.3f, 0.75f, 0.06f};
    p.sub.wave1 = Wave::Saw;
    p.sub.subLevel = 0.7f;
    p.sub.cutoffHz = 320.0f;
    // At note 36 tracking lowers the cutoff by 0.8 octaves, to about 184 Hz before the envelope.
    p.sub.keyTrack = 0.4f;
    p.sub.envOctaves = 2.2f;
    p.sub.resonance = 0.25f;
    p.sub.filterEnv = {0.002f, 0.16f, 0.15f, 0.08f};
    p.sub.drive = 0.2f;
    return p;
}

Patch SubBass() {
    Patch p;
    p.amp = {0.004f, 0.4f, 0.85f, 0.08f};
    p.sub.wave1 = Wave::Sine;
    p.sub.wave2 = Wave::Triangle;
    p.sub.mix2 = 0.35f;
    p.sub.cutoffHz = 600.0f;
    p.sub.envOctaves = 0.5f;
    p.sub.drive = 0.15f;
    return p;
}

Patch ReeseBass() {
    Patch p;
    p.amp = {0.01f, 0.5f, 0.9f, 0.12f};
    p.sub.wave1 = Wave::Saw;
    p.sub.unison = 2;
    // The saws sit 28 cents apart, about 0.9 beats per second at 55 Hz, while the sine below stays
    // undetuned.
    p.sub.detuneCents = 14.0f;
    p.sub.subLevel = 0.8f;
    p.sub.cutoffHz = 380.0f;
    p.sub.keyTrack = 0.2f;
    p.sub.envOctaves = 1.0f;
    p.sub.resonance = 0.2f;
    p.sub.filterEnv = {0.15f, 0.8f, 0.4f, 0.2f};
    p.sub.drive = 0.35f;
    return p;
}

Patch ChipTriangle() {
    Patch p;
    p.amp = {0.001f, 0.2f, 0.9f, 0.03f};
    p.sub.wave1 = Wave::Triangle;
    p.sub.filter = FilterMode::Off;
    return p;
}

Patch UprightBass() {
    Patch p = PluckBase();
    p.pluck = {1.6f, 0.15f, 900.0f, 0.3f, 0.0f, 110.0f, 0.12f};
    p.gain = 1.3f;
    return p;
}

Patch PickBass() {
    Patch p = PluckBase();
    // Any drive above 0 also switches on the cabinet filters.
    p.pluck = {1.8f, 0.4f, 1800.0f, 0.2f, 0.1f, 0.0f, 0.05f};
    return p;
}

Patch SlapBass() {
    Patch p = PluckBase();
    p.pluck = {1.2f, 0.7f, 4000.0f, 0.1f, 0.05f, 0.0f, 0.04f};
    return p;
}

Patch Tuba() {
    Patch p;
    p.amp = {0.03f, 0.2f, 0.8f, 0.08f};
    p.pitchDropSemis = -0.5f;
    p.pitchDropSeconds = 0.05f;
    p.sub.wave1 = Wave::Saw;
    p.sub.subLevel = 0.4f;
    p.sub.cutoffHz = 260.0f;
    // Low notes get darker: at note 36 the cutoff drops by 1.2 octaves, to about 113 Hz.
    p.sub.keyTrack = 0.6f;
    p.sub.envOctaves = 1.4f;
    p.sub.filterEnv = {0.04f, 0.2f, 0.4f, 0.1f};
    return p;
}

}  // namespace songsynth::patches
