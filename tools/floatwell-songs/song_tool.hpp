#pragma once
// The two commands of floatwell-songs.

#include <string>

struct SongToolPaths {
    std::string content;    // default: found from the executable
    std::string resources;  // default: found from the executable
};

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
