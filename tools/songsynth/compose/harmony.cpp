/*
 * Turns a list of sections and three progression strings into one run of chord slots, and answers
 * which chord sounds at a beat or comes next. Each section gets its own key, then its progression
 * is parsed in that key and repeated until the section is full. Some closing bars are then cut out
 * and replaced. The lookups are binary searches, so they need at least one slot and slots in beat
 * order, which a successful build from sections in bar order gives.
 */
#include "tools/songsynth/compose/harmony.hpp"

#include <algorithm>

namespace songsynth {

const ChordSlot& Harmony::At(double beat) const {
    // The 1e-6 lets a beat that rounding left just short of a slot count as inside it: with slots
    // at 0 and 4, beat 3.9999999 gives the slot at 4.
    auto it = std::upper_bound(slots.begin(), slots.end(), beat + 1e-6,
                               [](double b, const ChordSlot& s) { return b < s.beat; });
    if (it == slots.begin()) return slots.front();
    return *(it - 1);
}

const ChordSlot& Harmony::Next(double beat) const {
    auto it = std::upper_bound(slots.begin(), slots.end(), beat + 1e-6,
                               [](double b, const ChordSlot& s) { return b < s.beat; });
    if (it == slots.end()) return slots.back();
    return *it;
}

bool BuildHarmony(const std::vector<Section>& sections, const Style& style, const Key& key,
                  int beatsPerBar, const ProgressionChoice& choice, Harmony& out,
                  std::string* error) {
    out = {};
    auto parse = [&](const std::string& text, const Key& k) {
        return ParseProgression(text, k, error);
    };
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        int shift = 0;
        if (section.kind == SectionKind::FinalChorus || section.kind == SectionKind::Outro) {
            shift = style.finalChorusShift;
        } else if (section.kind == SectionKind::Bridge) {
            shift = style.bridgeShift;
        }
        Key sectionKey = key;
        // Adding 12 keeps the remainder from going negative: tonic 0 with shift -2 gives 10. The
        // unreduced shift is stored too, because the melody adds it to its pitches as signed
        // semitones.
        sectionKey.tonic = (key.tonic + shift + 12) % 12;
        out.sections.push_back({sectionKey, shift});

        const std::string* text = &choice.chorus;
        if (section.kind == SectionKind::Verse) text = &choice.verse;
        if (section.kind == SectionKind::Bridge || section.kind == SectionKind::Build ||
            section.kind == SectionKind::PreChorus) {
            text = &choice.bridge;
        }
        std::vector<ChordToken> tokens = parse(*text, sectionKey);
        if (tokens.empty()) return false;
        // Builds and pre-choruses end on the dominant so the next chorus lands like a release.
        bool endOnDominant =
            section.kind == SectionKind::Build || section.kind == SectionKind::PreChorus;
        std::vector<ChordToken> dominant = parse("5D", sectionKey);

        const double start = static_cast<double>(section.startBar) * beatsPerBar;
        const double end = start + static_cast<double>(section.bars) * beatsPerBar;
        double beat = start;
        for (size_t i = 0; beat < end - 1e-9; ++i) {
            const ChordToken& token = tokens[i % tokens.size()];
            // The style's length must be above zero, or the loop would not advance. The last chord
            // is trimmed to fit: 6-beat chords in 16 beats last 6, 6 and 4.
            double length = token.beats > 0.0 ? token.beats : style.chordBeats;
            length = std::min(length, end - beat);
            out.slots.push_back({beat, length, token.chord, static_cast<int>(s)});
            beat += length;
        }
        if (endOnDominant && !dominant.empty()) {
            // The section's last bar becomes the dominant.
            double lastBar = end - beatsPerBar;
            while (!out.slots.empty() && out.slots.back().beat >= lastBar - 1e-9 &&
                   out.slots.back().section == static_cast<int>(s)) {
                out.slots.pop_back();
            }
            // A chord ringing into the last bar is shortened: in 16 beats of 4/4 with 8-beat
            // chords, the slot at 8 drops to 4 beats and the dominant takes 12 to 16. The section
            // test protects the section before.
            if (!out.slots.empty() && out.slots.back().section == static_cast<int>(s)) {
                out.slots.back().beats = lastBar - out.slots.back().beat;
            }
            out.slots.push_back({lastBar, static_cast<double>(beatsPerBar), dominant[0].chord,
                                 static_cast<int>(s)});
        }
    }
    if (out.slots.empty()) {
        if (error) *error = "song has no bars";
        return false;
    }
    // The song ends at home: the last bar is the tonic of the final key.
    const SectionHarmony& last = out.sections.back();
    std::vector<ChordToken> tonic = parse("1", last.key);
    double lastBar = out.slots.back().beat + out.slots.back().beats - beatsPerBar;
    while (out.slots.size() > 1 && out.slots.back().beat >= lastBar - 1e-9) out.slots.pop_back();
    // True only when a single slot is left and it starts in the last bar, as in a one-bar song.
    if (out.slots.back().beat >= lastBar - 1e-9) {
        out.slots.clear();
    } else {
        out.slots.back().beats = lastBar - out.slots.back().beat;
    }
    out.slots.push_back({std::max(0.0, lastBar), static_cast<double>(beatsPerBar), tonic[0].chord,
                         static_cast<int>(sections.size() - 1)});
    return true;
}

}  // namespace songsynth
