/*
 * Defines the guitar, blues, jazz and brass-band styles as plain data: each function starts from
 * Base or from another style here, overwrites fields and returns the result by value. Punk copies
 * Rock and Boogie copies Shuffle, so an edit to either parent also changes the fields its child
 * leaves alone. Rhythm strings hold sixteen steps, four to a beat, so steps 0, 4, 8 and 12 are the
 * beats. Assigning a MakePart result or a melody preset replaces the whole value, so tweaks to its
 * members must come afterwards.
 */
#include "tools/songsynth/styles/style_common.hpp"

namespace songsynth::styles {

using namespace patches;

namespace {
// Twelve chords, to match the phraseBars of 12 that Shuffle sets. The two versions differ in the
// last chord alone: 5D7 here leads back to the 1D7 at the top, while kQuickChange stays on 1D7.
const char* kTwelveBar = "1D7 4D7 1D7 1D7 4D7 4D7 1D7 1D7 5D7 4D7 1D7 5D7";
const char* kQuickChange = "1D7 4D7 1D7 1D7 4D7 4D7 1D7 1D7 5D7 4D7 1D7 1D7";
}  // namespace

Style Rock() {
    Style s = Base("rock");
    s.melody = DrivingMelody();
    s.verseProgressions = {"1 6 3 7", "1 7 6 7"};
    s.chorusProgressions = {"6 7 1 1", "6 7 3 1", "3 7 6 6"};
    s.bridgeProgressions = {"4 4 6 7", "6 6 7 7"};
    s.lead = MakePart(SawLead(), -16.0f, 0.0f, 0.2f, 0.1f);
    s.lead.patch.vibratoCents = 25.0f;
    s.counter = MakePart(ComboOrgan(), -23.0f, -0.3f, 0.2f);
    s.chords = MakePart(PowerGuitar(), -18.0f, 0.35f, 0.1f);
    s.powerChords = true;
    s.chordCentre = 52;
    s.compRhythm = {"x.x.x.x.x.x.x.x."};
    s.compChorusRhythm = "x-x-x-x-x-x-x-x-";
    s.bass = MakePart(PickBass(), -15.0f);
    s.bassLines = {"R.R.R.R.R.R.R.R."};
    s.bassChorusLine = "R-R-R-R-R-R-5-r-";
    s.groove = {{DrumSound::Kick, "x---x---x-x-x---"},
                {DrumSound::Snare, "....X.......X..."},
                {DrumSound::ClosedHat, kEighths}};
    s.chorusExtra = {{DrumSound::Ride, kEighths}};
    // The four voices interlock without sharing a step: snare at 4, mid tom at 8 and 9, low tom at
    // 10 and 11, snare at 12 and 13, high tom at 14 and 15.
    s.fill = {{DrumSound::Snare, "....X.......xx.."},
              {DrumSound::TomHigh, "..............xx"},
              {DrumSound::TomMid, "........xx......"},
              {DrumSound::TomLow, "..........xx...."}};
    s.kit.snare = {190.0f, 0.09f, 0.17f, 8000.0f, 0.8f};
    s.kit.kick = {150.0f, 55.0f, 0.035f, 0.28f, 0.5f, 0.3f};
    s.mix.reverb = {0.9f, 1.6f, 6000.0f, 15.0f};
    s.mix.drive = 0.3f;
    return s;
}

Style Punk() {
    // Melody, counter, power chords, chord centre, bass part, kit and reverb carry over from Rock
    // unchanged. The name must be replaced, or both styles would claim the same key in the style
    // table.
    Style s = Rock();
    s.name = "punk";
    s.verseProgressions = {"1 6 3 7", "1 4 6 5"};
    s.chorusProgressions = {"6 3 7 1", "4 5 1 1"};
    s.bridgeProgressions = {"4 4 5 5", "6 7 6 7"};
    // Replaces the whole part, so Rock's 25-cent vibrato does not carry over.
    s.lead = MakePart(SquareLead(), -16.0f, 0.0f, 0.15f);
    s.compRhythm = {"x-x-x-x-x-x-x-x-"};
    // Rock has filled this field and bassChorusLine, so both need assigning again or Rock's chorus
    // patterns would stay in the copy.
    s.compChorusRhythm = "";
    s.bassLines = {"R-R-R-R-R-R-R-R-"};
    s.bassChorusLine = "";
    // Kick on the beats and snare on every offbeat: the skate-punk polka beat.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, "..x...x...x...x."},
                {DrumSound::ClosedHat, kEighths}};
    s.chorusExtra = {{DrumSound::Crash, "x.......x......."}};
    s.fill = {{DrumSound::Snare, "..x...x.xxxxxxxx"}};
    s.mix.drive = 0.4f;
    return s;
}

