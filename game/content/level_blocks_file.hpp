#pragma once
// The block levels file (content/levels/block_levels.json): for each difficulty, one level per
// song in MusicID order, with its block plan, the names of the looks its slide passes through,
// its fog colours and how many flying objects it shows. The game's level index runs over the
// easy levels, then the medium ones, then the hard ones.

#include <array>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "game/content/level_content_problem.hpp"
#include "game/content/level_looks.hpp"
#include "game/core/music_id.hpp"
#include "game/level/block_level.hpp"

struct BlockLevelDescription {
    MusicID song = MusicID::SUNNY_SPLASH;
    std::string songName;
    BlockDifficulty blockDifficulty = BlockDifficulty::EASY;
    std::vector<std::string> waterMaterials;
    std::vector<std::string> slideMaterials;
    std::vector<std::string> skyMaterials;
    std::vector<engine::Color> fogColors;
    std::vector<BlockPartData> blockPartsDatas;
    int32_t timesToFlyingObjectsAppearInLevel = 0;
};

inline constexpr int kDifficultyCount = 3;
// "easyBlockLevels", "mediumBlockLevels", "hardBlockLevels".
std::string_view BlockLevelsListName(BlockDifficulty difficult);

struct BlockLevelsDescription {
    // Indexed by BlockDifficulty value.
    std::array<std::vector<BlockLevelDescription>, kDifficultyCount> levels;
};

// Every problem found is appended; `songSeconds` (by MusicID, 0 when unknown) lets timed entries
// be checked against their song's end.
BlockLevelsDescription LoadBlockLevelsFile(const std::string& path, const std::string& shownFile,
                                           const std::array<float, kMusicIdCount>& songSeconds,
                                           LevelContentProblems& problems);

// The level with its looks taken from the library (the file must have validated).
BlockLevelPtr MakeBlockLevel(const BlockLevelDescription& description,
                             const LevelLookLibrary& looks);

std::string BlockLevelsText(const BlockLevelsDescription& description);

// One song's three levels, easy, medium and hard ({"levels": [...]}, each as in the block levels
// file): a player's own song keeps its levels so. Every problem found is appended.
std::array<BlockLevelDescription, kDifficultyCount> LoadSongLevelsFile(
    const std::string& path, const std::string& shownFile, MusicID song, float songSeconds,
    LevelContentProblems& problems);
std::string SongLevelsText(const std::array<BlockLevelDescription, kDifficultyCount>& levels);

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseFogColor(std::string_view text, engine::Color& color);
std::string FogColorText(const engine::Color& color);
