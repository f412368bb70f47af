/*
 * Makes three short motifs at random and spins them out into a lead line and a second voice. The
 * constructor fixes the motifs, cadence rhythm and answer shape. Lead then cuts the sections into
 * phrases of up to four bars, whose notes pass through Emit to be fitted to the chord and range
 * and turned into MIDI pitches. Counter reads the finished lead, so Lead must run first. Both
 * share the random source and lastDegree_, so a change in the order or number of draws changes the
 * notes that follow.
 */
#include "tools/songsynth/compose/melody.hpp"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/compose/rhythm.hpp"

namespace songsynth {

namespace {
// The C++ remainder takes the sign of v, so degrees below the tonic need this: Mod(-1, 7) is 6.
int Mod(int v, int m) {
    return ((v % m) + m) % m;
}

// The degree nearest to `from` whose place in the scale is one of `classes`.
int NearestOfClass(int from, std::initializer_list<int> classes) {
    int best = from;
    int bestDistance = 100;
    // Degrees are tried from low to high and only a strictly smaller distance wins, so a tie goes
    // down: from 6 with classes 1 and 4, both 4 and 8 are two away and 4 is kept.
    for (int d = from - 7; d <= from + 7; ++d) {
        for (int c : classes) {
            if (Mod(d, 7) == c && std::abs(d - from) < bestDistance) {
                best = d;
                bestDistance = std::abs(d - from);
            }
        }
    }
    return best;
}
}  // namespace

// song_ is a copy, but its style, sections and harmony are references, so these and rng must
// outlive the writer.
MelodyWriter::MelodyWriter(const SongContext& song, engine::RandomSource& rng)
    : song_(song), rng_(rng) {
    const MelodyStyle& m = song.style.melody;
    verse_ = MakeMotif(m.cells, false);
    chorus_ = MakeMotif(m.chorusCells.empty() ? m.cells : m.chorusCells, true);
    bridge_ = MakeMotif(m.cells, false);
    endings_ = m.endings;
    endingChoice_ = endings_.empty()
                        ? 0
                        : static_cast<size_t>(rng_.Range(0, static_cast<int>(endings_.size())));
    responseShape_ = rng_.Range(0, 3);
}

double MelodyWriter::StepBeats(int stepsPerBar) const {
    return static_cast<double>(song_.beatsPerBar) / std::max(1, stepsPerBar);
}

Motif MelodyWriter::MakeMotif(const std::vector<std::string>& cells, bool hook) {
    Motif motif;
    if (cells.empty()) return motif;
    const std::string& first =
        cells[static_cast<size_t>(rng_.Range(0, static_cast<int>(cells.size())))];
    // Both bars share one stepsPerBar, so a second cell of another length gives way to the first.
    std::string second = cells[static_cast<size_t>(rng_.Range(0, static_cast<int>(cells.size())))];
    // Hooks repeat their rhythm: repetition is most of what makes a tune stick.
    if ((hook && rng_.Value() < 0.5f) || second.size() != first.size()) second = first;
    motif.stepsPerBar = static_cast<int>(first.size());
    std::vector<Onset> onsets = ParseRhythm(first);
    for (Onset o : ParseRhythm(second)) {
        o.step += motif.stepsPerBar;
        onsets.push_back(o);
    }

    const MelodyStyle& m = song_.style.melody;
    int degree = 0;
    int direction = rng_.Value() < 0.5f ? 1 : -1;
    bool afterLeap = false;
    for (size_t i = 0; i < onsets.size(); ++i) {
        if (i > 0) {
            // With chances of 0.2, 0.5 and 0.2, r = 0.1 repeats the note, 0.6 steps, 0.8 leaps by
            // two to four degrees and 0.95 falls through to a plain move of two.
            float r = rng_.Value();
            const int before = degree;
            if (afterLeap) {
                degree += direction;  // a leap is answered by a step back
            } else if (hook && i == 1 && rng_.Value() < 0.7f) {
                degree += rng_.Range(2, 5);  // the leap that gives a hook its shape
                direction = -1;
            } else if (r < m.repeatChance) {
                // repeated note
            } else if (r < m.repeatChance + m.stepChance) {
                if (rng_.Value() < 0.3f) direction = -direction;
                degree += direction;
            } else if (r < m.repeatChance + m.stepChance + m.leapChance) {
                degree += direction * rng_.Range(2, 5);
                direction = -direction;
            } else {
                degree += direction * 2;
            }
            // Both leap branches have already turned direction against the leap, so the next note
            // steps back. The size is measured before the range correction below.
            afterLeap = std::abs(degree - before) >= 3;
        }
        // A soft limit, not a clamp: a leap from 4 to 8 is pulled back to 6, and direction turns
        // so the line heads inward.
        if (degree > 5) {
            degree -= 2;
            direction = -1;
        } else if (degree < -4) {
            degree += 2;
            direction = 1;
        }
        motif.notes.push_back({onsets[i].step, onsets[i].length, degree, onsets[i].accent});
    }
    return motif;
}

int MelodyWriter::Borrow(int midi, int sectionIndex, double beat) const {
    // A chord from outside the key (the major dominant of a minor key, a blues seventh) lends
    // the melody its altered note: G becomes G sharp over E major in A minor.
    const Key& key = song_.harmony.sections[static_cast<size_t>(sectionIndex)].key;
    auto inKey = [&](int pitchClass) {
        for (int d = 0; d < 7; ++d) {
            if ((key.tonic + ScaleSemitones(key, d)) % 12 == ((pitchClass % 12) + 12) % 12)
                return true;
        }
        return false;
    };
    // Over E major in A minor, G at 67 gives (67 + 1) % 12 = 8, the pitch class of G sharp, so 68
    // is returned. A note with no altered chord tone a semitone away stays as it is.
    const Chord& chord = song_.harmony.At(beat).chord;
    if (chord.HasPitchClass(midi)) return midi;
    for (int pc : chord.PitchClasses()) {
        if (inKey(pc)) continue;
        if ((midi + 1) % 12 == pc) return midi + 1;
        if ((midi + 11) % 12 == pc) return midi - 1;
    }
    return midi;
}

bool MelodyWriter::Rubs(int midi, const Chord& chord) {
    return !chord.HasPitchClass(midi) &&
           (chord.HasPitchClass(midi + 1) || chord.HasPitchClass(midi - 1));
}

// The shift is added in full, so a modulation moves the melody's register by that many semitones.
int MelodyWriter::Midi(int degree, int sectionIndex) const {
    const SectionHarmony& h = song_.harmony.sections[static_cast<size_t>(sectionIndex)];
    return song_.leadTonic + h.shift + ScaleSemitones(h.key, degree);
}

int MelodyWriter::Harmonize(int degree, int sectionIndex, double beat, bool strong) const {
    // Leaps must land on the harmony too, or they sound like wrong notes.
    if (!strong && std::abs(degree - lastDegree_) < 3) return degree;
    // Over C major in the key of C, degree 3 after degree 5 can go to 2 at a cost of 4 + 3 = 7 or
    // to 4 at 4 + 1 = 5, so 4 wins. With no chord tone within three degrees, the degree is kept.
    const Chord& chord = song_.harmony.At(beat).chord;
    int best = degree;
    int bestCost = 1000;
    for (int offset = -3; offset <= 3; ++offset) {
        int d = degree + offset;
        if (!chord.HasPitchClass(Midi(d, sectionIndex))) continue;
        // Move as little as possible, and when in doubt towards the previous note.
        int cost = 4 * std::abs(offset) + std::abs(d - lastDegree_);
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
        }
    }
    return best;
}

