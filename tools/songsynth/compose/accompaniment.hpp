#pragma once
// Chords, pads, bass lines and arpeggios, written from the chord timeline and the style's
// patterns, shaped by the arrangement.

#include <vector>

#include "engine/core/random.hpp"
#include "tools/songsynth/compose/melody.hpp"

namespace songsynth {

class AccompanimentWriter {
public:
    AccompanimentWriter(const SongContext& song, engine::RandomSource& rng);

    std::vector<NoteEvent> Chords();
    std::vector<NoteEvent> Pad();
    std::vector<NoteEvent> Bass();
    std::vector<NoteEvent> Arp();

private:
    // Calls fn(section, sectionIndex, bar, barInSection, level) for every bar the role plays,
    // except the song's last bar, which each part ends on in its own way.
    template <typename Fn>
    void ForEachBar(Role role, Fn fn) const;
    int BassNote(char token, const ChordSlot& slot, double beat, int previous) const;
    void WalkingBar(double barStart, float level, int& previous, std::vector<NoteEvent>& out);
    double LastBarBeat() const;

    SongContext song_;
    engine::RandomSource& rng_;
    std::string compVerse_, compChorus_, bassVerse_, bassChorus_;
};

}  // namespace songsynth
