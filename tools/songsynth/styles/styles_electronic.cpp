/*
 * Defines the pop, chip, club and lo-fi styles, each starting from Base and returned by value with
 * its own differences filled in. A field left unset keeps Base's value: Trance, for instance,
 * assigns no chords part or comp rhythm. Comp, bass and drum strings share one sixteen-step bar
 * grid, so kick, bass and chords can be fitted against each other by step position. Electro,
 * House, Trance and DrumAndBass set the dance flag; the first three also set sidechain amounts on
 * some of their parts.
 */
#include "tools/songsynth/styles/style_common.hpp"

namespace songsynth::styles {

using namespace patches;

Style Pop() {
    Style s = Base("pop");
    s.verseProgressions = {"1 5 6 4", "6 4 1 5", "1 6 4 5"};
    s.chorusProgressions = {"4 5 3m 6", "1 5 6 4", "4 1 5 6"};
    s.bridgeProgressions = {"6 4 1 5", "2m7 5 3m7 6", "4 5 6 6"};
    s.lead = MakePart(SquareLead(), -16.0f, 0.0f, 0.2f, 0.12f);
    s.counter = MakePart(Glockenspiel(), -22.0f, 0.35f, 0.3f, 0.1f);
    s.chords = MakePart(EPiano(), -21.0f, -0.1f, 0.2f);
    s.chords.mix.chorus = 0.4f;
    s.pad = MakePart(WarmPad(), -26.0f, 0.0f, 0.3f);
    s.pad.mix.chorus = 0.5f;
    s.bass = MakePart(SynthBass(), -16.0f);
    s.arp = MakePart(SynthPluck(), -25.0f, -0.3f, 0.2f, 0.2f);
    s.compRhythm = {"x-x-x-x-x-x-x-x-", "x--x--x-x--x--x-", "x---x---x-x-x---"};
    s.bassLines = {"R-R-R-R-R-R-5-R-", "R--R--R-R--R--r-"};
    s.bassChorusLine = "R-R-r-R-R-R-r-R-";
    s.arpLine = "0-2-1-3-2-4-3-2-";
    // Snare and clap share kBackbeat, so they strike together at steps 4 and 12.
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::Clap, kBackbeat},
                {DrumSound::ClosedHat, kEighths}};
    s.chorusExtra = {{DrumSound::Tambourine, kOffbeats}, {DrumSound::OpenHat, "......x.......x."}};
    s.finalChorusShift = 1;
    s.mix.reverb = {1.0f, 1.8f, 6500.0f, 20.0f};
    return s;
}

Style Chiptune() {
    Style s = Base("chiptune");
    s.melody = ChipMelody();
    s.verseProgressions = {"1 6 4 5", "1 5 6 4", "1 4 6 5"};
    s.chorusProgressions = {"4 5 1 6", "6 4 1 5", "1 5 4 5"};
    s.bridgeProgressions = {"6 5 4 5", "2m 5 1 6", "4 4 5 5"};
    // The ChipPulse argument helps set the voices apart: 0.25 for the lead, 0.125 for the counter,
    // and 0.5 for both chords and arp.
    s.lead = MakePart(ChipPulse(0.25f), -16.0f, 0.0f, 0.08f, 0.15f);
    s.counter = MakePart(ChipPulse(0.125f), -21.0f, -0.35f, 0.08f);
    s.chords = MakePart(ChipPulse(0.5f), -26.0f, 0.3f, 0.05f);
    s.bass = MakePart(ChipTriangle(), -15.0f);
    s.arp = MakePart(ChipPulse(0.5f), -25.0f, 0.25f, 0.05f);
    s.arpLine = "0120";
    // Eighth-beat steps run twice as fast as the sixteenth grid. The four-digit line then lasts
    // 0.5 beat and cycles eight times in a four-beat bar.
    s.arpStepBeats = 0.125;
    s.chordCentre = 66;
    s.compRhythm = {"..x...x...x...x.", "x.x...x.x.x...x."};
    s.bassLines = {"R-r-R-r-R-r-R-r-", "R-R-r-R-5-R-r-R-"};
    s.kit.chip = true;
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::ClosedHat, kEighths}};
    s.chorusExtra = {{DrumSound::OpenHat, kOffbeats}};
    s.fill = {{DrumSound::Snare, "....x...x.xxxxxx"}};
    s.finalChorusShift = 2;
    s.leadOctave = 5;
    // Zero keeps notes on the exact grid, in contrast to Lofi's 9.0.
    s.humanizeMs = 0.0f;
    s.echoBeats = 0.5;
    s.mix.reverb = {0.5f, 0.8f, 7000.0f, 10.0f};
    s.mix.reverbReturnDb = -8.0f;
    return s;
}

