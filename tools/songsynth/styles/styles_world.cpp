/*
 * Defines dance styles from several traditions, each filled in over Base and returned by value.
 * Much of their character lies in how the strings line up: comp, bass and percussion often strike
 * the same uneven steps, so moving a hit in one line means checking the others. Comp, bass and
 * drum patterns run sixteen steps to a four-beat bar, except in Waltz, where twelve steps make
 * three beats. Edits to a part or a melody preset follow the assignment that creates it, because
 * that assignment replaces the whole value.
 */
#include "tools/songsynth/styles/style_common.hpp"

namespace songsynth::styles {

using namespace patches;

Style Tango() {
    Style s = Base("tango");
    s.melody = SyncopatedMelody();
    s.melody.graceNotes = true;
    s.melody.gate = 0.75f;
    s.melody.leapChance = 0.25f;
    s.verseProgressions = {"1 4 5D7 1", "1 6 2hd 5D7"};
    s.chorusProgressions = {"6 7 3 5D7", "4 1 5D7 1"};
    s.bridgeProgressions = {"4m 1 2hd 5D7", "6 6 5D7 5D7"};
    s.lead = MakePart(Bandoneon(), -16.0f, -0.1f, 0.25f);
    s.counter = MakePart(Violin(), -20.0f, 0.35f, 0.35f);
    s.chords = MakePart(Piano(), -20.0f, 0.2f, 0.25f);
    s.compRhythm = {"X---x---X---x---"};
    // In the chorus, comp, bass and the clave layer all strike 0, 3, 6, 8, 11 and 14, a 3+3+2
    // grouping in each half bar, while the verse keeps comp and bass on the four beats. Change all
    // three together.
    s.compChorusRhythm = "x--x--x-x--x--x-";
    s.pad = MakePart(Strings(), -26.0f, -0.2f, 0.35f);
    s.bass = MakePart(UprightBass(), -15.0f);
    s.bassLines = {"R---5---R---5---"};
    s.bassChorusLine = "R--5--R-R--5--R-";
    // No drum kit in a tango band: a soft bass drum keeps the beat, with rim and clave.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Rim, kBackbeat},
                {DrumSound::Shaker, kEighths}};
    s.chorusExtra = {{DrumSound::Clave, "x--x--x-x--x--x-"}};
    s.fill = {{DrumSound::Rim, "....x.......x.xx"}};
    s.kit.kick = {100.0f, 52.0f, 0.05f, 0.25f, 0.0f, 0.0f};
    s.drumMix[static_cast<size_t>(DrumSound::Kick)].levelDb = -7.0f;
    s.mix.reverb = {1.3f, 2.2f, 5000.0f, 22.0f};
    return s;
}

Style Reggae() {
    Style s = Base("reggae");
    s.melody = SyncopatedMelody();
    s.swing = 0.14;
    s.swingUnit = 0.25;
    s.verseProgressions = {"1 4 1 5", "1 4 5 4"};
    s.chorusProgressions = {"4 5 1 6", "4 1 5 1"};
    s.bridgeProgressions = {"6 5 4 5", "2m 5 1 1"};
    s.lead = MakePart(Melodica(), -16.0f, 0.0f, 0.25f, 0.3f);
    s.counter = MakePart(DrawbarOrgan(), -22.0f, -0.35f, 0.2f, 0.15f);
    s.chords = MakePart(SteelGuitar(), -21.0f, 0.35f, 0.2f, 0.15f);
    s.chords.patch.pluck.muteSeconds = 0.02f;
    s.compRhythm = {"..x...x...x...x.", "....x.......x..."};
    s.chordCentre = 66;
    s.pad = MakePart(DrawbarOrgan(), -27.0f, -0.3f, 0.2f);
    s.bass = MakePart(SubBass(), -16.0f);
    // The second line leaves steps 8 and 9 open, so the rim and snare drop on beat three has no
    // new bass note under it.
    s.bassLines = {"R-----R-5-R-....", "R--.R-5-..R-3-.."};
    // Steppers: the kick on every beat, the rim and snare dropping on three.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Rim, "........x......."},
                {DrumSound::Snare, "........x......."},
                {DrumSound::ClosedHat, "x.o.x.o.x.o.x.o."}};
    s.chorusExtra = {{DrumSound::OpenHat, "......x.......x."}, {DrumSound::Shaker, kSixteenths}};
    s.fill = {{DrumSound::Snare, "........x...x.xx"}, {DrumSound::TomLow, "..............xx"}};
    s.kit.kick = {120.0f, 48.0f, 0.04f, 0.28f, 0.1f, 0.1f};
    // Three sixteenth steps: the echo of an offbeat chord at step 2 lands at 5, between the
    // written hits.
    s.echoBeats = 0.75;
    s.mix.echo.feedback = 0.45f;
    s.mix.reverb = {0.9f, 1.8f, 5000.0f, 15.0f};
    return s;
}

