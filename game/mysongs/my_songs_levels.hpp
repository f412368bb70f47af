#pragma once
// A player's songs as levels of the game. The catalogue's levels come first and keep their
// indices (and so their save keys, analytics and design lists); each of the player's songs adds
// its easy, medium and hard levels after them, in the order the songs were imported, so a tap,
// `--level N` and the balance report reach them by index like any other level.

#include <map>
#include <string>
#include <vector>

#include "game/audio/audio_assets.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/level_looks.hpp"
#include "game/level/block_level.hpp"
#include "game/mysongs/my_songs.hpp"

struct MySongsLevels {
    // Three a song, easy first.
    std::vector<MusicInfo> music;
    std::vector<BlockLevelPtr> blockLevels;
    std::vector<std::vector<BlockName>> designs;
    std::map<MusicID, float> seconds;
};

// The songs whose levels the block designs can ride; a song whose plan places a kind its designs
// lack is left out, with a line in `skipped`.
MySongsLevels LevelsOfMySongs(const std::vector<MySong>& songs, const SpawnerContent& spawning,
                              const LevelLookLibrary& looks, std::vector<std::string>& skipped);
