/*
 * Writes the four backing parts as lists of notes timed in beats. The constructor settles the
 * comping and bass patterns for the whole song; each part then walks the bars through ForEachBar,
 * which supplies a level from PartLevel, and looks up the chord sounding at each beat. Chords, Pad
 * and Bass add their own ending on the last chord slot, because ForEachBar stops before the last
 * bar. Chords and Bass draw from the shared random source, so the order in which they are called
 * affects the result. The song needs at least one section and one chord slot.
 */
#include "tools/songsynth/compose/accompaniment.hpp"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/compose/arrangement.hpp"
#include "tools/songsynth/compose/rhythm.hpp"

namespace songsynth {

namespace {
template <typename T>
const T& Pick(const std::vector<T>& options, engine::RandomSource& rng, const T& fallback) {
    // An empty list returns the fallback without a random draw. The index below is not checked, so
    // Range must exclude its upper bound.
    if (options.empty()) return fallback;
    return options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())))];
}

// Root, fifth and octave with no third, so one shape serves major and minor chords.
std::vector<int> PowerChord(const Chord& chord, int centre) {
    int root = PitchAtOrAbove(chord.root, centre - 10);
    return {root, root + 7, root + 12};
}

// Outro counts as a chorus here, so it takes the chorus comping and bass patterns.
bool IsChorus(SectionKind kind) {
    return kind == SectionKind::Chorus || kind == SectionKind::FinalChorus ||
           kind == SectionKind::Outro;
}
}  // namespace

AccompanimentWriter::AccompanimentWriter(const SongContext& song, engine::RandomSource& rng)
    : song_(song), rng_(rng) {
    const Style& st = song.style;
    // Fallback of one stroke held for the bar, at four steps per beat: 4 beats give "x" and 15
    // dashes.
    const std::string wholeBar =
        "x" + std::string(static_cast<size_t>(4 * song.beatsPerBar - 1), '-');
    compVerse_ = Pick(st.compRhythm, rng_, wholeBar);
    // Without a chorus pattern the verse's pick is reused, and no second draw is made.
    compChorus_ = st.compChorusRhythm.empty() ? compVerse_ : st.compChorusRhythm;
    const std::string rootBar =
        "R" + std::string(static_cast<size_t>(4 * song.beatsPerBar - 1), '-');
    bassVerse_ = Pick(st.bassLines, rng_, rootBar);
    bassChorus_ = st.bassChorusLine.empty() ? bassVerse_ : st.bassChorusLine;
}

// First beat of the last bar: a last section of 4 bars starting at bar 28, with 4 beats per bar,
// gives (28 + 4 - 1) * 4 = 124.
double AccompanimentWriter::LastBarBeat() const {
    const Section& last = song_.sections.back();
    return static_cast<double>(last.startBar + last.bars - 1) * song_.beatsPerBar;
}

template <typename Fn>
void AccompanimentWriter::ForEachBar(Role role, Fn fn) const {
    const double lastBar = LastBarBeat();
    for (size_t s = 0; s < song_.sections.size(); ++s) {
        const Section& section = song_.sections[s];
        for (int b = 0; b < section.bars; ++b) {
            const double barStart = static_cast<double>(section.startBar + b) * song_.beatsPerBar;
            // Returning, rather than breaking, ends the section loop as well.
            if (barStart >= lastBar - 1e-9) return;
            float level = PartLevel(role, song_.style, section, b);
            if (level > 0.0f) fn(section, static_cast<int>(s), barStart, b, level);
        }
    }
}

