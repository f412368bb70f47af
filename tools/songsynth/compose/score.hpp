#pragma once
// A composed song, ready for the mixer: timed notes per instrument track, drum hits,
// transition effects and the settings of the mix. Times are in beats; the score maps them to
// seconds (with the style's swing).

#include <array>
#include <string>
#include <vector>

#include "tools/songsynth/drums/drum_kit.hpp"
#include "tools/songsynth/drums/transitions.hpp"
#include "tools/songsynth/dsp/echo.hpp"
#include "tools/songsynth/dsp/reverb.hpp"
#include "tools/songsynth/instruments/patch.hpp"

namespace songsynth {

struct NoteEvent {
    double beat = 0.0;
    double beats = 1.0;
    float midi = 60.0f;
    float velocity = 0.8f;
};

struct DrumHit {
    double beat = 0.0;
    DrumSound sound = DrumSound::Kick;
    float velocity = 0.8f;
};

struct FxEvent {
    double beat = 0.0;
    double beats = 4.0;
    FxKind kind = FxKind::Riser;
    float level = 1.0f;
};

// A filter sweep over the melodic instruments (not the drums), for intros that open up and
// builds that thin out before a drop.
struct FilterSweep {
    double startBeat = 0.0;
    double endBeat = 0.0;
    float fromHz = 20000.0f;
    float toHz = 20000.0f;
    bool highPass = false;
};

struct TrackMix {
    float levelDb = -18.0f;  // RMS of the track where it plays
    float pan = 0.0f;
    float reverb = 0.15f;  // send levels
    float echo = 0.0f;
    float sidechain = 0.0f;   // ducking under the kick, 0..1
    float chorus = 0.0f;      // stereo widening, 0..1
    float highPassHz = 0.0f;  // 0: the composer's default for the track's role
};

struct DrumMix {
    float levelDb = -12.0f;  // peak of the loudest hit
    float pan = 0.0f;
    float reverb = 0.05f;
};

enum class Role { Lead, Counter, Chords, Pad, Bass, Arp };

struct Track {
    Role role = Role::Lead;
    std::string name;
    Patch patch;
    TrackMix mix;
    std::vector<NoteEvent> notes;
};

struct MixSettings {
    ReverbParams reverb;
    EchoParams echo;
    float reverbReturnDb = -4.0f;
    float masterLowPassHz = 0.0f;  // a warm top for lo-fi
    float airDb = 2.5f;            // high shelf above about 6 kHz: presence for hats and leads
    float loudnessDb = -14.5f;     // RMS target of the loud sections
    float drive = 0.0f;            // gentle saturation of the master
};

enum class SectionKind { Intro, Verse, PreChorus, Chorus, Bridge, Build, FinalChorus, Outro };

struct Section {
    SectionKind kind = SectionKind::Verse;
    int startBar = 0;
    int bars = 8;
    int index = 0;  // which verse or chorus it is (0 = the first)
};

const char* SectionName(SectionKind kind);

struct Score {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 0;
    double swing = 0.0;      // 0 straight, 1/3 = triplet feel
    double swingUnit = 0.5;  // beats: 0.5 swings eighths, 0.25 sixteenths
    std::vector<Section> sections;
    std::vector<Track> tracks;
    std::vector<DrumHit> drums;
    DrumKit kit;
    std::array<DrumMix, kDrumSoundCount> drumMix{};
    std::vector<FxEvent> fx;
    std::vector<FilterSweep> sweeps;
    bool crackle = false;
    MixSettings mix;

    double TotalBeats() const { return static_cast<double>(bars) * beatsPerBar; }
    double TotalSeconds() const { return TotalBeats() * 60.0 / bpm; }
    // Seconds from the start of the song, with swing applied.
    double BeatToSeconds(double beat) const;
};

}  // namespace songsynth
