/*
 * Dispatches a note to its synthesis engine and supplies the pitch and level motion that renderers
 * sample at control rate. Vibrato and pitch drop count time from the note's start, whereas tremolo
 * counts from the song's start, so overlapping notes pulse together.
 */
#include "tools/songsynth/instruments/instrument.hpp"

#include <algorithm>
#include <cmath>

namespace songsynth {

float NoteMotion::PitchRatio(int frame) const {
    float t = static_cast<float>(frame) / kSampleRateF;
    float semis = 0.0f;
    if (patch.vibratoCents > 0.0f) {
        // With the default 0.25 s delay, vibrato is at half depth at 0.425 s and full depth from
        // 0.6 s.
        float fade = std::clamp((t - patch.vibratoDelay) / 0.35f, 0.0f, 1.0f);
        semis += patch.vibratoCents * 0.01f * fade * FastSin01(patch.vibratoHz * t);
    }
    if (patch.pitchDropSemis != 0.0f) {
        // Begins at the full offset and decays to the written pitch: -2 semitones starts at a
        // ratio of about 0.89.
        semis += patch.pitchDropSemis * std::exp(-t / std::max(0.001f, patch.pitchDropSeconds));
    }
    return semis == 0.0f ? 1.0f : std::exp2(semis / 12.0f);
}

float NoteMotion::Tremolo(int frame) const {
    if (patch.tremoloDepth <= 0.0f) return 1.0f;
    float t = static_cast<float>(startFrame + frame) / kSampleRateF;
    // The gain swings between 1 - tremoloDepth and 1, so tremolo only ever lowers the level.
    return 1.0f - patch.tremoloDepth * (0.5f + 0.5f * FastSin01(patch.tremoloHz * t));
}

int RenderNote(const Patch& patch, const NoteRequest& note, float* out, int maxFrames,
               engine::RandomSource& rng) {
    if (maxFrames <= 0) return 0;
    switch (patch.engine) {
        case Engine::Subtractive:
            return RenderSubtractive(patch, note, out, maxFrames, rng);
        case Engine::Fm:
            return RenderFm(patch, note, out, maxFrames);
        case Engine::Pluck:
            return RenderPluck(patch, note, out, maxFrames, rng);
        case Engine::Organ:
            return RenderOrgan(patch, note, out, maxFrames, rng);
    }
    return 0;
}

}  // namespace songsynth