std::vector<NoteEvent> AccompanimentWriter::Chords() {
    std::vector<NoteEvent> out;
    const Style& st = song_.style;
    // Carries each voicing into the next VoiceChord call, across bar lines too, so it relies on
    // ForEachBar going through the bars in order.
    std::vector<int> previous;
    // The 14 ms between neighbouring notes of a strum, in beats: 0.028 at 120 bpm.
    const double strum = 0.014 * song_.bpm / 60.0;
    int stroke = 0;
    ForEachBar(Role::Chords, [&](const Section& section, int, double barStart, int, float level) {
        const std::string& cell = IsChorus(section.kind) ? compChorus_ : compVerse_;
        // The pattern's length sets its grid: 16 characters over 4 beats make steps of 0.25 beat.
        const double stepBeats =
            static_cast<double>(song_.beatsPerBar) / static_cast<double>(cell.size());
        // A bridge that keeps its chords plays them on the downbeat only: room for the lead.
        std::vector<Onset> onsets = ParseRhythm(cell);
        if (section.kind == SectionKind::Bridge && st.dance) {
            onsets = {{0, static_cast<int>(cell.size()), false}};
        }
        for (const Onset& o : onsets) {
            double beat = barStart + o.step * stepBeats;
            const ChordSlot& slot = song_.harmony.At(beat);
            std::vector<int> voicing =
                st.powerChords ? PowerChord(slot.chord, st.chordCentre)
                               : VoiceChord(slot.chord, st.chordCentre, previous, st.chordNotes);
            previous = voicing;
            // A stroke is cut where its chord ends, then shortened to 92%. Four steps of 0.25 beat
            // with only 0.5 beat of the chord left give 0.5 * 0.92 = 0.46.
            double length = std::min(o.length * stepBeats, slot.beat + slot.beats - beat) * 0.92;
            float velocity = level * (o.accent ? 1.0f : 0.86f) + rng_.Range(-0.03f, 0.03f);
            // The counter is not reset per bar, so down and up strokes keep alternating across bar
            // lines.
            bool down = st.compMode == CompMode::Strum && (stroke++ % 2 == 0);
            for (size_t i = 0; i < voicing.size(); ++i) {
                double offset = 0.0;
                if (st.compMode == CompMode::Strum) {
                    size_t order = down ? i : voicing.size() - 1 - i;
                    offset = strum * static_cast<double>(order);
                }
                // Taking the offset off the length makes strummed notes stop together; the floor
                // of 0.05 beat keeps a very short stroke from ending up with a zero or negative
                // length.
                out.push_back({beat + offset, std::max(0.05, length - offset),
                               static_cast<float>(voicing[i]),
                               velocity * (down || st.compMode != CompMode::Strum ? 1.0f : 0.8f)});
            }
        }
    });
    const ChordSlot& last = song_.harmony.slots.back();
    for (int pitch : VoiceChord(last.chord, st.chordCentre, previous, st.chordNotes)) {
        out.push_back({last.beat, last.beats * 0.9, static_cast<float>(pitch), 0.8f});
    }
    return out;
}

std::vector<NoteEvent> AccompanimentWriter::Pad() {
    std::vector<NoteEvent> out;
    std::vector<int> previous;
    const int centre = song_.style.chordCentre + 3;
    ForEachBar(Role::Pad, [&](const Section&, int, double barStart, int, float level) {
        // One note per chord tone for as long as the chord lasts inside this bar.
        double barEnd = barStart + song_.beatsPerBar;
        double beat = barStart;
        // Each pass jumps to the chord's end or the bar line, whichever comes first. The tolerance
        // stops a rounding remainder from becoming one more tiny chord.
        while (beat < barEnd - 1e-6) {
            const ChordSlot& slot = song_.harmony.At(beat);
            double end = std::min(barEnd, slot.beat + slot.beats);
            std::vector<int> voicing = VoiceChord(slot.chord, centre, previous, 4);
            previous = voicing;
            for (int pitch : voicing) {
                out.push_back({beat, end - beat, static_cast<float>(pitch), 0.7f * level});
            }
            beat = end;
        }
    });
    // Ties repeated chords across bar lines so the pad swells instead of re-attacking.
    std::sort(out.begin(), out.end(), [](const NoteEvent& a, const NoteEvent& b) {
        // Sorting by pitch first puts a note right before its continuation, so the merge need only
        // look at the last merged note.
        return a.midi != b.midi ? a.midi < b.midi : a.beat < b.beat;
    });
    std::vector<NoteEvent> merged;
    for (const NoteEvent& n : out) {
        if (!merged.empty() && merged.back().midi == n.midi &&
            std::fabs(merged.back().beat + merged.back().beats - n.beat) < 1e-6) {
            // The first note's velocity is kept: 4 beats at beat 0 and 4 more at beat 4 become one
            // note of 8 beats.
            merged.back().beats += n.beats;
        } else {
            merged.push_back(n);
        }
    }
    // Added after the merge, so the closing chord is struck afresh even if its pitches are already
    // sounding.
    const ChordSlot& last = song_.harmony.slots.back();
    for (int pitch : VoiceChord(last.chord, centre, previous, 4)) {
        merged.push_back({last.beat, last.beats * 0.85, static_cast<float>(pitch), 0.6f});
    }
    std::sort(merged.begin(), merged.end(),
              [](const NoteEvent& a, const NoteEvent& b) { return a.beat < b.beat; });
    return merged;
}

