#pragma once
// A song's level file (content/levels/<fileName>.json): its easy item grids, each written as 18
// texts of 5 digits (lanes 0 to 4), line 17 first, so a designer reads the slide in the order the
// player meets it. 0 is empty, 1 a coin, 2 an obstacle, 3 a power-up spot.
//
// Two placements: "lines" (the default, thirty grids, six lines a block at fixed spacing) and
// "beats", where every row of the grids stands for a moment of the song (rowsPerBeat rows a beat,
// the beats steady from a bpm or listed as heard) and is laid where the player crosses it; such a
// file has as many grids as its song's rows fill, and says when the splash into the pool is due.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/level_content_problem.hpp"
#include "game/core/music_id.hpp"
#include "game/level/item_grid.hpp"
#include "game/level/song_beats.hpp"

class LevelSongItemsConfig;

// Null when the file has any problem; every problem found is appended. Without an expected song
// the file's own "song" is taken.
std::shared_ptr<LevelSongItemsConfig> LoadLevelSongGrids(const std::string& path,
                                                         const std::string& shownFile,
                                                         std::optional<MusicID> expectedSong,
                                                         LevelContentProblems& problems);

// Grids a beat-placed file may hold: ten minutes of a fast song's half beats.
inline constexpr int kMostBeatGrids = 400;

// How a beat-placed file times its rows.
struct BeatTiming {
    // A steady tempo from `firstBeat`, or (bpm 0) the beats as listed.
    double bpm = 0.0;
    double firstBeat = 0.0;
    std::vector<double> beatSeconds;
    int rowsPerBeat = 2;
    double splashSeconds = 0.0;
};

// The beats the rows of `grids` grids need, timed as `timing` says.
SongBeats BeatsOf(const BeatTiming& timing, int grids);

// The file's text for these easy grids, laid out in lines (thirty grids) or on the beat.
std::string LevelSongGridsText(MusicID song, const std::vector<ItemGrid>& easyGrids,
                               const std::optional<BeatTiming>& beats = std::nullopt);
