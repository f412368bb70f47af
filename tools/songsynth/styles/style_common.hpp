#pragma once
// Building blocks shared by the style definitions: a base style with a balanced drum mix, and
// melody rhythm vocabularies for the common feels.

#include "tools/songsynth/instruments/patches.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth::styles {

Style Base(const char* name);

Part MakePart(const Patch& patch, float levelDb, float pan = 0.0f, float reverb = 0.15f,
              float echo = 0.0f);

// Melody vocabularies: verse cells, chorus cells and endings for one feel.
MelodyStyle StraightMelody();
MelodyStyle DrivingMelody();
MelodyStyle SyncopatedMelody();
MelodyStyle SparseMelody();
MelodyStyle SwingMelody();
MelodyStyle WaltzMelody();
MelodyStyle ChipMelody();

// Grooves every style starts from.
inline const char* kFourOnFloor = "x---x---x---x---";
inline const char* kBackbeat = "....x.......x...";
inline const char* kEighths = "x.x.x.x.x.x.x.x.";
inline const char* kSixteenths = "xoxoxoxoxoxoxoxo";
inline const char* kOffbeats = "..x...x...x...x.";

// Style definitions, grouped by family.
Style Pop();
Style Chiptune();
Style Electro();
Style House();
Style Trance();
Style Disco();
Style DrumAndBass();
Style Lofi();
Style Rock();
Style Punk();
Style SurfRock();
Style Funk();
Style Shuffle();
Style Boogie();
Style Swing();
Style March();
Style Tango();
Style Reggae();
Style Calypso();
Style Bossa();
Style Latin();
Style Samba();
Style Waltz();

}  // namespace songsynth::styles