void MelodyWriter::Emit(int sectionIndex, double beat, double beats, int degree, float velocity,
                        bool strong, std::vector<NoteEvent>& out) {
    const MelodyStyle& m = song_.style.melody;
    int d = Harmonize(degree, sectionIndex, beat, strong || beats >= 1.5);
    // A held note a semitone from the harmony rubs rather than passes: move it onto the chord.
    if (beats >= 0.7 && Rubs(Midi(d, sectionIndex), song_.harmony.At(beat).chord)) {
        d = Harmonize(d, sectionIndex, beat, true);
    }
    while (d > m.high) d -= 7;
    while (d < m.low) d += 7;
    // Stored after the octave folding, so the next leap is judged from the degree that sounds:
    // with high at 7, degree 9 is kept as 2.
    lastDegree_ = d;
    float midi = static_cast<float>(Borrow(Midi(d, sectionIndex), sectionIndex, beat));
    double held = beats * m.gate;
    if (m.graceNotes && strong && beats >= 1.0 && rng_.Value() < 0.3f) {
        out.push_back({beat, 0.1, midi - 1.0f, velocity * 0.8f});
        beat += 0.1;
        held -= 0.1;
    }
    if (m.doublePick && beats >= 0.75) {
        // The 0.01 stops rounding from adding a stroke at the very end: one beat gives strokes at
        // 0, 0.25, 0.5 and 0.75.
        for (double b = 0.0; b < beats - 0.01; b += 0.25) {
            out.push_back({beat + b, 0.22, midi, velocity * (b == 0.0 ? 1.0f : 0.8f)});
        }
        return;
    }
    out.push_back({beat, held, midi, velocity});
}

