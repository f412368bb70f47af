// The keys of content/songs.json and the notes the run's sounds take in them: the coin climbing
// the scale with the combo.

#include <gtest/gtest.h>

#include "game/audio/musical_key.hpp"
#include "game/audio/sounds_in_key.hpp"

namespace {

TEST(MusicalKey, ReadsTheKeysSongsAreWrittenIn) {
    struct Case {
        const char* text;
        std::optional<MusicalKey> key;
    };
    for (const Case& c :
         {Case{"C major", MusicalKey{0, false}}, Case{"D minor", MusicalKey{2, true}},
          Case{"F# minor", MusicalKey{6, true}}, Case{"Bb major", MusicalKey{10, false}},
          Case{"Cb major", MusicalKey{11, false}}, Case{"a  minor", MusicalKey{9, true}},
          Case{"H major", std::nullopt}, Case{"C", std::nullopt}, Case{"C dorian", std::nullopt},
          Case{"", std::nullopt}})
        EXPECT_EQ(ParseMusicalKey(c.text), c.key) << c.text;
}

TEST(SoundsInKey, TheCoinClimbsTheScaleWithTheComboUpToTheOctave) {
    struct Case {
        MusicalKey key;
        std::vector<int> semitones;  // for combos 1, 2, 3, ... 10
    };
    const Case cases[] = {
        // C major: the clip's own note, then up the major scale, holding at the octave.
        {{0, false}, {0, 2, 4, 5, 7, 9, 11, 12, 12, 12}},
        // A minor: the tonic taken below the clip's C, then the natural minor scale.
        {{9, true}, {-3, -1, 0, 2, 4, 5, 7, 9, 9, 9}},
        // F major lies above C, F# major half an octave below it.
        {{5, false}, {5, 7, 9, 10, 12, 14, 16, 17, 17, 17}},
        {{6, false}, {-6, -4, -2, -1, 1, 3, 5, 6, 6, 6}},
    };
    for (const Case& c : cases)
        for (int combo = 1; combo <= 10; ++combo)
            EXPECT_EQ(SemitonesInKey(c.key, CoinDegree(combo)), c.semitones[combo - 1])
                << "tonic " << c.key.tonic << (c.key.minor ? " minor" : " major") << ", combo "
                << combo;
    // A combo that broke (or was never counted) rings on the tonic.
    EXPECT_EQ(CoinDegree(0), 0);
    EXPECT_FLOAT_EQ(PitchInKey({0, false}, CoinDegree(8)), 2.f);
}

}  // namespace