Style SurfRock() {
    Style s = Base("surf-rock");
    s.melody = DrivingMelody();
    s.melody.doublePick = true;
    s.verseProgressions = {"1 4 1 5", "1 6 4 5"};
    s.chorusProgressions = {"4 4 1 1", "4 5 1 6"};
    s.bridgeProgressions = {"b7 4 1 5", "6 6 5 5"};
    s.lead = MakePart(SurfGuitar(), -15.0f, 0.0f, 0.45f);
    s.counter = MakePart(ComboOrgan(), -22.0f, -0.35f, 0.3f);
    s.chords = MakePart(SteelGuitar(), -21.0f, 0.35f, 0.3f);
    s.compMode = CompMode::Strum;
    s.compRhythm = {"x-x-x-x-x-x-x-x-", "x-.xx-.xx-.xx-.x"};
    s.bass = MakePart(PickBass(), -15.0f);
    s.bassLines = {"R.R.5.5.R.R.5.5.", "R-R-5-R-R-R-5-R-"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::TomLow, "o.o.o.o.o.o.o.o."}};
    s.chorusExtra = {{DrumSound::Ride, kEighths}};
    // No snare here, and the tom goes from every second step to every step at 8, doubling its rate
    // into the end of the bar.
    s.introGroove = {{DrumSound::Kick, kFourOnFloor}, {DrumSound::TomLow, "x.x.x.x.xxxxxxxx"}};
    s.fill = {{DrumSound::Snare, "....x...xxxx...."}, {DrumSound::TomLow, "............xxxx"}};
    s.kit.tomHz = 95.0f;
    s.mix.reverb = {0.75f, 2.2f, 8500.0f, 6.0f};
    s.mix.reverbReturnDb = -3.0f;
    return s;
}

Style Funk() {
    Style s = Base("funk");
    s.melody = SyncopatedMelody();
    s.melody.gate = 0.7f;
    s.swing = 0.12;
    s.swingUnit = 0.25;
    s.verseProgressions = {"1m7 4D7", "1m7 1m7 4D7 4D7", "1m7 4m7"};
    s.chorusProgressions = {"6M7 7D7 1m7 1m7", "4m7 7D7 1m7 1m7"};
    s.bridgeProgressions = {"4m7 5m7 6M7 7D7", "6M7 6M7 5m7 5m7"};
    s.lead = MakePart(Brass(), -16.0f, 0.0f, 0.2f);
    s.counter = MakePart(SynthPluck(), -22.0f, 0.35f, 0.2f, 0.15f);
    s.chords = MakePart(Clav(), -21.0f, -0.3f, 0.1f);
    s.pad = MakePart(EPiano(), -24.0f, 0.2f, 0.25f);
    s.pad.mix.chorus = 0.4f;
    s.bass = MakePart(SlapBass(), -15.0f);
    s.compRhythm = {"x.xx.x.xx.x.x.xx", "..x.xx.x..x.xx.x"};
    s.bassLines = {"R..rR.5.R..7r.R.", "R.rR..r.R.5.7.r."};
    // The snare's o strokes at 7, 9 and 15 fill in around its x backbeats at 4 and 12.
    s.groove = {{DrumSound::Kick, "x..xx..xx.x.x..."},
                {DrumSound::Snare, "....x..o.o..x..o"},
                {DrumSound::ClosedHat, kSixteenths}};
    s.chorusExtra = {{DrumSound::OpenHat, "......x.......x."}, {DrumSound::Tambourine, kOffbeats}};
    s.fill = {{DrumSound::Snare, "....x..o.xoxxoxx"}};
    s.kit.snare = {210.0f, 0.06f, 0.12f, 9000.0f, 0.75f};
    s.kit.kick = {140.0f, 55.0f, 0.03f, 0.25f, 0.4f, 0.2f};
    s.mix.reverb = {0.7f, 1.2f, 6000.0f, 10.0f};
    return s;
}

