/*
 * Turns row numbers into song seconds and back. Steady fills the beat list from a tempo,
 * RowSeconds reads that list, and FirstRowAtOrAfter searches over RowSeconds, so it relies on the
 * beats ascending.
 */
#include "game/level/song_beats.hpp"

#include <algorithm>
#include <cmath>

SongBeats SongBeats::Steady(double bpm, double firstBeat, int beats, int rowsPerBeat) {
    SongBeats song;
    song.rowsPerBeat = std::max(1, rowsPerBeat);
    // 120 bpm gives 0.5 s a beat, and so does a tempo of zero or below.
    const double beat = bpm > 0 ? 60.0 / bpm : 0.5;
    song.beatSeconds.reserve(static_cast<size_t>(std::max(beats, 0)));
    for (int i = 0; i < beats; ++i) song.beatSeconds.push_back(firstBeat + i * beat);
    return song;
}

double SongBeats::RowSeconds(int row) const {
    const int n = static_cast<int>(beatSeconds.size());
    if (n == 0) return 0.0;
    const int per = std::max(1, rowsPerBeat);
    const int beat = row / per;
    const double within = static_cast<double>(row % per) / per;
    const double last = n > 1 ? beatSeconds[static_cast<size_t>(n - 1)] -
                                    beatSeconds[static_cast<size_t>(n - 2)]
                              : 0.5;
    if (beat + 1 < n) {
        const double a = beatSeconds[static_cast<size_t>(beat)];
        return a + within * (beatSeconds[static_cast<size_t>(beat + 1)] - a);
    }
    // With beats at 0, 0.5 and 1.0 and two rows a beat, row 7 is beat 3 and a half: 1.0 + 1.5 *
    // 0.5 = 1.75.
    return beatSeconds[static_cast<size_t>(n - 1)] + (beat - (n - 1) + within) * last;
}

int SongBeats::FirstRowAtOrAfter(double seconds) const {
    // Rows rise with their index; a binary search over a generous bound.
    int low = 0, high = std::max(1, static_cast<int>(beatSeconds.size()) * std::max(1, rowsPerBeat));
    while (RowSeconds(high) < seconds && high < (1 << 24)) high *= 2;
    // The doubling above ends at its cap when no beats are listed, as every row then reads 0.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (RowSeconds(mid) < seconds)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}
