#pragma once
// A player's own songs, kept beside their save in songs/, one folder each named after the song
// ("MY_5F2E3D4C"):
//   song.ogg     the music, decoded once and stored as Ogg Vorbis at the game's rate
//   song.json    its title, length and tempo, when it was imported, the hash of the file it came
//                from and the block designs its runs ride at each difficulty
//   level.json   its easy grids laid on its beats, as the files of content/levels/ are
//   levels.json  its easy, medium and hard levels (looks and block plans)
// A song's folder is written whole under a hidden name and renamed into place once complete, and
// renamed hidden before it is deleted, so the list never holds half a song.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/level_blocks_file.hpp"
#include "game/core/block_name.hpp"
#include "game/core/music_id.hpp"

class LevelSongItemsConfig;

inline constexpr std::string_view kSongsFolderName = "songs";
inline constexpr std::string_view kMySongClipFile = "song.ogg";
inline constexpr std::string_view kMySongInfoFile = "song.json";
inline constexpr std::string_view kMySongGridsFile = "level.json";
inline constexpr std::string_view kMySongLevelsFile = "levels.json";

// The songs folder that goes with a save file: beside it.
std::string SongsFolderBeside(const std::string& savePath);
// Where a song's folder is, and where one is written before it is complete.
std::string MySongFolder(const std::string& songsFolder, MusicID id);
std::string IncomingSongFolder(const std::string& songsFolder, MusicID id);

// What song.json holds.
struct MySongInfo {
    MusicID id{};
    std::string title;
    float seconds = 0.f;
    double bpm = 0.0;
    // Seconds since 1970: the list shows the songs in the order they came.
    int64_t importedAt = 0;
    uint64_t fileHash = 0;
    // By difficulty: the block designs its runs may draw from.
    std::array<std::vector<BlockName>, kDifficultyCount> designs;
};

struct MySong {
    MySongInfo info;
    std::string folder;
    std::shared_ptr<LevelSongItemsConfig> grids;
    std::array<BlockLevelDescription, kDifficultyCount> levels;

    std::string ClipFile() const;
};

std::string MySongInfoText(const MySongInfo& info);

// Every song of the folder, in the order they were imported. A song whose files are damaged or
// missing is left out, with one line in `skipped` naming its folder and why; what an interrupted
// import or removal left behind is cleared away. No folder is no songs.
std::vector<MySong> LoadMySongs(const std::string& songsFolder, std::vector<std::string>& skipped);

// The song's folder holds all its files and they load: a folder a crash or a hand damaged is
// no song to keep.
bool MySongLoads(const std::string& songsFolder, MusicID id);

// Removes a song with its files. False, with the reason, when its folder cannot be changed.
bool RemoveMySong(const std::string& songsFolder, MusicID id, std::string& error);
