#pragma once
// What levelgen hears in a song before it lays coins: the synthesiser composes the song again
// from its catalogue entry (the same seeded score the build renders), and every half beat gets
// how strongly the music marks it (kicks, snares and claps, crashes, the lead's note onsets), the
// section it belongs to, and whether swing moves it off the straight grid.

#include <string>
#include <vector>

#include "tools/songsynth/compose/score.hpp"

struct ScoreRow {
    double beat = 0.0;        // in beats from the start; a row is half a beat
    double seconds = 0.0;     // where the straight grid puts it
    float stress = 0.f;       // 0 silent; a kick or snare counts 1, a crash 1.5, a lead onset 0.8
    bool drum = false;        // a kick, snare or clap falls on it
    bool swung = false;       // the song's swing plays it later than the straight grid
    int bar = 0;
    songsynth::SectionKind section = songsynth::SectionKind::Verse;
};

struct SongScore {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 0;
    std::vector<songsynth::Section> sections;
    std::vector<ScoreRow> rows;  // two a beat, from the first beat to the song's end

    double BarSeconds() const { return beatsPerBar * 60.0 / bpm; }
    double SectionStartSeconds(const songsynth::Section& s) const {
        return s.startBar * BarSeconds();
    }
};

// False with one line in `error` when the song cannot be composed.
bool ReadSongScore(const std::string& songsJson, const std::string& songId, SongScore& out,
                   std::string& error);