Style Shuffle() {
    Style s = Base("shuffle");
    s.melody = SwingMelody();
    // A third gives the triplet proportion: half a beat plus a third of half a beat is two thirds
    // of a beat.
    s.swing = 1.0 / 3.0;
    s.phraseBars = 12;
    s.halfSections = false;
    s.verseProgressions = {kTwelveBar};
    s.chorusProgressions = {kQuickChange, kTwelveBar};
    s.bridgeProgressions = {"4D7 4D7 1D7 1D7"};
    s.lead = MakePart(Harmonica(), -16.0f, 0.0f, 0.2f);
    s.counter = MakePart(Piano(), -22.0f, 0.3f, 0.2f);
    s.chords = MakePart(DrawbarOrgan(), -22.0f, -0.3f, 0.2f);
    s.chords.mix.chorus = 0.4f;
    s.compRhythm = {"..x-..x-..x-..x-", "....x-......x-.."};
    s.bass = MakePart(PickBass(), -15.0f);
    // Eight notes, one per half beat: up through R, 3, 5, 6, 7 and back through 6, 5, 3, so the
    // repeat lands on R.
    s.bassLines = {"R-3-5-6-7-6-5-3-"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::ClosedHat, kEighths}};
    s.chorusExtra = {{DrumSound::Ride, kEighths}};
    s.fill = {{DrumSound::Snare, "....x.......x.xx"}, {DrumSound::TomLow, "..............xx"}};
    s.mix.reverb = {0.8f, 1.4f, 5500.0f, 12.0f};
    return s;
}

Style Boogie() {
    Style s = Shuffle();
    s.name = "boogie";
    s.verseProgressions = {kTwelveBar};
    s.chorusProgressions = {kTwelveBar, kQuickChange};
    s.lead = MakePart(Brass(), -16.0f, 0.1f, 0.2f);
    // A band-pass around 900 Hz cuts level both below and above that band. The patch gain of 1.5
    // goes with this filter, so retune them together.
    s.lead.patch.sub.filter = FilterMode::BandPass;
    s.lead.patch.sub.cutoffHz = 900.0f;
    s.lead.patch.sub.resonance = 0.3f;
    s.lead.patch.gain = 1.5f;
    s.counter = MakePart(Glockenspiel(), -24.0f, -0.3f, 0.2f);
    s.chords = MakePart(Piano(), -20.0f, 0.25f, 0.15f);
    s.compRhythm = {"x..x..x.x..x..x.", "..x...x...x...x."};
    // The pianist's left hand plays the boogie line.
    s.bass = MakePart(Piano(), -16.0f, -0.15f, 0.1f);
    s.bass.patch.fm.index = 1.6f;
    s.bassLow = 36;
    s.bassLines = {"R-3-5-6-7-6-5-3-", "R-r-3-r-5-r-6-r-"};
    // Shuffle's ride and hat trade places: the ride now runs through the groove and the closed hat
    // is kept for the chorus, on the backbeat only.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::Ride, kEighths}};
    s.chorusExtra = {{DrumSound::ClosedHat, "....x.......x..."}};
    return s;
}