void MelodyWriter::WritePhrase(const Motif& motif, int variant, int bar, int bars, bool close,
                               int anchor, int sectionIndex, float velocity,
                               std::vector<NoteEvent>& out) {
    if (motif.notes.empty() || bars <= 0) return;
    const int spb = motif.stepsPerBar;
    const double stepBeats = StepBeats(spb);
    const double start = static_cast<double>(bar) * song_.beatsPerBar;
    const int stepsPerBeat = std::max(1, spb / song_.beatsPerBar);

    std::vector<MotifNote> notes = motif.notes;
    // Variant 0 keeps the motif, 1 raises its last note, 2 lifts all of it and 3 splits long
    // notes, so 6 steps become 3 and 3 with the second half a degree higher. Working on a copy
    // leaves the motif intact for later phrases.
    switch (variant % 4) {
        case 1:
            if (!notes.empty()) notes.back().degree += 1;
            break;
        case 2: {
            int shift = rng_.Value() < 0.5f ? 1 : 2;
            for (MotifNote& n : notes) n.degree += shift;
            break;
        }
        case 3: {
            std::vector<MotifNote> split;
            for (const MotifNote& n : notes) {
                if (n.length >= 4) {
                    int halfLength = n.length / 2;
                    split.push_back({n.step, halfLength, n.degree, n.accent});
                    split.push_back(
                        {n.step + halfLength, n.length - halfLength, n.degree + 1, false});
                } else {
                    split.push_back(n);
                }
            }
            notes = split;
            break;
        }
        default:
            break;
    }

    // Four bars hold two of motif, its first bar again and a cadence; three hold two and a
    // cadence; two hold one and a cadence. A single bar gets the motif's first bar and no cadence.
    const int motifBars = bars >= 3 ? 2 : 1;
    int lastDegree = anchor;
    auto emitNote = [&](const MotifNote& n, double offsetBeats, int degreeShift) {
        double beat = start + offsetBeats + n.step * stepBeats;
        // Downbeats are strong, and in 4/4 the third beat too; in 3/4 beats two and three lean.
        const int beatInBar = (n.step % spb) / stepsPerBeat;
        // With 16 steps in 4/4, steps 0 and 8 of a bar are strong; with 12 steps in 3/4, only step
        // 0.
        bool strong = n.step % stepsPerBeat == 0 &&
                      (beatInBar == 0 || (song_.beatsPerBar == 4 && beatInBar == 2));
        float v = velocity + (n.accent ? 0.1f : 0.0f) + (strong ? 0.05f : 0.0f) +
                  rng_.Range(-0.04f, 0.04f);
        // This is the planned degree, before Emit fits or folds it. The cadence starts from it,
        // while lastDegree_ holds the one that sounds.
        lastDegree = anchor + n.degree + degreeShift;
        Emit(sectionIndex, beat, n.length * stepBeats, lastDegree, v, strong, out);
    };
    for (const MotifNote& n : notes) {
        if (n.step < motifBars * spb) emitNote(n, 0.0, 0);
    }
    if (bars == 4) {
        // The motif's first bar once more, nudged so the phrase moves on.
        for (const MotifNote& n : notes) {
            if (n.step < spb) emitNote(n, 2.0 * song_.beatsPerBar, close ? -1 : 1);
        }
    }
    if (bars >= 2 && !endings_.empty()) {
        // A closing phrase uses the chosen ending and an open one the next in the list, wrapping
        // round; a single ending serves both.
        std::string cell = endings_[(endingChoice_ + (close ? 0 : 1)) % endings_.size()];
        std::vector<Onset> onsets = ParseRhythm(cell);
        const double cellStep = StepBeats(static_cast<int>(cell.size()));
        const double barStart = start + static_cast<double>(bars - 1) * song_.beatsPerBar;
        int target = close ? NearestOfClass(lastDegree, {0}) : NearestOfClass(lastDegree, {1, 4});
        int from = lastDegree;
        for (size_t i = 0; i < onsets.size(); ++i) {
            // Spreads the way to the target evenly: from 4 to 7 over three onsets gives 5, 6 and
            // 7. Emit may still move the last one onto the chord.
            double share = static_cast<double>(i + 1) / static_cast<double>(onsets.size());
            int degree = from + static_cast<int>(std::lround((target - from) * share));
            bool last = i + 1 == onsets.size();
            float v = velocity + (i == 0 ? 0.05f : 0.0f) + rng_.Range(-0.03f, 0.03f);
            Emit(sectionIndex, barStart + onsets[i].step * cellStep, onsets[i].length * cellStep,
                 degree, v, last || onsets[i].step == 0, out);
        }
    }
}

