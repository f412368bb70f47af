#pragma once
// Comping chords and bass lines play the same notes over and over, so a track keeps the notes
// it has rendered and reuses them: two alternating takes of each pitch, velocity step and
// length, with the exact velocity applied as gain.

#include <map>
#include <tuple>
#include <vector>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/instruments/instrument.hpp"

namespace songsynth {

class NoteCache {
public:
    NoteCache(const Patch& patch, engine::RandomSource& rng) : patch_(patch), rng_(rng) {}

    // Adds the note, starting at frame `start` and held for `gate` frames, into `out`.
    void Play(const NoteEvent& note, int start, int gate, std::vector<float>& out);

private:
    static constexpr int kVelocitySteps = 12;
    static constexpr size_t kLongestCached = 3 * kSampleRate;
    static constexpr size_t kBudget = 6'000'000;  // cached samples per track

    struct Key {
        int pitch, velocity, gate, take;
        bool operator<(const Key& o) const {
            return std::tie(pitch, velocity, gate, take) <
                   std::tie(o.pitch, o.velocity, o.gate, o.take);
        }
    };

    const Patch& patch_;
    engine::RandomSource& rng_;
    std::map<Key, std::vector<float>> entries_;
    std::map<Key, int> takes_;
    size_t stored_ = 0;
};

}  // namespace songsynth