Style Swing() {
    Style s = Base("swing");
    s.melody = SwingMelody();
    s.swing = 1.0 / 3.0;
    s.verseProgressions = {"1M7 6m7 2m7 5D7", "1M7 1D7 4M7 4m6"};
    // The shorter progression is the last four chords of the longer one, so both end on the same
    // 2m7 5D7 turn back to 1M7.
    s.chorusProgressions = {"1M7 1D7 4M7 4m6 3m7 6D7 2m7 5D7", "3m7 6D7 2m7 5D7"};
    // Each root falls a fifth to the next, 3 to 6 to 2 to 5, and the final 5D7 resolves to 1.
    s.bridgeProgressions = {"3D7 3D7 6D7 6D7 2D7 2D7 5D7 5D7"};
    s.lead = MakePart(MutedTrumpet(), -16.0f, 0.05f, 0.25f);
    s.counter = MakePart(Brass(), -21.0f, -0.3f, 0.25f);
    s.chords = MakePart(Piano(), -21.0f, 0.3f, 0.2f);
    s.compRhythm = {"x-----x.........", "...x-.....x-....", "x.....x.....x..."};
    s.bass = MakePart(UprightBass(), -15.0f);
    s.walkingBass = true;
    s.groove = {{DrumSound::Ride, "x---x-x-x---x-x-"},
                {DrumSound::ClosedHat, kBackbeat},
                {DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, "......o.......o."}};
    s.chorusExtra = {{DrumSound::Brush, "x.x.x.x.x.x.x.x."}};
    s.fill = {{DrumSound::Snare, "..x..x..x.xx.xxX"}};
    s.kit.kick = {110.0f, 55.0f, 0.02f, 0.22f, 0.0f, 0.0f};
    s.kit.snare = {230.0f, 0.05f, 0.12f, 6000.0f, 0.7f};
    // Scoped enum values need the cast to serve as an index. This sets the level outright rather
    // than adding to Base's.
    s.drumMix[static_cast<size_t>(DrumSound::Kick)].levelDb = -9.0f;
    s.drumMix[static_cast<size_t>(DrumSound::Ride)].levelDb = -15.0f;
    s.mix.reverb = {1.0f, 1.6f, 5000.0f, 18.0f};
    return s;
}

Style March() {
    Style s = Base("march");
    s.verseProgressions = {"1 4 1 5D7", "1 5D7 5D7 1"};
    s.chorusProgressions = {"1 1 4 4 1 5D7 1 1", "4 1 5D7 1"};
    s.bridgeProgressions = {"1 4 5D7 1"};
    // A march's trio moves to the key of the subdominant.
    s.bridgeShift = 5;
    s.lead = MakePart(Brass(), -15.0f, 0.0f, 0.25f);
    s.counter = MakePart(Glockenspiel(), -21.0f, 0.35f, 0.3f);
    s.chords = MakePart(BrassStab(), -21.0f, -0.3f, 0.2f);
    s.compRhythm = {"..x-..x-..x-..x-"};
    s.bass = MakePart(Tuba(), -15.0f, 0.0f, 0.1f);
    // Bass on beats one and three, against chords on the offbeats at 2, 6, 10 and 14: the march's
    // oom-pah.
    s.bassLines = {"R-------L-------", "R-------5-------"};
    s.groove = {{DrumSound::Kick, kFourOnFloor}, {DrumSound::Snare, "X.xx.xx.X.xx.xx."}};
    s.chorusExtra = {{DrumSound::Crash, "....x.......x..."}};
    // Repeats the groove's two lines exactly; change both if intro and groove are to stay alike.
    s.introGroove = {{DrumSound::Kick, kFourOnFloor}, {DrumSound::Snare, "X.xx.xx.X.xx.xx."}};
    s.fill = {{DrumSound::Snare, "xxxxxxxxXxXxXxXX"}};
    s.kit.kick = {90.0f, 50.0f, 0.06f, 0.3f, 0.05f, 0.1f};
    s.kit.snare = {230.0f, 0.05f, 0.14f, 9000.0f, 0.85f};
    s.kit.crashDecay = 0.8f;
    s.drumMix[static_cast<size_t>(DrumSound::Crash)].levelDb = -19.0f;
    s.mix.reverb = {1.2f, 2.0f, 5500.0f, 20.0f};
    return s;
}

}  // namespace songsynth::styles