Style Calypso() {
    Style s = Base("calypso");
    s.melody = SyncopatedMelody();
    s.melody.doublePick = true;
    s.verseProgressions = {"1 4 5D7 1", "1 1 4 5D7"};
    s.chorusProgressions = {"4 1 5D7 1", "1 4 1 5D7"};
    s.bridgeProgressions = {"6m 2m 5D7 1", "4 4 1 1"};
    s.lead = MakePart(SteelPan(), -15.0f, 0.0f, 0.25f);
    s.counter = MakePart(Flute(), -21.0f, -0.35f, 0.3f);
    s.chords = MakePart(SteelGuitar(), -21.0f, 0.35f, 0.2f);
    s.compMode = CompMode::Strum;
    // Both patterns strike 0, 3, 6, 8, 11 and 14, as do both bass lines; the two comp versions
    // differ only in their dots and dashes.
    s.compRhythm = {"x-.x.-x-x-.x.-x-", "x..x..x.x..x..x."};
    s.arp = MakePart(Marimba(), -24.0f, -0.2f, 0.2f);
    s.arpLine = "0-1-2-1-";
    s.bass = MakePart(PickBass(), -15.0f);
    s.bassLines = {"R..R..R.R..5..5.", "R..5..R.R..5..R."};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::CongaHigh, "..x...x...x.x.x."},
                {DrumSound::CongaLow, "x...x.....x....."},
                {DrumSound::Shaker, kSixteenths}};
    s.chorusExtra = {{DrumSound::Cowbell, kEighths}};
    s.fill = {{DrumSound::Snare, "....x.......xxxx"}, {DrumSound::Bongo, "........x.x....."}};
    s.mix.reverb = {0.9f, 1.5f, 6000.0f, 15.0f};
    return s;
}

Style Bossa() {
    Style s = Base("bossa");
    s.melody = SparseMelody();
    s.verseProgressions = {"1M7 6m7 2m7 5D7", "1M7 1M7 2m7 5D7"};
    s.chorusProgressions = {"4M7 4m6 3m7 6D7", "2m7 5D7 1M7 6D7"};
    s.bridgeProgressions = {"4M7 4M7 3m7 6D7", "2m7 2m7 5D7 5D7"};
    s.lead = MakePart(Flute(), -16.0f, 0.0f, 0.3f);
    s.counter = MakePart(Vibraphone(), -21.0f, 0.3f, 0.3f);
    s.chords = MakePart(NylonGuitar(), -19.0f, -0.25f, 0.2f);
    s.compMode = CompMode::Strum;
    // The first pattern strikes 0, 3, 6, 10 and 13, the very steps of the rim in the groove. The
    // second keeps even gaps of three, at 0, 3, 6, 9 and 12, and leaves four steps before the bar
    // repeats.
    s.compRhythm = {"x..x..x...x..x..", "x..x..x..x..x..."};
    s.pad = MakePart(Strings(), -28.0f, 0.2f, 0.4f);
    s.bass = MakePart(UprightBass(), -15.0f);
    s.bassLines = {"R-----5-R-----5-"};
    // Besides the four beats, the kick strikes the step before each one: 3, 7, 11 and 15.
    s.groove = {{DrumSound::Kick, "x..xx..xx..xx..x"},
                {DrumSound::Rim, "x..x..x...x..x.."},
                {DrumSound::Shaker, kSixteenths}};
    s.chorusExtra = {{DrumSound::ClosedHat, kEighths}};
    s.fill = {{DrumSound::Rim, "x..x..x...x.xx.x"}};
    s.kit.kick = {100.0f, 50.0f, 0.04f, 0.25f, 0.0f, 0.0f};
    s.drumMix[static_cast<size_t>(DrumSound::Kick)].levelDb = -8.0f;
    s.drumMix[static_cast<size_t>(DrumSound::Rim)].levelDb = -16.0f;
    s.mix.reverb = {1.0f, 1.7f, 5000.0f, 20.0f};
    s.mix.loudnessDb = -15.5f;
    return s;
}

Style Latin() {
    Style s = Base("latin");
    s.melody = SyncopatedMelody();
    // The first progression walks down 1, 7, 6, 5, and the closing 5D pulls back to 1.
    s.verseProgressions = {"1 7 6 5D", "1 4 5D 1"};
    s.chorusProgressions = {"4 5D 1 1", "6 7 5D 1"};
    s.bridgeProgressions = {"4m 1 5D 1", "6 6 5D 5D"};
    s.lead = MakePart(Brass(), -15.0f, 0.0f, 0.25f);
    s.counter = MakePart(Marimba(), -21.0f, 0.35f, 0.2f);
    s.chords = MakePart(Piano(), -20.0f, -0.25f, 0.15f);
    s.compRhythm = {"x.x.x.xx.x.x.xx.", "x..x..x...x.x..."};
    s.bass = MakePart(PickBass(), -15.0f);
    // The first line rests on the downbeat and enters at step 3 with the snare. The second strikes
    // 0, 3, 6, 10 and 12, the same steps as the second comp pattern and the chorus timbale.
    s.bassLines = {"...R..5.....R.5.", "R..5..R...R.5..."};
    // Dembow: the kick on every beat, the snare's lopsided answer between.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, "...x..x....x..x."},
                {DrumSound::ClosedHat, kEighths},
                {DrumSound::CongaHigh, "....x.x.....x.x."}};
    s.chorusExtra = {{DrumSound::Timbale, "x..x..x...x.x..."},
                     {DrumSound::Cowbell, "x.x.x.x.x.x.x.x."}};
    s.fill = {{DrumSound::Timbale, "........x.x.xxxx"}};
    s.mix.reverb = {0.9f, 1.6f, 6000.0f, 15.0f};
    return s;
}

