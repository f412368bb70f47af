#pragma once
// The commands of floatwell-songs.

#include <string>

struct SongToolPaths {
    std::string content;    // default: found from the executable
    std::string resources;  // default: found from the executable
    // The save whose own songs (the songs folder beside it) are listed after the catalogue's;
    // default: the player's save.
    std::string save;
};

// Loads the game's content with the save's own songs, as the game does; false after the error
// lines when it does not load.
bool LoadSongContent(const SongToolPaths& paths);

// Prints one line per level: index, id, title, difficulty, length of its clip, price. Returns
// the exit code (1 when the song list has problems).
int ListSongs(const SongToolPaths& paths);

struct RenderRequest {
    int level = 0;
    float pitch = 0;     // 0: the pitch the game plays the level at
    double seconds = 0;  // 0: the whole song
    std::string out;
};

// Plays the level's song with the game's audio manager (LoadSong, then PlayMusic) on a headless
// runtime, frame by frame at 60 frames a second, through the OpenAL loopback device into `out`.
int RenderSong(const SongToolPaths& paths, const RenderRequest& request);

struct ImportCommand {
    std::string file;
    std::string title;
    bool firstTenMinutes = false;
};

// Imports a music file as one of the save's own songs and prints one line: what was imported and
// its level indices, or why nothing was.
int ImportSongFile(const SongToolPaths& paths, const ImportCommand& command);
