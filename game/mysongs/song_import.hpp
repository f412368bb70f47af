#pragma once
// Importing a player's music file as a song of their own. It comes in two steps so a window can
// keep playing meanwhile:
//   PrepareSong  (any thread) reads and hashes the file, checks it is audio of a length we ride,
//                decodes it, brings it to the game's rate, hears its beats and writes its music
//                as Ogg Vorbis into a hidden folder beside the songs;
//   FinishImport (the game's thread) makes its three levels with the level maker, as for every
//                song of ours, writes them beside the music and renames the folder into place.
// Anything that goes wrong ends in one line for the player and leaves the songs folder as it was:
// nothing half-written stays, and the original file is only ever read.

#include <atomic>
#include <memory>
#include <string>

#include "game/core/music_id.hpp"
#include "game/mysongs/recording_map.hpp"

struct SpawnerContent;

inline constexpr double kShortestSongSeconds = 30.0;
inline constexpr double kLongestSongSeconds = 600.0;
// The sample rate of the game's songs.
inline constexpr int kSongRate = 44100;

struct ImportRequest {
    std::string file;
    // Empty: the file's own title tag, else its name.
    std::string title;
    // A song over ten minutes comes in as its first ten.
    bool firstTenMinutes = false;
    std::string songsFolder;
};

enum class ImportOutcome {
    Imported,
    AlreadyThere,
    // Not audio, damaged, too short, silent, without a beat.
    Refused,
    // Over ten minutes: its first ten may be imported instead.
    TooLong,
    // The songs folder cannot be written (full, read-only).
    CannotWrite,
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    // One line for the player.
    std::string message;
    MusicID id{};
    std::string title;
    double seconds = 0.0;
    double bpm = 0.0;
    bool Ok() const { return outcome == ImportOutcome::Imported; }
};

// What PrepareSong hands FinishImport.
struct PreparedSong {
    ImportResult result;  // Imported so far, or why not
    ImportRequest request;
    uint64_t fileHash = 0;
    RecordingMap recording;
    std::string incomingFolder;
};

// `progress`, when given, rises from 0 to 1 as the work goes on (a window shows it).
PreparedSong PrepareSong(const ImportRequest& request, std::atomic<float>* progress = nullptr);

// `spawning`: the block designs of the loaded content, which the runs of the new levels ride.
ImportResult FinishImport(PreparedSong prepared, const SpawnerContent& spawning);

// Both steps in one go, on this thread (the command line, tests).
ImportResult ImportSong(const ImportRequest& request, const SpawnerContent& spawning);

// "3:07": minutes and seconds, as the song list shows a length.
std::string MinutesText(double seconds);
