#pragma once
// What the level maker hears in a song before it lays a coin: its rows (a beat and its half, two
// a beat from the first downbeat), how strongly the music marks each row, and its bars and
// sections. Our synthesised songs fill it from the score the synthesiser plays (levelgen); a
// player's own recording fills it from what the analysis of its audio found. The composer and
// the set-piece plan read nothing else of a song, so both kinds of song get the same levels.

#include <vector>

enum class SongSectionKind { Intro, Verse, PreChorus, Chorus, Bridge, Build, FinalChorus, Outro };

struct SongSection {
    SongSectionKind kind = SongSectionKind::Verse;
    int startBar = 0;
    int bars = 8;
};

struct SongRow {
    double beat = 0.0;     // beats from the first downbeat; a row is half a beat
    double seconds = 0.0;  // when it comes in the song
    float stress = 0.f;    // 0 silent; a kick or snare counts about 1, an accent more
    bool drum = false;     // a drum hit falls on it
    bool swung = false;    // the music plays it off the even split of its beat
    // The music is heard keeping this beat. A recording's beat is carried on over stretches that
    // do not mark it (a free intro, a break); coins there would fall on nothing.
    bool beatHeard = true;
    int bar = 0;
    SongSectionKind section = SongSectionKind::Verse;
};

struct SongMap {
    // A steady tempo (our own songs), or 0 when the beats come where they were heard.
    double steadyBpm = 0.0;
    int beatsPerBar = 4;
    int bars = 0;
    std::vector<SongSection> sections;
    std::vector<SongRow> rows;
    // Each bar's downbeat, in seconds, one per bar.
    std::vector<double> downbeats;

    // A bar's downbeat; past the last one the last bar's length goes on.
    double BarStartSeconds(int bar) const;
    double SectionStartSeconds(const SongSection& s) const { return BarStartSeconds(s.startBar); }
    // The song's last downbeat: when the splash into the pool is due.
    double LastDownbeatSeconds() const { return BarStartSeconds(bars - 1); }
    // The beats' moments, one a beat (every other row).
    std::vector<double> BeatSeconds() const;
};
