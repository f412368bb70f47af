#pragma once
// Renders one note of a patch into a mono track buffer.

#include <cstddef>

#include "tools/songsynth/instruments/patch.hpp"

namespace songsynth {

struct NoteRequest {
    float midi = 60.0f;
    float velocity = 0.8f;  // 0..1
    int gateFrames = 0;     // how long the key is held
    long startFrame = 0;    // position in the song, so tremolo and LFOs stay in step
};

// Adds the note into out[0 .. maxFrames) and returns how many frames it wrote (gate plus the
// release tail, never more than maxFrames).
int RenderNote(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
               engine::RandomSource& rng);

// Per-engine renderers; RenderNote picks one.
int RenderSubtractive(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                      engine::RandomSource& rng);
int RenderFm(const Patch& patch, const NoteRequest& note, float* out, int maxFrames);
int RenderPluck(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                engine::RandomSource& rng);
int RenderOrgan(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
                engine::RandomSource& rng);

// Shared per-note pitch and level motion (vibrato, scoop, tremolo), evaluated at control rate.
struct NoteMotion {
    const Patch& patch;
    long startFrame;
    float PitchRatio(int frame) const;
    float Tremolo(int frame) const;
};

inline constexpr int kControlInterval = 16;

}  // namespace songsynth
