/*
 * Composes a song from its catalogue entry and reduces the score to a map of half-beat rows.
 * ReadSongScore first lays out bars, sections and empty rows at the steady tempo, then adds the
 * drum hits and lead notes that fall close enough to a row. The rows must have their final size
 * before that second pass, which writes through pointers into them. Hits between rows leave no
 * trace.
 */
#include "song_score.hpp"

#include <cmath>

#include "tools/songsynth/catalogue.hpp"
#include "tools/songsynth/compose/composer.hpp"

namespace {

using songsynth::DrumSound;

constexpr int kRowsPerBeat = 2;
// A hit within this many beats of a row marks it.
constexpr double kOnRow = 0.05;
// Swing that moves a row by more than this (seconds) takes it off the straight grid.
constexpr double kSwungBy = 0.005;

// Only sounds with a weight here can raise a row; the others add 0 however hard they are hit.
float DrumStress(DrumSound sound) {
    switch (sound) {
        case DrumSound::Kick:
        case DrumSound::Snare:
        case DrumSound::Clap:
            return 1.f;
        case DrumSound::Crash:
            return 1.5f;
        default:
            return 0.f;
    }
}

SongSectionKind KindOf(songsynth::SectionKind kind) {
    switch (kind) {
        case songsynth::SectionKind::Intro:
            return SongSectionKind::Intro;
        case songsynth::SectionKind::Verse:
            return SongSectionKind::Verse;
        case songsynth::SectionKind::PreChorus:
            return SongSectionKind::PreChorus;
        case songsynth::SectionKind::Chorus:
            return SongSectionKind::Chorus;
        case songsynth::SectionKind::Bridge:
            return SongSectionKind::Bridge;
        case songsynth::SectionKind::Build:
            return SongSectionKind::Build;
        case songsynth::SectionKind::FinalChorus:
            return SongSectionKind::FinalChorus;
        case songsynth::SectionKind::Outro:
            return SongSectionKind::Outro;
    }
    // Reached only by a value outside the named kinds. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return SongSectionKind::Verse;
}

}  // namespace

bool ReadSongScore(const std::string& songsJson, const std::string& songId, SongMap& out,
                   std::string& error) {
    std::vector<songsynth::SongSpec> songs;
    if (!songsynth::LoadSongs(songsJson, songs, error)) return false;
    // Points into `songs`, which therefore has to stay alive and unchanged until the song is
    // composed.
    const songsynth::SongSpec* spec = nullptr;
    for (const auto& s : songs)
        if (s.id == songId) spec = &s;
    if (!spec) {
        error = songId + " is not in " + songsJson;
        return false;
    }
    songsynth::Score score;
    if (!songsynth::Compose(*spec, score, error)) return false;

    out = {};
    out.steadyBpm = score.bpm;
    out.beatsPerBar = score.beatsPerBar;
    out.bars = score.bars;
    const double barSeconds = score.beatsPerBar * 60.0 / score.bpm;
    for (int bar = 0; bar < score.bars; ++bar) out.downbeats.push_back(bar * barSeconds);
    for (const songsynth::Section& s : score.sections)
        out.sections.push_back({KindOf(s.kind), s.startBar, s.bars});
    const int rows = static_cast<int>(score.TotalBeats()) * kRowsPerBeat;
    out.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        SongRow& row = out.rows[static_cast<size_t>(r)];
        row.beat = static_cast<double>(r) / kRowsPerBeat;
        row.seconds = row.beat * 60.0 / score.bpm;
        // Compares the score's own time for this beat with the steady one. At 120 bpm beat 1.5 is
        // steady at 0.75 s, so a score that puts it at 0.80 s marks the row as swung.
        row.swung = std::abs(score.BeatToSeconds(row.beat) - row.seconds) > kSwungBy;
        // Whole beats divided by the bar length: in a bar of four, beat 9.5 becomes 9 / 4 = bar 2,
        // counted from 0.
        row.bar = static_cast<int>(row.beat) / score.beatsPerBar;
        for (const songsynth::Section& s : score.sections)
            if (row.bar >= s.startBar && row.bar < s.startBar + s.bars)
                row.section = KindOf(s.kind);
    }
    // The tolerance of 0.05 beats is 0.1 rows. Beat 2.52 lies at 5.04 and belongs to row 5, while
    // beat 2.25 lies at 4.5 and gets null, as does a beat before the first row or past the last.
    auto rowOf = [&](double beat) -> SongRow* {
        const double at = beat * kRowsPerBeat;
        const long r = std::lround(at);
        if (r < 0 || r >= rows || std::abs(at - static_cast<double>(r)) > kOnRow * kRowsPerBeat)
            return nullptr;
        return &out.rows[static_cast<size_t>(r)];
    };
    for (const songsynth::DrumHit& hit : score.drums)
        if (SongRow* row = rowOf(hit.beat)) {
            const float stress = DrumStress(hit.sound);
            row->stress += stress * hit.velocity;
            // A crash adds the most stress but does not set `drum`, so that flag stands for a
            // kick, snare or clap.
            if (stress >= 1.f && hit.sound != DrumSound::Crash) row->drum = true;
        }
    for (const songsynth::Track& track : score.tracks) {
        if (track.role != songsynth::Role::Lead) continue;
        // Lead notes weigh a little less than drums, and notes that start together add up on their
        // row.
        for (const songsynth::NoteEvent& note : track.notes)
            if (SongRow* row = rowOf(note.beat)) row->stress += 0.8f * note.velocity;
    }
    return true;
}
