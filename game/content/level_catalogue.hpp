#pragma once
// All level content of the game: content/songs.json, one level file per song and the block
// levels file, loaded and checked together. The game refuses to start on any problem; the
// designer tool lists them all.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/content/level_blocks_file.hpp"
#include "game/content/level_content_problem.hpp"
#include "game/content/level_looks.hpp"
#include "game/content/level_song_catalogue.hpp"
#include "game/level/block_level.hpp"

class BlockLevelsLogic;
class LevelSongItemsConfig;

inline constexpr std::string_view kLevelsFolder = "levels";
inline constexpr std::string_view kBlockLevelsFileName = "block_levels.json";

struct LevelCatalogue {
    std::vector<LevelSongInfo> songs;
    // By MusicID; the levels of one song share its grids.
    std::array<std::shared_ptr<LevelSongItemsConfig>, kMusicIdCount> songGrids;
    BlockLevelsDescription description;
    // Indexed by BlockDifficulty value, each in MusicID order.
    std::array<std::vector<BlockLevelPtr>, kDifficultyCount> blockLevels;
};

// The path of a song's level file inside the content folder.
std::string LevelSongFilePath(const std::string& contentDir, const LevelSongInfo& song);

// Problems are appended; the catalogue is complete only when none was found.
LevelCatalogue LoadLevelCatalogue(const std::string& contentDir, const LevelLookLibrary& looks,
                                  LevelContentProblems& problems);

// The game's entry: every problem becomes an error line, and false means the game must not start.
bool LoadLevelCatalogueForGame(const std::string& contentDir, const LevelLookLibrary& looks,
                               LevelCatalogue& catalogue);

// By level index (easy, then medium, then hard): the kinds a run of the level can place. Every
// run ends in the pool and fills its gaps with straight blocks, whatever its plan says.
std::vector<std::set<BlockType>> KindsByLevel(const LevelCatalogue& catalogue);

// Gives the block levels logic its authored levels, blend templates and song lengths.
void InstallLevelCatalogue(const LevelCatalogue& catalogue, const LevelLookLibrary& looks,
                           BlockLevelsLogic& blockLevels);