void MelodyWriter::WriteSection(const Section& section, int s, std::vector<NoteEvent>& out) {
    const Motif* motif = &verse_;
    int anchor = 0;
    float velocity = 0.74f;
    int variantBase = section.index;
    switch (section.kind) {
        case SectionKind::Intro:
        case SectionKind::Build:
            return;
        case SectionKind::Verse:
            anchor = 0;
            break;
        case SectionKind::PreChorus:
            anchor = 2;
            variantBase = 2;
            velocity = 0.76f;
            break;
        case SectionKind::Chorus:
        case SectionKind::FinalChorus:
            motif = &chorus_;
            anchor = 4;
            velocity = 0.82f;
            if (section.index >= 2) variantBase = 3;
            break;
        case SectionKind::Bridge:
            motif = &bridge_;
            anchor = 3;
            velocity = 0.7f;
            break;
        case SectionKind::Outro:
            motif = &chorus_;
            anchor = 4;
            velocity = 0.72f;
            break;
    }
    int end = section.startBar + section.bars;
    if (section.kind == SectionKind::Outro) end -= 1;  // the last bar is the closing chord
    int group = 0;
    const size_t first = out.size();
    // A ten-bar section gives phrases of 4, 4 and 2 bars: the first stays open, the second closes
    // as an odd group and the third closes as the last.
    for (int bar = section.startBar; bar < end; bar += 4, ++group) {
        int bars = std::min(4, end - bar);
        if (section.kind == SectionKind::Outro && bars < 2) break;
        bool close = bar + bars >= end || group % 2 == 1;
        WritePhrase(*motif, variantBase + (group >= 2 ? 2 : 0) + (close ? 0 : 0), bar, bars, close,
                    anchor, s, velocity, out);
    }
    if (section.kind == SectionKind::FinalChorus) {
        // The last choruses double the hook an octave up: the lift a listener waits for.
        // A melody already high is doubled below instead, so it never turns shrill.
        const size_t last = out.size();
        float highest = 0.0f;
        for (size_t i = first; i < last; ++i) highest = std::max(highest, out[i].midi);
        const float shift = highest + 12.0f <= 88.0f ? 12.0f : -12.0f;
        for (size_t i = first; i < last; ++i) {
            // Copied before push_back, which may reallocate out and leave a reference dangling.
            // The fixed last keeps the twins from being doubled again.
            NoteEvent twin = out[i];
            twin.midi += shift;
            twin.velocity *= shift > 0.0f ? 0.5f : 0.6f;
            out.push_back(twin);
        }
    }
    if (section.kind == SectionKind::Outro) {
        double beat = static_cast<double>(end) * song_.beatsPerBar;
        // The degree of class 0 nearest to 2 is 0, the tonic. Since end was lowered above, the
        // note starts with the closing bar, where BuildHarmony puts the tonic chord.
        int tonic = NearestOfClass(2, {0});
        out.push_back({beat, song_.beatsPerBar * 0.85, static_cast<float>(Midi(tonic, s)), 0.7f});
    }
}

std::vector<NoteEvent> MelodyWriter::Lead() {
    std::vector<NoteEvent> out;
    for (size_t s = 0; s < song_.sections.size(); ++s) {
        WriteSection(song_.sections[s], static_cast<int>(s), out);
    }
    // Octave twins are appended after their whole section, so time order must be restored: Counter
    // takes the next element as the next note in time.
    std::sort(out.begin(), out.end(),
              [](const NoteEvent& a, const NoteEvent& b) { return a.beat < b.beat; });
    return out;
}