// Turns one pattern letter into a pitch relative to the chord's root; unlisted letters play the
// root. Thirds and sevenths follow the chord's own intervals, with 4 and 10 semitones as defaults,
// while '5' and '6' are fixed at 7 and 9.
int AccompanimentWriter::BassNote(char token, const ChordSlot& slot, double beat,
                                  int previous) const {
    const Chord& chord = slot.chord;
    const int root = BassPitch(chord, song_.style.bassLow);
    auto interval = [&](size_t i, int fallback) {
        return i < chord.intervals.size() ? chord.intervals[i] : fallback;
    };
    switch (token) {
        case 'R':
            return root;
        case 'r':
            return root + 12;
        case '3':
            return root + interval(1, 4);
        case '5':
            return root + 7;
        case '6':
            return root + 9;
        case '7':
            return root + (chord.intervals.size() > 3 ? chord.intervals[3] : 10);
        case 'L':
            // The fifth below the root. Both sides subtract 5, so the test asks whether the root
            // is at least bassLow; a lower root uses the fifth above.
            return root - 5 >= song_.style.bassLow - 5 ? root - 5 : root + 7;
        case 'A': {
            // A semitone from the next chord's root, on the side the line comes from: for a target
            // of 36, a previous note of 40 gives 37 and one of 33 gives 35.
            const ChordSlot& next = song_.harmony.Next(beat);
            int target = BassPitch(next.chord, song_.style.bassLow);
            return target + (previous > target ? 1 : -1);
        }
        default:
            return root;
    }
}

// Plays one note per beat and leaves the last pitch in previous for the next bar. With root 36,
// next root 41 and a chord of 4 beats starting on the bar line, the notes are 36, 43, 45 and 42.
void AccompanimentWriter::WalkingBar(double barStart, float level, int& previous,
                                     std::vector<NoteEvent>& out) {
    for (int beatIndex = 0; beatIndex < song_.beatsPerBar; ++beatIndex) {
        double beat = barStart + beatIndex;
        const ChordSlot& slot = song_.harmony.At(beat);
        const int root = BassPitch(slot.chord, song_.style.bassLow);
        double intoSlot = beat - slot.beat;
        bool lastBeatOfSlot = intoSlot + 1.0 >= slot.beats - 1e-6;
        int pitch;
        // Tested before the approach note, so a chord of one beat still gets its root.
        if (intoSlot < 1e-6) {
            pitch = root;
        } else if (lastBeatOfSlot) {
            const ChordSlot& next = song_.harmony.Next(beat);
            int target = BassPitch(next.chord, song_.style.bassLow);
            pitch = target + (previous >= target ? 1 : -1);
        } else {
            // Chord tones and passing notes climbing away from the root.
            static constexpr int kSteps[] = {4, 7, 9, 12, 9, 7};
            // A 4 in the table means the chord's third, so a minor chord gets its own interval.
            int third = slot.chord.intervals.size() > 1 ? slot.chord.intervals[1] : 4;
            int step = kSteps[static_cast<int>(intoSlot) % 6];
            if (step == 4) step = third;
            pitch = root + step;
        }
        previous = pitch;
        float v = level * (beatIndex % 2 == 0 ? 0.9f : 0.78f) + rng_.Range(-0.04f, 0.04f);
        out.push_back({beat, 0.9, static_cast<float>(pitch), v});
    }
}

