// The shape of composed songs: sections that fill the song exactly, a kick the player's coins
// can follow, and a song that ends at home.

#include "synth_test_support.hpp"
#include "tools/songsynth/compose/composer.hpp"
#include "tools/songsynth/compose/structure.hpp"
#include "tools/songsynth/compose/theory.hpp"

using namespace songsynth;

// Checks composed songs as data, before any audio is rendered. PlanSections is tried alone over
// many lengths, then Compose is run on the shipped songs and on made-up ones in every style, and
// the sections, drum hits and notes of the resulting Score are read back. Chord progressions and
// keys are parsed on their own, with pitch classes counted from C as 0.
TEST(SynthComposition, SectionsAddUpToAnyLengthForEveryStyle) {
    for (const std::string& name : StyleNames()) {
        const Style& style = *FindStyle(name);
        // A step of 7 shares no factor with 4 or 8, so the lengths leave every remainder against
        // four- and eight-bar phrases.
        for (int bars = 16; bars <= 200; bars += 7) {
            std::vector<Section> sections = PlanSections(bars, style);
            int next = 0;
            for (const Section& s : sections) {
                // Each section must start where the one before it ended, which rules out gaps and
                // overlaps; the total is compared with the song's length afterwards.
                EXPECT_EQ(s.startBar, next) << name << " " << bars;
                EXPECT_GT(s.bars, 0) << name << " " << bars;
                next += s.bars;
            }
            EXPECT_EQ(next, bars) << name;
            EXPECT_EQ(sections.back().kind, SectionKind::Outro) << name << " " << bars;
        }
    }
}

TEST(SynthComposition, KickMarksEveryBarOnTheGridAndTheSongEndsOnTheTonic) {
    for (const SongSpec& song : synth_test::Songs()) {
        Score score;
        std::string error;
        ASSERT_TRUE(Compose(song, score, error)) << error;
        std::vector<bool> kickOnBar(static_cast<size_t>(song.bars), false);
        for (const DrumHit& hit : score.drums) {
            if (hit.sound != DrumSound::Kick) continue;
            // Four sixteenths to a beat: a kick at beat 2.75 is sixteenth 11, while one at 2.8
            // gives 11.2 and fails.
            double sixteenths = hit.beat * 4.0;
            EXPECT_NEAR(sixteenths, std::round(sixteenths), 1e-9)
                << song.id << " kick at " << hit.beat;
            double inBar = std::fmod(hit.beat, song.beatsPerBar);
            // Only a kick on the first beat marks its bar. In 4/4, beat 8 marks bar index 2, and
            // beat 9 marks nothing.
            if (inBar < 1e-9) kickOnBar[static_cast<size_t>(hit.beat / song.beatsPerBar)] = true;
        }
        for (const Section& s : score.sections) {
            // The other kinds of section may leave bars without a kick; these three may not.
            if (s.kind != SectionKind::Verse && s.kind != SectionKind::Chorus &&
                s.kind != SectionKind::FinalChorus)
                continue;
            for (int b = s.startBar; b < s.startBar + s.bars; ++b) {
                EXPECT_TRUE(kickOnBar[static_cast<size_t>(b)]) << song.id << " bar " << b + 1;
            }
        }
        // The bass's last note is the tonic of the (possibly modulated) final key.
        const Track* bass = nullptr;
        for (const Track& t : score.tracks) {
            if (t.role == Role::Bass) bass = &t;
        }
        ASSERT_NE(bass, nullptr) << song.id;
        Key key = *ParseKey(song.key);
        // The shift can carry the tonic past the octave, hence the modulo: a tonic of 11 raised by
        // 2 becomes 1.
        int tonic = (key.tonic + FindStyle(song.style)->finalChorusShift) % 12;
        EXPECT_EQ(static_cast<int>(bass->notes.back().midi) % 12, tonic) << song.id;
    }
}

TEST(SynthComposition, ProgressionsParseInEveryKeyAndReportBadTokens) {
    Key dMinor = *ParseKey("D minor");
    std::string error;
    std::vector<ChordToken> chords = ParseProgression("1 4 5D7 b6:2", dMinor, &error);
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[0].chord.PitchClasses(), (std::vector<int>{2, 5, 9}));     // D F A
    // The fifth degree of D minor is A, and D7 makes it a dominant seventh, so its C# comes from
    // outside the key. Classes stay in chord order and are not sorted.
    EXPECT_EQ(chords[2].chord.PitchClasses(), (std::vector<int>{9, 1, 4, 7}));  // A C# E G
    EXPECT_EQ(chords[3].beats, 2.0);
    // One bad token empties the whole result, even though the 1 before it is valid.
    EXPECT_TRUE(ParseProgression("1 9", dMinor, &error).empty());
    EXPECT_NE(error.find("degree"), std::string::npos);
    EXPECT_EQ(ParseKey("Bb major")->tonic, 10);
    EXPECT_FALSE(ParseKey("X major").has_value());
}

TEST(SynthComposition, EveryStyleComposesInMajorAndMinorWithPlayableNotes) {
    for (const std::string& name : StyleNames()) {
        for (const char* key : {"E major", "F# minor"}) {
            for (int bars : {24, 61}) {
                SongSpec song;
                song.id = "TEST_" + name;
                song.bpm = 120.0;
                // The waltz is composed in three beats to the bar, the other styles in four.
                song.beatsPerBar = name == "waltz" ? 3 : 4;
                song.bars = bars;
                song.style = name;
                song.key = key;
                Score score;
                std::string error;
                ASSERT_TRUE(Compose(song, score, error)) << name << " " << key << ": " << error;
                ASSERT_FALSE(score.tracks.empty()) << name;
                for (const Track& t : score.tracks) {
                    for (const NoteEvent& n : t.notes) {
                        EXPECT_GE(n.midi, 24.0f) << name << " " << t.name;
                        EXPECT_LE(n.midi, 103.0f) << name << " " << t.name;
                        EXPECT_GT(n.velocity, 0.0f) << name << " " << t.name;
                        // This bounds where a note starts, not how long it rings.
                        EXPECT_LT(n.beat, score.TotalBeats()) << name << " " << t.name;
                    }
                }
            }
        }
    }
}
