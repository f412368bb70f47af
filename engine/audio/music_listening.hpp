#pragma once
// What a beat tracker and an onset detector hear in music: the beats where a listener would tap
// (with the tempo they add up to), the onsets of notes and hits, and how strongly each moment
// starts something new. Used to make levels of a player's own songs and, by the balance report,
// to check that the coins of a level lie where its music is heard.

#include <cstddef>
#include <vector>

namespace engine {

struct HeardMusic {
    double bpm = 0.0;
    // The tracker's own confidence in its tempo: about 0 for music without a beat.
    float confidence = 0.f;
    std::vector<double> beats;   // seconds, ascending
    std::vector<double> onsets;  // seconds, ascending
    // The onset detector's strength, one value every `hopSeconds` from the start.
    double hopSeconds = 0.0;
    std::vector<float> onsetStrength;
};

// Listens to `frames` mono samples at `rate`.
HeardMusic ListenToMusic(const float* mono, size_t frames, int rate);

// The onsets alone.
std::vector<double> FindOnsets(const float* mono, size_t frames, int rate);

}  // namespace engine
