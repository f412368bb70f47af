#pragma once
// The block designs one level may use. Entry i of the spawner manager's list belongs to level
// index i; at start-up each design is filed under its kind, from which the spawner draws.

#include <map>
#include <vector>

#include "game/core/block_name.hpp"
#include "game/core/block_types.hpp"

class Block;

struct LevelSpawnerData {
    // Not read by the game: the level index is the entry's position.
    int32_t levelIndex = 0;
    // Built at start-up from blockNames.
    std::map<BlockType, std::vector<Block*>> levelBlocksByType;
    std::vector<BlockName> blockNames;
};
