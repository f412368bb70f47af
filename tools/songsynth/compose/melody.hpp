#pragma once
// Writes the lead melody and the counter-melody of a song from three motifs (verse, chorus,
// bridge). Each section is built from four-bar phrases: the motif, its first bar again, and a
// cadence bar; phrases alternate between an open ending (a question) and one that comes home
// to the tonic (the answer). Later choruses vary the hook rather than copy it.

#include <vector>

#include "engine/core/random.hpp"
#include "tools/songsynth/compose/harmony.hpp"
#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

struct MotifNote {
    int step = 0;    // from the start of the motif's first bar
    int length = 1;  // steps
    int degree = 0;  // scale degree relative to the phrase's anchor
    bool accent = false;
};

struct Motif {
    int stepsPerBar = 16;
    std::vector<MotifNote> notes;
};

struct SongContext {
    const Style& style;
    const std::vector<Section>& sections;
    const Harmony& harmony;
    int beatsPerBar = 4;
    double bpm = 120.0;
    int leadTonic = 72;  // MIDI note of the tonic the lead's degrees count from
};

class MelodyWriter {
public:
    MelodyWriter(const SongContext& song, engine::RandomSource& rng);

    std::vector<NoteEvent> Lead();
    // Answers the lead in its rests during choruses, teases the hook in the intro and adds
    // guide tones to the second verse.
    std::vector<NoteEvent> Counter(const std::vector<NoteEvent>& lead);

    const Motif& ChorusMotif() const { return chorus_; }

private:
    Motif MakeMotif(const std::vector<std::string>& cells, bool hook);
    void WriteSection(const Section& section, int sectionIndex, std::vector<NoteEvent>& out);
    void WritePhrase(const Motif& motif, int variant, int bar, int bars, bool close, int anchor,
                     int sectionIndex, float velocity, std::vector<NoteEvent>& out);
    void Emit(int sectionIndex, double beat, double beats, int degree, float velocity, bool strong,
              std::vector<NoteEvent>& out);
    int Harmonize(int degree, int sectionIndex, double beat, bool strong) const;
    int Midi(int degree, int sectionIndex) const;
    static bool Rubs(int midi, const Chord& chord);
    int Borrow(int midi, int sectionIndex, double beat) const;
    double StepBeats(int stepsPerBar) const;

    SongContext song_;
    engine::RandomSource& rng_;
    Motif verse_, chorus_, bridge_;
    std::vector<std::string> endings_;
    size_t endingChoice_ = 0;
    int responseShape_ = 0;
    int lastDegree_ = 0;  // the previous note written, which leaps are measured from
};

}  // namespace songsynth