Style Samba() {
    Style s = Base("samba");
    s.melody = SyncopatedMelody();
    s.verseProgressions = {"1 6D7 2m7 5D7", "1 1 2m7 5D7"};
    s.chorusProgressions = {"4 4m 1 6D7 2m7 5D7 1 1", "1 6D7 2m7 5D7"};
    s.bridgeProgressions = {"2m7 5D7 1 1", "4 4 3m7 6D7"};
    s.lead = MakePart(Flute(), -15.0f, 0.0f, 0.25f);
    s.counter = MakePart(Marimba(), -21.0f, -0.3f, 0.2f);
    s.chords = MakePart(SteelGuitar(), -21.0f, 0.35f, 0.15f);
    s.chords.patch.pluck.muteSeconds = 0.03f;
    s.compMode = CompMode::Strum;
    s.compRhythm = {"x.xx.x.x.xx.x.x.", "x.x.xx.xx.x.xx.x"};
    s.bass = MakePart(UprightBass(), -15.0f);
    s.bassLines = {"R..LR...R..LR...", "R..5R..5R..5R..5"};
    // The snare has no rests: x at 1, 5, 9 and 13, o on the other twelve steps, so its level
    // setting weighs heavily in the mix. The surdo's X falls on beats two and four.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Surdo, "....X.......X..."},
                {DrumSound::Snare, "oxoooxoooxoooxoo"},
                {DrumSound::Shaker, kSixteenths}};
    s.chorusExtra = {{DrumSound::Agogo, "x.x...x.x.x...x."}, {DrumSound::Rim, "x.xx.x.xx.x.x.x."}};
    s.fill = {{DrumSound::Snare, "xxxxxxxxxxxxXXXX"}};
    s.kit.snare = {260.0f, 0.03f, 0.07f, 9000.0f, 0.9f};
    s.drumMix[static_cast<size_t>(DrumSound::Snare)].levelDb = -13.0f;
    s.mix.reverb = {0.9f, 1.4f, 6500.0f, 12.0f};
    return s;
}

Style Waltz() {
    Style s = Base("waltz");
    s.melody = WaltzMelody();
    s.phraseBars = 16;
    s.introBars = 8;
    // Two three-beat bars per chord. A 16-bar phrase is 48 beats, or eight chords, so a four-chord
    // progression goes round twice; the 8-bar intro has room for one pass.
    s.chordBeats = 6.0;
    s.verseProgressions = {"1 5D7 5D7 1", "1 4 5D7 1"};
    s.chorusProgressions = {"4 1 5D7 1", "1 6 2 5D7"};
    s.bridgeProgressions = {"6 2 5D7 1", "4 4m 1 5D7"};
    s.lead = MakePart(Calliope(), -15.0f, 0.0f, 0.3f);
    s.counter = MakePart(Glockenspiel(), -20.0f, 0.35f, 0.3f);
    s.chords = MakePart(Piano(), -20.0f, -0.2f, 0.2f);
    // Chords on beats two and three, steps 4 and 8, answer the bass on step 0. A pattern added to
    // this style needs twelve steps to fit the bar.
    s.compRhythm = {"....x...x..."};
    s.bass = MakePart(Tuba(), -15.0f);
    s.bassLines = {"R-----------", "R-------5---"};
    // Same hits as the second verse line, with L in place of the 5 on beat three.
    s.bassChorusLine = "R-------L---";
    s.groove = {{DrumSound::Kick, "x...o...o..."}, {DrumSound::Tambourine, "....o...o..."}};
    s.chorusExtra = {{DrumSound::Shaker, "x.x.x.x.x.x."}};
    s.introGroove = {{DrumSound::Kick, "x...o...o..."}};
    s.fill = {{DrumSound::Snare, "x...x.x.xxxx"}};
    s.kit.kick = {95.0f, 50.0f, 0.05f, 0.25f, 0.0f, 0.0f};
    s.mix.reverb = {1.2f, 2.0f, 5500.0f, 20.0f};
    return s;
}

}  // namespace songsynth::styles