Style Electro() {
    Style s = Base("electro");
    s.verseProgressions = {"1 6 3 7", "1 7 6 7", "1 1 6 7"};
    s.chorusProgressions = {"6 7 1 1", "6 3 7 1", "4 6 7 7"};
    s.bridgeProgressions = {"4 4 6 7", "6 6 7 7"};
    s.lead = MakePart(SawLead(), -16.0f, 0.0f, 0.18f, 0.2f);
    s.counter = MakePart(SquareLead(), -22.0f, 0.3f, 0.2f, 0.15f);
    s.chords = MakePart(SynthPluck(), -22.0f, -0.2f, 0.2f, 0.1f);
    s.chords.mix.sidechain = 0.3f;
    s.pad = MakePart(SuperSawPad(), -26.0f, 0.0f, 0.3f);
    // The pad takes twice the sidechain amount of chords and bass, 0.6 against 0.3, since a
    // sustained sound leaves no gaps of its own for the kick.
    s.pad.mix.sidechain = 0.6f;
    s.pad.mix.chorus = 0.3f;
    s.bass = MakePart(SynthBass(), -16.0f);
    s.bass.mix.sidechain = 0.3f;
    s.arp = MakePart(SynthPluck(), -25.0f, 0.3f, 0.2f, 0.25f);
    s.arpLine = "0213";
    // In the first pattern, gaps of 3, 3, 4, 3 and 3 steps add up to 16, so it crosses the beat
    // yet starts afresh on each downbeat.
    s.compRhythm = {"x..x..x...x..x..", "x.x..x..x.x..x.."};
    s.bassLines = {"R.Rr.RR.R.Rr.RR.", "RR.RRr.RRR.RR5.r"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Clap, kBackbeat},
                {DrumSound::ClosedHat, kSixteenths}};
    s.chorusExtra = {{DrumSound::OpenHat, kOffbeats}, {DrumSound::Cowbell, "..x..x....x..x.."}};
    s.fill = {{DrumSound::Clap, "....x...x.x.xxxx"}};
    s.kit.kick = {190.0f, 48.0f, 0.05f, 0.28f, 0.4f, 0.35f};
    s.dance = true;
    s.mix.reverb = {1.1f, 2.0f, 6000.0f, 25.0f};
    return s;
}

Style House() {
    Style s = Base("house");
    s.verseProgressions = {"1m7 4m7", "1m7 6M7 4m7 5m7"};
    s.chorusProgressions = {"6M7 7 1m7 1m7", "4m7 5m7 1m7 1m7"};
    s.bridgeProgressions = {"6 7 1 1", "4m7 4m7 5m7 5m7"};
    s.lead = MakePart(SynthPluck(), -17.0f, 0.0f, 0.25f, 0.25f);
    s.counter = MakePart(Bell(), -22.0f, -0.3f, 0.3f, 0.2f);
    s.chords = MakePart(Piano(), -19.0f, 0.1f, 0.2f);
    s.chords.mix.sidechain = 0.35f;
    s.pad = MakePart(WarmPad(), -25.0f, 0.0f, 0.35f);
    s.pad.mix.sidechain = 0.65f;
    s.pad.mix.chorus = 0.5f;
    s.bass = MakePart(SynthBass(), -16.0f);
    s.bass.mix.sidechain = 0.4f;
    s.compRhythm = {"x..x..x...x..x..", "x-.x.-x-..x-x..."};
    // Bass notes at 2, 6, 10 and 14 answer the kick at 0, 4, 8 and 12 without sharing a step. The
    // second line changes only the last note, to r.
    s.bassLines = {"..R-..R-..R-..R-", "..R-..R-..R-..r-"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Clap, kBackbeat},
                {DrumSound::ClosedHat, kSixteenths},
                {DrumSound::OpenHat, kOffbeats}};
    s.chorusExtra = {{DrumSound::Shaker, "oxoxoxoxoxoxoxox"}};
    // The snare enters at step 8 on every second step and fills every step from 12, doubling its
    // rate over the last beat.
    s.fill = {{DrumSound::Clap, "....x.......x.xx"}, {DrumSound::Snare, "........x.x.xxxx"}};
    s.kit.kick = {160.0f, 50.0f, 0.045f, 0.3f, 0.3f, 0.3f};
    s.dance = true;
    s.mix.reverb = {1.0f, 1.7f, 6000.0f, 20.0f};
    return s;
}

