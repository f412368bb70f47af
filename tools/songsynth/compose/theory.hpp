#pragma once
// Keys, scales and chords. Progressions are written as scale degrees of the song's key, so a
// style's progressions fit whichever key a song is in:
//   "1 5 6 4"      diatonic triads, one per chord slot of the style
//   "2m7 5D7 1M7"  m = minor, M = major, D = dominant (major triad), 7 = seventh: diatonic
//                  (D7 dominant, M7 major seventh, m7 minor seventh), hd = half-diminished,
//                  dim, 6, m6, 9 (diatonic seventh plus ninth), s4, s2, P (power chord)
//   "b7 b6"        a lowered root (a major chord unless told otherwise)
//   "1:2 4:2"      an explicit length in beats

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/musical_key.hpp"

namespace songsynth {

// A key and its scale degrees are the game's (ScaleSemitones comes with it).
using Key = MusicalKey;

inline std::optional<Key> ParseKey(std::string_view text) {
    return ParseMusicalKey(text);
}

struct Chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // semitones above the root, ascending, starting with 0

    bool HasPitchClass(int pitchClass) const;
    std::vector<int> PitchClasses() const;
};

struct ChordToken {
    Chord chord;
    double beats = 0.0;  // 0 = the style's default
};

// Parses a progression; an unknown token is reported in `error` and yields nothing.
std::vector<ChordToken> ParseProgression(std::string_view text, const Key& key, std::string* error);

Chord Transposed(const Chord& chord, int semitones);

// Chooses the inversion of `chord` nearest to the previous voicing (smooth voice leading),
// kept around `centre`. At most maxNotes notes, dropping the fifth first.
std::vector<int> VoiceChord(const Chord& chord, int centre, const std::vector<int>& previous,
                            int maxNotes);

// The chord's root in [low, low + 11].
int BassPitch(const Chord& chord, int low);

// Lowest MIDI note >= low with the given pitch class.
int PitchAtOrAbove(int pitchClass, int low);

}  // namespace songsynth
