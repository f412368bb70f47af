#pragma once
// The sounds a run plays in the key of its song: the coin and the power-up. Their clips are
// rendered on a C (the coin on C5), and the game pitches them onto a degree of the song's scale.
// The coin climbs: the first coin of a combo rings on the tonic, each further one a step up the
// scale, up to the octave, where a long combo stays; a broken combo starts again on the tonic.
// Header-only, as the synthesiser renders the clips on these notes.

#include <algorithm>
#include <cmath>

#include "game/audio/musical_key.hpp"

inline constexpr int kCoinClipMidi = 72;  // C5
// The scale degree a long combo climbs to: the octave above the tonic.
inline constexpr int kCoinTopDegree = 7;

// Semitones from a clip's C to `degree` of `key`'s scale. The tonic is taken in the octave
// nearest the C, so no key pitches a clip more than half an octave away from its own note.
inline int SemitonesInKey(const MusicalKey& key, int degree) {
    const int tonic = key.tonic > 5 ? key.tonic - 12 : key.tonic;
    return tonic + ScaleSemitones(key, degree);
}

// The same as a playback rate.
inline float PitchInKey(const MusicalKey& key, int degree) {
    return std::exp2(static_cast<float>(SemitonesInKey(key, degree)) / 12.f);
}

// The degree the coin of combo number `combo` rings on.
inline int CoinDegree(int combo) {
    return std::clamp(combo - 1, 0, kCoinTopDegree);
}
