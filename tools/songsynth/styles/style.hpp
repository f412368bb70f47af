#pragma once
// A musical style: everything the composer needs to know to write a song of that kind, from
// the chord progressions and melody rhythms to the instruments, the drum grooves and the mix.
// Rhythm strings have one character per step; a bar has any whole number of steps per beat
// (16 steps in 4/4 are sixteenths, 12 in 3/4 too):
//   melody and chord rhythms: 'x' onset (X accented), '-' hold, '.' rest
//   drum lines:               'X' accent, 'x' hit, 'o' ghost, '.' rest
//   bass lines:               'R' root, 'r' root an octave up, '3' '5' '6' '7' chord tones
//                             above the root ('7' is the chord's seventh, else the flat
//                             seventh), 'L' the fifth below, 'A' a chromatic approach to the
//                             next chord, '-' hold, '.' rest
//   arpeggio lines:           '0'..'9' chord tones counted upward over two octaves

#include <string>
#include <vector>

#include "tools/songsynth/compose/score.hpp"
#include "tools/songsynth/drums/drum_kit.hpp"

namespace songsynth {

struct Part {
    bool enabled = false;
    Patch patch;
    TrackMix mix;
};

struct DrumLine {
    DrumSound sound = DrumSound::Kick;
    std::string steps;
};

enum class CompMode {
    Block,  // all notes together
    Strum,  // notes a few milliseconds apart, alternating down and up strokes
};

struct MelodyStyle {
    std::vector<std::string> cells;        // verse bars
    std::vector<std::string> chorusCells;  // chorus bars (hookier, usually denser)
    std::vector<std::string> endings;      // the last bar of a phrase
    float stepChance = 0.55f;
    float leapChance = 0.18f;
    float repeatChance = 0.2f;
    int low = -3;  // range in scale degrees around the tonic of the lead's octave
    int high = 9;
    float gate = 0.92f;       // share of each note's slot it is held
    bool graceNotes = false;  // blues and tango slides into long notes
    bool doublePick = false;  // surf guitar: long notes re-picked as sixteenths
};

struct Style {
    std::string name;

    double swing = 0.0;
    double swingUnit = 0.5;
    int phraseBars = 8;
    bool halfSections = true;  // sections may be halved to fit a song's length
    int introBars = 4;
    double chordBeats = 4.0;  // default chord length
    std::vector<std::string> verseProgressions;
    std::vector<std::string> chorusProgressions;
    std::vector<std::string> bridgeProgressions;

    MelodyStyle melody;
    int leadOctave = 5;    // the tonic of the melody sits in this MIDI octave (5 = C5 = 72)
    int chordCentre = 62;  // middle of the chord voicings
    int bassLow = 36;      // lowest root of the bass
    int chordNotes = 4;
    bool powerChords = false;  // root, fifth and octave: distorted guitars

    Part lead, counter, chords, pad, bass, arp;
    std::vector<std::string> compRhythm;  // per bar, chosen per song
    std::string compChorusRhythm;         // "" = same as the verse
    CompMode compMode = CompMode::Block;
    std::vector<std::string> bassLines;  // per bar, chosen per song
    std::string bassChorusLine;          // "" = same as the verse
    bool walkingBass = false;
    std::string arpLine;
    double arpStepBeats = 0.25;

    DrumKit kit;
    std::vector<DrumLine> groove;       // verses
    std::vector<DrumLine> chorusExtra;  // added in choruses
    std::vector<DrumLine> fill;         // replaces the snare and toms in a section's last bar
    std::vector<DrumLine> introGroove;  // "" = the groove's kick and hats
    float humanizeMs = 4.0f;

    bool dance = false;  // filter sweeps, risers and a drop before the last chorus
    bool crackle = false;
    int finalChorusShift = 0;  // semitones the last chorus moves up
    int bridgeShift = 0;       // semitones the bridge moves (a march trio goes to IV)
    double echoBeats = 0.75;   // the echo's delay, in beats
    MixSettings mix;
    std::array<DrumMix, kDrumSoundCount> drumMix{};
};

// The style of this name, or nullptr.
const Style* FindStyle(const std::string& name);
std::vector<std::string> StyleNames();

}  // namespace songsynth
