/*
 * Supplies the starting points from which a musical style is put together: a base style with a
 * drum balance, groove and fill, a helper that fills in an instrument part, and a set of melody
 * rhythms. Everything is returned by value, so a style can change its own copy freely. The melody
 * functions set just what differs, and the remaining fields keep the defaults of MelodyStyle.
 */
#include "tools/songsynth/styles/style_common.hpp"

namespace songsynth::styles {

Style Base(const char* name) {
    Style s;
    s.name = name;
    // Writes by enum value, so the order of the calls below does not matter. The toms are spread
    // from 0.35 through 0 to -0.35, low to high.
    auto set = [&](DrumSound d, float db, float pan, float reverb) {
        s.drumMix[static_cast<size_t>(d)] = {db, pan, reverb};
    };
    set(DrumSound::Kick, -4.0f, 0.0f, 0.02f);
    set(DrumSound::Snare, -8.0f, 0.05f, 0.16f);
    set(DrumSound::Clap, -9.0f, -0.05f, 0.2f);
    set(DrumSound::ClosedHat, -13.0f, 0.25f, 0.04f);
    set(DrumSound::OpenHat, -15.0f, 0.25f, 0.08f);
    set(DrumSound::Ride, -16.0f, -0.3f, 0.08f);
    set(DrumSound::Crash, -15.0f, -0.25f, 0.15f);
    set(DrumSound::TomLow, -9.0f, 0.35f, 0.12f);
    set(DrumSound::TomMid, -10.0f, 0.0f, 0.12f);
    set(DrumSound::TomHigh, -10.0f, -0.35f, 0.12f);
    set(DrumSound::Shaker, -16.0f, 0.4f, 0.05f);
    set(DrumSound::Tambourine, -16.0f, -0.4f, 0.08f);
    set(DrumSound::Rim, -14.0f, -0.1f, 0.1f);
    set(DrumSound::Clave, -16.0f, 0.3f, 0.1f);
    set(DrumSound::Cowbell, -18.0f, 0.3f, 0.08f);
    set(DrumSound::CongaLow, -12.0f, -0.3f, 0.08f);
    set(DrumSound::CongaHigh, -13.0f, 0.3f, 0.08f);
    set(DrumSound::Bongo, -14.0f, 0.45f, 0.08f);
    set(DrumSound::Surdo, -8.0f, -0.1f, 0.08f);
    set(DrumSound::Agogo, -17.0f, -0.4f, 0.1f);
    set(DrumSound::Timbale, -15.0f, 0.35f, 0.1f);
    set(DrumSound::Brush, -18.0f, 0.15f, 0.1f);
    set(DrumSound::Snap, -14.0f, 0.2f, 0.2f);
    s.melody = StraightMelody();
    s.groove = {{DrumSound::Kick, kFourOnFloor},
                {DrumSound::Snare, kBackbeat},
                {DrumSound::ClosedHat, kEighths}};
    // Sixteen steps that thicken towards the next bar: one hit on beat two, two on beat three,
    // four on beat four. A style in 3/4 needs its own fill, as 16 steps do not divide into three
    // beats.
    s.fill = {{DrumSound::Snare, "....x...x.x.xxxx"}};
    return s;
}

// A Part starts out disabled, so this also switches it on. The four floats are easy to swap: level
// in dB, pan, reverb, echo.
Part MakePart(const Patch& patch, float levelDb, float pan, float reverb, float echo) {
    Part p;
    p.enabled = true;
    p.patch = patch;
    p.mix.levelDb = levelDb;
    p.mix.pan = pan;
    p.mix.reverb = reverb;
    p.mix.echo = echo;
    return p;
}

MelodyStyle StraightMelody() {
    MelodyStyle m;
    // In 4/4 the first cell reads as four eighths, a quarter and a beat of rest.
    m.cells = {"x-x-x-x-x---....", "x---x-x-x---x---", "x-x-x---x-x-x---", "..x-x-x-x---x---",
               "x--x--x-x-------", "x-x-x-x-x-x-x---", "x---x---x-x-x-.."};
    m.chorusCells = {"x-x-x---x-x-x---", "x--x--x-x--x--x-", "x---x-x-x---x-x-", "x-x-x-x-x---x---",
                     "X--x--x-x-x-x---"};
    // The last note of each ending is held for 10 or 12 steps, which lets the phrase come to rest.
    m.endings = {"x-x-x-----------", "x---x-----------", "x-x---x---------", "x--x--x---------"};
    return m;
}

MelodyStyle DrivingMelody() {
    MelodyStyle m;
    m.cells = {"x-x-x-x-x-x-x-x-", "x-x-x---x-x-x---", "x---x-x-x---x-x-", "x-x-x-x-x---x---"};
    m.chorusCells = {"x---x---x-x-x---", "X-x-x-X-x-x-x---", "x--x--x-x-x-x---",
                     "x-------x-x-x---"};
    m.endings = {"x---x---x-------", "x-x-x-----------", "x-------x-------"};
    // Fewer steps and more repeated notes than the defaults; with the default leap chance of 0.18
    // the three add up to 0.98.
    m.stepChance = 0.5f;
    m.repeatChance = 0.3f;
    return m;
}

MelodyStyle SyncopatedMelody() {
    MelodyStyle m;
    // An onset followed by '.' lasts a single step, so these bars mix short stabs with held notes.
    m.cells = {"..x-x-.x..x-x...", "x-.x.-x-..x-x-..", "..x..x..x-x-....", "x..x..x...x-x-..",
               ".x-x..x-x..x-..."};
    m.chorusCells = {"x-.x.-x-x-.x.-x-", "x..x..x.x..x..x.", "..x-x-x-..x-x-x-",
                     "x-x..x..x-x..x.."};
    m.endings = {"x-.x.-x---------", "..x-x-x---------", "x..x..x---------"};
    m.repeatChance = 0.25f;
    return m;
}

MelodyStyle SparseMelody() {
    MelodyStyle m;
    // Three or four onsets a bar, where the straight cells have up to seven.
    m.cells = {"x---..x-x-------", "..x---x---x-----", "x-----x-x---....", "....x-x-x---x---"};
    m.chorusCells = {"x---x---x-x-x---", "..x-x-x-x-------", "x--x--x---x-x---"};
    m.endings = {"x-----------....", "x---x-----------", "..x-x-----------"};
    m.stepChance = 0.6f;
    return m;
}

MelodyStyle SwingMelody() {
    MelodyStyle m;
    // Written as even steps: the patterns carry no swing themselves, and Style::swing stays 0
    // unless the style sets it.
    m.cells = {"x-x-x-x-x---....", "x---x-x-x-x-x---", "..x-x-x-x---x---", "x-x---x-x-x-...."};
    m.chorusCells = {"x---x-x-x---x-x-", "x-x-x-x-x---x---", "..x-x-x---x-x---"};
    m.endings = {"x-x-x-----------", "x---x-x---------", "..x-x-x---------"};
    m.graceNotes = true;
    return m;
}

MelodyStyle WaltzMelody() {
    MelodyStyle m;
    // Twelve steps a bar, four to each of three beats, so these cells do not fit a 4/4 style.
    m.cells = {"x-------x---", "x---x---x---", "x-----x-x---", "x-x-x---x---"};
    m.chorusCells = {"x-----------", "x-------x-x-", "x---x-x-x---", "x-------x---"};
    m.endings = {"x-----------", "x---x-------", "x-------x---"};
    m.stepChance = 0.6f;
    m.leapChance = 0.2f;
    return m;
}

MelodyStyle ChipMelody() {
    MelodyStyle m;
    m.cells = {"x-xxx-x-x-xxx-x-", "x-x-xxx-x-x-x-x-", "xxx-x-x-xxx-x---", "x-x-x-x-xxxxx---"};
    m.chorusCells = {"x-x-x-x-x-x-x-x-", "x--x--x-x--x--x-", "x-x-x---x-x-x---"};
    m.endings = {"x-x-x-x-x-------", "x-xxx-----------", "x---x---x-------"};
    m.leapChance = 0.25f;
    // Shorter than the default 0.92: a note with a two-step slot sounds for 1.6 steps, leaving a
    // gap before the next.
    m.gate = 0.8f;
    return m;
}

}  // namespace songsynth::styles