std::vector<NoteEvent> MelodyWriter::Counter(const std::vector<NoteEvent>& lead) {
    std::vector<NoteEvent> out;
    const int bpb = song_.beatsPerBar;
    for (size_t s = 0; s < song_.sections.size(); ++s) {
        const Section& section = song_.sections[s];
        const int si = static_cast<int>(s);
        const double start = static_cast<double>(section.startBar) * bpb;
        const double end = start + static_cast<double>(section.bars) * bpb;

        if (section.kind == SectionKind::Intro && section.bars >= 4) {
            // A glimpse of the chorus hook before the song begins.
            WritePhrase(chorus_, 0, section.startBar + section.bars - 2, 2, false, 4, si, 0.62f,
                        out);
            continue;
        }
        if (section.kind == SectionKind::Verse && section.index >= 1) {
            for (const ChordSlot& slot : song_.harmony.slots) {
                if (slot.section != si) continue;
                // The second interval is taken as the chord's third: root 9 plus 3 gives 12, which
                // wraps to pitch class 0. With fewer than two intervals a major third is assumed.
                int third = slot.chord.root +
                            (slot.chord.intervals.size() > 1 ? slot.chord.intervals[1] : 4);
                int pitch = PitchAtOrAbove(third % 12, song_.leadTonic + 7);
                out.push_back({slot.beat, slot.beats * 0.95, static_cast<float>(pitch), 0.42f});
            }
            continue;
        }
        if (section.kind != SectionKind::Chorus && section.kind != SectionKind::FinalChorus)
            continue;

        // Answers go where the lead breathes.
        std::vector<const NoteEvent*> inside;
        for (const NoteEvent& n : lead) {
            if (n.beat >= start - 1e-6 && n.beat < end - 1e-6) inside.push_back(&n);
        }
        for (size_t i = 0; i < inside.size(); ++i) {
            // The answer comes after the lead's phrase ends: in its rest, or while it holds
            // a long note. Answers only close two-bar halves, so it stays call and response.
            const double noteEnd = inside[i]->beat + inside[i]->beats;
            double gapStart = std::min(noteEnd, inside[i]->beat + 1.0);
            double gapEnd = i + 1 < inside.size() ? inside[i + 1]->beat : end;
            double barPos = std::fmod(gapStart - start, 2.0 * bpb);
            if (barPos < bpb * 0.75) continue;
            // Answers sit on half beats. A gap from 5 to 8 starts at ceil(5.05 * 2) / 2 = 5.5, and
            // (8 - 5.5 - 0.25) / 0.5 = 4.5 allows four notes. When a note and its octave twin
            // share a beat, the first of them sees no gap and is skipped, so the answer is not
            // written twice.
            double first = std::ceil((gapStart + 0.05) * 2.0) / 2.0;
            int count = std::min(4, static_cast<int>((gapEnd - first - 0.25) / 0.5));
            if (count < 2) continue;
            const Chord& chord = song_.harmony.At(first).chord;
            std::vector<int> tones;
            int pitch = song_.leadTonic - 7;
            // The highest index used is 4, when shape 1 answers with four notes, so six tones are
            // enough. The chord must have at least one pitch class, or the search would not end.
            while (static_cast<int>(tones.size()) < 6) {
                if (chord.HasPitchClass(pitch)) tones.push_back(pitch);
                ++pitch;
            }
            for (int k = 0; k < count; ++k) {
                int note;
                if (responseShape_ == 0) {
                    note = tones[static_cast<size_t>(k)];
                } else if (responseShape_ == 1) {
                    note = tones[static_cast<size_t>(count - k)];
                } else {
                    // Echoes the lead's latest notes an octave lower, oldest first: four notes
                    // take i - 3 up to i. Near the section's start, min repeats the first note
                    // instead of running below index 0. The last note slides down to a chord tone.
                    size_t back = std::min(i, static_cast<size_t>(count - 1 - k));
                    note = static_cast<int>(inside[i - back]->midi) - 12;
                    while (!chord.HasPitchClass(note) && k + 1 == count) --note;
                }
                out.push_back({first + 0.5 * k, 0.42, static_cast<float>(note),
                               0.62f + (k == 0 ? 0.06f : 0.0f)});
            }
        }
    }
    return out;
}

}  // namespace songsynth
