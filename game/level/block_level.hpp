#pragma once
// A level is one song at one difficulty: its item grids, the looks its slide passes through,
// and its block plan, from which every run draws its own sequence of blocks.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/material.hpp"
#include "game/core/block_types.hpp"
#include "game/core/music_id.hpp"
#include "game/level/item_grid.hpp"

class LevelSongItemsConfig;

// One entry of a block plan.
struct BlockPartData {
    BlockType blockType = BlockType::NORMAL;
    // Takes part in the weighted random draw with this weight.
    bool hasRandomness = false;
    int32_t probability = 0;
    // Must appear this many times, in the middle of the longest straight stretches.
    bool forceToAppear = false;
    int32_t timesToAppear = 1;
    // Appears once, at the block reached at this moment of the song (seconds). Only with
    // forceToAppear does it add a block; otherwise it takes the place of a straight one.
    bool hasSpecificTime = false;
    float specificTime = 0.f;
    int32_t timesShown = 0;
};

struct BlockLevel {
    std::string songName;
    BlockDifficulty blockDifficulty = BlockDifficulty::EASY;
    // Shared by the levels of one song; a level without one is never played.
    std::shared_ptr<LevelSongItemsConfig> levelSongItemsConfig;
    std::vector<engine::MaterialPtr> waterMaterials;
    std::vector<engine::MaterialPtr> slideMaterials;
    std::vector<engine::MaterialPtr> skyMaterials;
    std::vector<engine::Color> fogColors;
    std::vector<BlockPartData> blockPartsDatas;
    int32_t timesToFlyingObjectsAppearInLevel = 0;
    // The song this level plays; its length places the timed entries of the plan.
    MusicID song = MusicID::SUNNY_SPLASH;
};

using BlockLevelPtr = std::shared_ptr<BlockLevel>;

// One block of a run, with the looks it is dressed in.
struct BlockPartDataRuntimeInfo {
    engine::MaterialPtr waterMaterial;
    engine::MaterialPtr slideMaterial;
    engine::MaterialPtr skyMaterial;
    engine::Color fogColor;
    BlockType blockType = BlockType::NORMAL;
};

// The section grids of every level for one difficulty, in number order.
struct BlockLevelDifficultyContainer {
    std::unordered_map<const BlockLevel*, std::vector<const ItemGrid*>> tableItemsConfigsByLevel;

    // Null when the level has no grids here.
    const std::vector<const ItemGrid*>* Find(const BlockLevel* level) const {
        auto it = tableItemsConfigsByLevel.find(level);
        return it == tableItemsConfigsByLevel.end() ? nullptr : &it->second;
    }
};
