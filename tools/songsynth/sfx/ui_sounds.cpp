#include "tools/songsynth/instruments/patches.hpp"
#include "tools/songsynth/sfx/effects.hpp"
#include "tools/songsynth/sfx/sound_effects.hpp"

namespace songsynth::sfx {

StereoBuffer Click(uint64_t seed) {
    // A soft, round "tock": a sine dropping fast in pitch over a tiny tick.
    SfxCanvas c(0.09, seed);
    c.Glide(Wave::Sine, 0.0, 0.07, 1900.0f, 650.0f, 1.0f, 0.014f);
    c.NoiseSweep(0.0, 0.012, 5000.0f, 3000.0f, 0.25f, 0.1f);
    return c.Finish(-7.0f, 0.05f);
}

StereoBuffer CalibrationClick(uint64_t seed) {
    // A bright, dry tick and the silence up to the next beat. The player taps on its onset, so
    // it starts at once and carries no room to blur where it begins.
    SfxCanvas c(kCalibrationBeatSeconds, seed);
    c.Glide(Wave::Sine, 0.0, 0.035, 2400.0f, 1700.0f, 1.0f, 0.009f);
    c.NoiseSweep(0.0, 0.006, 8000.0f, 5000.0f, 0.35f, 0.05f);
    return c.Finish(-6.0f, 0.0f);
}

StereoBuffer Back(uint64_t seed) {
    // Two falling wooden notes: the opposite of moving forward.
    SfxCanvas c(0.32, seed);
    Patch mallet = patches::Marimba();
    c.Note(mallet, 79.0f, 0.0, 0.08, 0.8f, -0.1f);
    c.Note(mallet, 74.0f, 0.075, 0.12, 0.75f, 0.1f);
    return c.Finish(-7.0f, 0.1f);
}

StereoBuffer CantPurchase(uint64_t seed) {
    // A dull, buzzy double "bonk" a tritone down: clearly a no, never harsh.
    SfxCanvas c(0.4, seed);
    Patch buzz = patches::SquareLead();
    buzz.vibratoCents = 0.0f;
    buzz.sub.cutoffHz = 700.0f;
    buzz.sub.envOctaves = 0.8f;
    buzz.amp = {0.003f, 0.08f, 0.6f, 0.05f};
    c.Note(buzz, 57.0f, 0.0, 0.11, 0.85f);
    c.Note(buzz, 51.0f, 0.14, 0.16, 0.85f);
    return c.Finish(-6.0f, 0.06f);
}

StereoBuffer ZoomIn(uint64_t seed) {
    SfxCanvas c(0.38, seed);
    c.NoiseSweep(0.0, 0.36, 450.0f, 4500.0f, 1.0f, 0.7f, -0.3f, 0.3f, 0.55f);
    c.Glide(Wave::Sine, 0.0, 0.34, 300.0f, 900.0f, 0.18f, 0.2f);
    return c.Finish(-6.0f, 0.12f);
}

StereoBuffer ZoomOut(uint64_t seed) {
    SfxCanvas c(0.38, seed);
    c.NoiseSweep(0.0, 0.36, 4500.0f, 450.0f, 1.0f, 0.3f, 0.3f, -0.3f, 0.55f);
    c.Glide(Wave::Sine, 0.0, 0.34, 900.0f, 300.0f, 0.18f, 0.2f);
    return c.Finish(-6.0f, 0.12f);
}

StereoBuffer Transition(uint64_t seed) {
    // A wide whoosh that crosses the stereo field as the curtain passes.
    SfxCanvas c(1.0, seed);
    c.NoiseSweep(0.0, 0.55, 280.0f, 3200.0f, 1.0f, 0.85f, -0.8f, 0.1f, 0.45f);
    c.NoiseSweep(0.45, 0.5, 3200.0f, 500.0f, 0.8f, 0.1f, 0.1f, 0.8f, 0.45f);
    c.Glide(Wave::Sine, 0.0, 0.95, 70.0f, 110.0f, 0.3f, 0.6f);
    return c.Finish(-5.0f, 0.2f);
}

StereoBuffer Countdown(uint64_t seed) {
    // "3, 2, 1" on one pitch, then a brighter major chord for "go" when the run starts.
    SfxCanvas c(kCountdownBeepSeconds[3] + 0.7, seed);
    Patch beep = patches::SoftLead();
    beep.vibratoCents = 0.0f;
    beep.amp = {0.004f, 0.12f, 0.6f, 0.08f};
    for (int i = 0; i < 3; ++i) {
        c.Note(beep, 81.0f, kCountdownBeepSeconds[i], 0.16, 0.85f);
        c.Note(patches::Glockenspiel(), 93.0f, kCountdownBeepSeconds[i], 0.1, 0.35f);
    }
    Patch go = beep;
    go.amp = {0.004f, 0.25f, 0.7f, 0.25f};
    for (float midi : {81.0f, 85.0f, 88.0f, 93.0f})
        c.Note(go, midi, kCountdownBeepSeconds[3], 0.4, 0.8f);
    c.Note(patches::Bell(), 93.0f, kCountdownBeepSeconds[3], 0.3, 0.5f);
    return c.Finish(-4.0f, 0.12f);
}

StereoBuffer PanelShow(uint64_t seed) {
    SfxCanvas c(0.8, seed);
    c.NoiseSweep(0.0, 0.3, 600.0f, 5000.0f, 0.8f, 0.9f, -0.2f, 0.2f);
    Patch vibes = patches::Vibraphone();
    c.Note(vibes, 84.0f, 0.24, 0.4, 0.7f, -0.15f);
    c.Note(vibes, 88.0f, 0.30, 0.4, 0.6f, 0.15f);
    return c.Finish(-6.0f, 0.25f);
}

}  // namespace songsynth::sfx
