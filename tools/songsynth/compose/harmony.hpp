#pragma once
// The chord timeline of a song: which chord sounds at every beat, in which (possibly shifted)
// key, section by section.

#include <string>
#include <vector>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/compose/theory.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

struct ChordSlot {
    double beat = 0.0;
    double beats = 4.0;
    Chord chord;
    int section = 0;  // index into the song's sections
};

struct SectionHarmony {
    Key key;        // the section's key after any modulation
    int shift = 0;  // semitones from the song's key
};

struct Harmony {
    std::vector<ChordSlot> slots;
    std::vector<SectionHarmony> sections;

    const ChordSlot& At(double beat) const;
    // The slot after the one sounding at `beat` (the last slot at the end).
    const ChordSlot& Next(double beat) const;
};

struct ProgressionChoice {
    std::string verse, chorus, bridge;
};

// Builds the timeline; returns false with `error` set if a progression does not parse.
bool BuildHarmony(const std::vector<Section>& sections, const Style& style, const Key& key,
                  int beatsPerBar, const ProgressionChoice& choice, Harmony& out,
                  std::string* error);

}  // namespace songsynth
