#pragma once
// Synthesised drums and percussion. A kit is the tuning of every drum voice; each style sets
// its own (a boomy house kick, a tight funk snare, chip noise drums).

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

enum class DrumSound {
    Kick,
    Snare,
    Clap,
    ClosedHat,
    OpenHat,
    Ride,
    Crash,
    TomLow,
    TomMid,
    TomHigh,
    Shaker,
    Tambourine,
    Rim,
    Clave,
    Cowbell,
    CongaLow,
    CongaHigh,
    Bongo,
    Surdo,
    Agogo,
    Timbale,
    Brush,
    Snap,
    Count
};

inline constexpr int kDrumSoundCount = static_cast<int>(DrumSound::Count);

struct KickTuning {
    float startHz = 170.0f;
    float endHz = 50.0f;
    float pitchDecay = 0.04f;
    float decay = 0.22f;
    float click = 0.35f;
    float drive = 0.25f;
};

struct SnareTuning {
    float toneHz = 185.0f;
    float toneDecay = 0.08f;
    float noiseDecay = 0.15f;
    float noiseHz = 7000.0f;  // top of the wires' hiss
    float wires = 0.75f;      // noise against tone
};

struct HatTuning {
    float closedDecay = 0.045f;
    float openDecay = 0.32f;
    float toneHz = 9000.0f;
    float metal = 0.6f;  // metallic partials against plain noise
};

struct DrumKit {
    KickTuning kick;
    SnareTuning snare;
    HatTuning hat;
    float clapDecay = 0.16f;
    float tomHz = 110.0f;
    float crashDecay = 1.5f;
    float congaHz = 200.0f;
    bool chip = false;  // sound like an eight-bit console's noise and triangle channels
};

// Adds one hit into out[0 .. maxFrames) and returns the frames written.
int RenderDrum(DrumSound sound, const DrumKit& kit, float velocity, float* out, int maxFrames,
               engine::RandomSource& rng);

}  // namespace songsynth
