#pragma once
// The content every scene builder draws on, loaded once at start-up.

#include <array>
#include <vector>

#include "game/audio/musical_key.hpp"
#include "game/content/level_song_catalogue.hpp"
#include "game/core/music_id.hpp"
#include "game/world/game_world.hpp"

class BlockLevelsManager;
class LevelLookLibrary;
struct SpawnerContent;

namespace world {

// Every content file, checked; false after the error lines that name the files.
bool LoadAllContent(const WorldOptions& options);
// Gives the block levels manager the authored levels and their looks.
void InstallLevels(BlockLevelsManager& manager);
LevelLookLibrary& Looks();
// The block designs and per-level design lists (valid once LoadAllContent succeeded).
const SpawnerContent& SpawningContent();
// The songs' tempi and lengths as the level content reads them.
const std::vector<LevelSongInfo>& LevelSongs();
// The key of every song, by MusicID (valid once LoadAllContent succeeded).
std::array<MusicalKey, kMusicIdCount> SongKeys();

// The player's own songs: read from their folder, their levels come after the catalogue's in
// the song list, the block levels and the design lists. A song whose files are damaged is left
// out with a warning line.
void LoadMySongsContent(const std::string& songsFolder);
const std::string& MySongsFolder();
// Levels in the song list before the player's songs.
int CatalogueLevelCount();
// A player's song's length in seconds; 0 for any other song.
float MySongSeconds(MusicID song);
// The player's songs the content holds.
std::vector<MusicID> MySongIds();
// After an import or a removal: the songs folder is read again, and the managers of the running
// game take the new song list (call it between runs, from the menu).
void ReloadMySongs();

}  // namespace world