Style Trance() {
    Style s = Base("trance");
    s.verseProgressions = {"1 6 3 7", "1 6 4 5D"};
    s.chorusProgressions = {"6 7 1 1", "6 3 7 1", "4 6 7 5D"};
    s.bridgeProgressions = {"6 6 7 7", "4 4 6 7"};
    s.lead = MakePart(SuperSawLead(), -15.0f, 0.0f, 0.3f, 0.2f);
    s.lead.mix.chorus = 0.3f;
    s.counter = MakePart(Bell(), -22.0f, 0.3f, 0.35f, 0.2f);
    s.pad = MakePart(SuperSawPad(), -24.0f, 0.0f, 0.35f);
    s.pad.mix.sidechain = 0.6f;
    s.pad.mix.chorus = 0.4f;
    s.bass = MakePart(SynthBass(), -16.0f);
    s.bass.mix.sidechain = 0.3f;
    s.arp = MakePart(SynthPluck(), -23.0f, -0.25f, 0.25f, 0.3f);
    s.arpLine = "0-1-2-1-3-1-2-1-";
    // Three notes follow each kick, and the rest in each group falls exactly on it, so bass and
    // kick do not strike together.
    s.bassLines = {".RRR.RRR.RRR.RRR"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Clap, kBackbeat},
                {DrumSound::OpenHat, kOffbeats}};
    // The closed hat waits for the chorus here, where Electro and House run it through their
    // groove.
    s.chorusExtra = {{DrumSound::ClosedHat, kSixteenths}, {DrumSound::Ride, kEighths}};
    s.fill = {{DrumSound::Snare, "x.x.x.x.xxxxxxxx"}};
    s.kit.kick = {180.0f, 46.0f, 0.04f, 0.28f, 0.4f, 0.35f};
    s.dance = true;
    // 0.75 beat is three sixteenth steps, so the echo of a note on the downbeat lands at step 3,
    // between the eighths.
    s.echoBeats = 0.75;
    s.mix.reverb = {1.4f, 3.0f, 6500.0f, 30.0f};
    s.mix.reverbReturnDb = -3.0f;
    return s;
}

Style Disco() {
    Style s = Base("disco");
    s.verseProgressions = {"1m7 4m7", "1m7 4m7 1m7 5m7"};
    s.chorusProgressions = {"6M7 7 1m7 1m7", "4m7 5m7 1m7 1m7"};
    // The roots of the first bridge climb by fourths: 4, 7, 3, 6.
    s.bridgeProgressions = {"4m7 7 3M7 6M7", "6M7 6M7 5D7 5D7"};
    s.lead = MakePart(Strings(), -16.0f, 0.0f, 0.3f);
    // Applies to the lead alone: the pad below starts from its own Strings() call and keeps that
    // patch's attack.
    s.lead.patch.amp.attack = 0.04f;
    s.counter = MakePart(BrassStab(), -20.0f, 0.3f, 0.2f);
    s.chords = MakePart(MutedGuitar(), -22.0f, -0.35f, 0.1f);
    s.compMode = CompMode::Strum;
    s.pad = MakePart(Strings(), -25.0f, 0.2f, 0.35f);
    s.pad.mix.chorus = 0.5f;
    s.bass = MakePart(PickBass(), -15.0f);
    s.compRhythm = {"x.xx.x.xx.x.xx.x"};
    s.bassLines = {"R-r-R-r-R-r-R-r-", "R-r-R-r-5-r-R-r-"};
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::ClosedHat, kSixteenths},
                {DrumSound::OpenHat, kOffbeats}};
    s.chorusExtra = {{DrumSound::Tambourine, "o.x.o.x.o.x.o.x."}, {DrumSound::Clap, kBackbeat}};
    // The toms descend in turn, high at 8 and 9, mid at 10 and 11, low from 12 to 15, with the
    // snare's second hit landing on the low tom's first.
    s.fill = {{DrumSound::Snare, "....x.......x..."},
              {DrumSound::TomHigh, "........xx......"},
              {DrumSound::TomMid, "..........xx...."},
              {DrumSound::TomLow, "............xxxx"}};
    s.mix.reverb = {1.1f, 1.9f, 6000.0f, 20.0f};
    return s;
}