std::vector<NoteEvent> AccompanimentWriter::Bass() {
    std::vector<NoteEvent> out;
    const Style& st = song_.style;
    int previous = st.bassLow + 7;
    ForEachBar(Role::Bass, [&](const Section& section, int, double barStart, int, float level) {
        if (st.walkingBass) {
            WalkingBar(barStart, level, previous, out);
            return;
        }
        const std::string& line = IsChorus(section.kind) ? bassChorus_ : bassVerse_;
        const double stepBeats =
            static_cast<double>(song_.beatsPerBar) / static_cast<double>(line.size());
        // A bridge bass keeps to roots on the chord changes: the song breathes.
        bool sparse = section.kind == SectionKind::Bridge;
        for (int i = 0; i < static_cast<int>(line.size()); ++i) {
            char token = line[static_cast<size_t>(i)];
            if (token == '-' || token == '.') continue;
            int length = 1;
            // Dashes lengthen the note, and the outer loop then skips them. In "R---5---" over 4
            // beats, each note covers 4 steps of 0.5 beat and sounds for 2 * 0.9 = 1.8 beats.
            while (i + length < static_cast<int>(line.size()) &&
                   line[static_cast<size_t>(i + length)] == '-')
                ++length;
            double beat = barStart + i * stepBeats;
            const ChordSlot& slot = song_.harmony.At(beat);
            if (sparse) {
                // Keeps only pattern notes that fall on the chord's start, or on the bar line if
                // the chord began earlier. A change where the pattern has no note gets none.
                if (std::fabs(beat - std::max(slot.beat, barStart)) > 1e-6) continue;
                double len = std::min(slot.beat + slot.beats, barStart + song_.beatsPerBar) - beat;
                out.push_back({beat, len * 0.95,
                               static_cast<float>(BassNote('R', slot, beat, previous)),
                               level * 0.85f});
                continue;
            }
            int pitch = BassNote(token, slot, beat, previous);
            previous = pitch;
            bool onBeat = std::fmod(i * stepBeats, 1.0) < 1e-6;
            float v = level * (onBeat ? 0.92f : 0.78f) + rng_.Range(-0.04f, 0.04f);
            out.push_back({beat, length * stepBeats * 0.9, static_cast<float>(pitch), v});
        }
    });
    const ChordSlot& last = song_.harmony.slots.back();
    out.push_back(
        {last.beat, last.beats * 0.8, static_cast<float>(BassPitch(last.chord, st.bassLow)), 0.9f});
    return out;
}

std::vector<NoteEvent> AccompanimentWriter::Arp() {
    std::vector<NoteEvent> out;
    const Style& st = song_.style;
    if (st.arpLine.empty()) return out;
    const double stepBeats = st.arpStepBeats;
    const int stepsPerBar = static_cast<int>(std::lround(song_.beatsPerBar / stepBeats));
    ForEachBar(Role::Arp, [&](const Section&, int, double barStart, int, float level) {
        for (int i = 0; i < stepsPerBar; ++i) {
            // The pattern restarts with each bar: 8 characters play twice in 16 steps, and a line
            // longer than the bar is cut off.
            char token = st.arpLine[static_cast<size_t>(i) % st.arpLine.size()];
            if (token < '0' || token > '9') continue;
            double beat = barStart + i * stepBeats;
            const ChordSlot& slot = song_.harmony.At(beat);
            std::vector<int> tones;
            // Ten tones, one for each digit, keep the lookup below in range. The chord must have
            // at least one tone, or this loop would not end.
            for (int pitch = st.chordCentre; tones.size() < 10; ++pitch) {
                if (slot.chord.HasPitchClass(pitch)) tones.push_back(pitch);
            }
            int length = 1;
            while (length < 4 &&
                   st.arpLine[(static_cast<size_t>(i + length)) % st.arpLine.size()] == '-')
                ++length;
            int pitch = tones[static_cast<size_t>(token - '0')];
            float accent = (i % 4 == 0) ? 1.0f : 0.82f;
            out.push_back({beat, stepBeats * length * 0.8, static_cast<float>(pitch),
                           level * 0.75f * accent});
        }
    });
    return out;
}

}  // namespace songsynth
