#pragma once
// The content every scene builder draws on, loaded once at start-up.

#include <array>
#include <vector>

#include "game/audio/music_id.hpp"
#include "game/audio/musical_key.hpp"
#include "game/content/level_song_catalogue.hpp"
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

}  // namespace world