Style DrumAndBass() {
    Style s = Base("drum-and-bass");
    s.verseProgressions = {"1m7 6M7", "1m7 4m7 6M7 5m7"};
    s.chorusProgressions = {"6M7 7 1m7 1m7", "4m7 6M7 7 1m7"};
    s.bridgeProgressions = {"6 6 7 7", "4m7 4m7 6M7 7"};
    s.melody = SparseMelody();
    s.lead = MakePart(SoftLead(), -16.0f, 0.0f, 0.3f, 0.3f);
    s.counter = MakePart(EPiano(), -22.0f, 0.3f, 0.3f, 0.2f);
    s.chords = MakePart(EPiano(), -23.0f, -0.2f, 0.3f);
    s.chords.mix.chorus = 0.4f;
    s.pad = MakePart(WarmPad(), -24.0f, 0.0f, 0.4f);
    s.pad.mix.chorus = 0.5f;
    s.bass = MakePart(ReeseBass(), -15.0f);
    s.compRhythm = {"x-------x-------", "x-----x---------"};
    s.bassLines = {"R-------R-----r-", "R---------R-R---"};
    // Kick x strokes at 0 and 10, with an o at 8, keep the second half off balance while the
    // snare's x strokes hold the backbeat at 4 and 12.
    s.groove = {{DrumSound::Kick, "x.......o.x....."},
                {DrumSound::Snare, "....x..o....x..o"},
                {DrumSound::ClosedHat, "x.xxx.x.x.xxx.x."}};
    s.chorusExtra = {{DrumSound::Ride, kEighths}, {DrumSound::Shaker, kSixteenths}};
    s.fill = {{DrumSound::Snare, "....x..o.xx.xxxx"}};
    // The intro evens the kick out to steps 0 and 8, leaves out the snare and thins the hat to
    // plain eighths.
    s.introGroove = {{DrumSound::Kick, "x.......x......."}, {DrumSound::ClosedHat, kEighths}};
    s.kit.kick = {170.0f, 52.0f, 0.035f, 0.3f, 0.45f, 0.3f};
    s.kit.snare = {200.0f, 0.07f, 0.14f, 8000.0f, 0.8f};
    s.dance = true;
    s.mix.reverb = {1.3f, 2.6f, 6000.0f, 25.0f};
    return s;
}

Style Lofi() {
    Style s = Base("lofi");
    s.verseProgressions = {"2m7 5D7 1M7 6m7", "4M7 3m7 2m7 5D7"};
    s.chorusProgressions = {"4M7 3m7 2m7 1M7", "1M7 6m7 2m7 5D7"};
    s.bridgeProgressions = {"6m7 2m7 5D7 1M7", "4M7 4m6 3m7 6D7"};
    s.melody = SparseMelody();
    s.swing = 0.22;
    s.lead = MakePart(Vibraphone(), -17.0f, 0.1f, 0.3f, 0.15f);
    s.counter = MakePart(Flute(), -22.0f, -0.3f, 0.35f);
    s.chords = MakePart(EPiano(), -18.0f, -0.1f, 0.25f);
    s.chords.mix.chorus = 0.35f;
    s.bass = MakePart(SubBass(), -16.0f);
    s.compRhythm = {"x-------..x-----", "x-----x-------..", "x---------x-----"};
    s.bassLines = {"R-----.R--5-----", "R-------R-.5----"};
    // The hat's o strokes at 7 and 15 come right before beats three and one.
    s.groove = {{DrumSound::Kick, "x.....x.x......."},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::ClosedHat, "x.x.x.xox.x.x.xo"}};
    s.chorusExtra = {{DrumSound::Shaker, kEighths}};
    s.fill = {{DrumSound::Snare, "....x.......x.o."}};
    s.kit.kick = {120.0f, 50.0f, 0.03f, 0.28f, 0.1f, 0.15f};
    s.kit.snare = {180.0f, 0.06f, 0.12f, 5000.0f, 0.65f};
    // The hat tone sits below the 9000 Hz master low-pass set further down; raised well above it,
    // the hat would mostly be filtered away.
    s.kit.hat.toneHz = 7000.0f;
    s.humanizeMs = 9.0f;
    s.crackle = true;
    s.mix.masterLowPassHz = 9000.0f;
    s.mix.airDb = 0.0f;
    s.mix.reverb = {0.8f, 1.5f, 4000.0f, 15.0f};
    s.mix.loudnessDb = -15.5f;
    return s;
}

}  // namespace songsynth::styles
