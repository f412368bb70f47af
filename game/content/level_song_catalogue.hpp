#pragma once
// What the game needs to know of each song of content/songs.json: its file name (the name of
// its level file), its tempo, its length and its key (the coin sound is pitched into it).

#include <array>
#include <string>
#include <vector>

#include "game/audio/musical_key.hpp"
#include "game/content/level_content_problem.hpp"
#include "game/core/music_id.hpp"

struct LevelSongInfo {
    MusicID id = MusicID::SUNNY_SPLASH;
    std::string title;
    std::string fileName;
    float bpm = 120.f;
    int beatsPerBar = 4;
    int bars = 0;
    float seconds = 0.f;
    MusicalKey key;
};

// One entry per MusicID, in MusicID order; problems are appended (file "songs.json").
std::vector<LevelSongInfo> LoadLevelSongCatalogue(const std::string& songsJsonPath,
                                                  LevelContentProblems& problems);

std::array<float, kMusicIdCount> SongSecondsById(const std::vector<LevelSongInfo>& songs);
std::array<MusicalKey, kMusicIdCount> SongKeysById(const std::vector<LevelSongInfo>& songs);
