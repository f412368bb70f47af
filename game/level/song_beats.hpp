#pragma once
// When the rows of a beat-placed level come in its song. Row r stands for the r-th subdivision
// of the song's beats (`rowsPerBeat` a beat, so two rows are a beat and its half): a song with a
// steady tempo lists its beats from its bpm, one whose tempo drifts (a recording) lists the
// beats where they were heard. The pool's splash is due at `splashSeconds`, the song's last
// downbeat.

#include <vector>

// How a level's rows of items are laid on the slide.
enum class ItemPlacement {
    // Six lines a block, at fixed spacing on every block whatever its kind.
    Lines,
    // Each row where the player crosses its moment of the song.
    Beats,
};

struct SongBeats {
    std::vector<double> beatSeconds;  // ascending
    int rowsPerBeat = 2;
    double splashSeconds = 0.0;

    // `beats` beats at a steady tempo from `firstBeat`.
    static SongBeats Steady(double bpm, double firstBeat, int beats, int rowsPerBeat = 2);

    // Between two listed beats the rows divide the beat evenly; past the last listed beat the
    // last beat's length goes on.
    double RowSeconds(int row) const;
    // The first row at or after `seconds`.
    int FirstRowAtOrAfter(double seconds) const;
};
