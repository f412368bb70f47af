#pragma once
// The spawning prefabs: the item templates ("COIN", "Obstacle", "Power_Up") and one block
// template per block design, built from the design content at start-up, and the game scene's
// spawner. Templates live inactive under the spawner manager; meshes are shared between
// templates (and with every pooled copy).

#include <vector>

#include "game/content/block_designs_file.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/level_spawner_data.hpp"

namespace engine {
class GameObject;
}
class Block;
class SpawnerManager;
class Spawner;
class Unit;

namespace world {

// One item template, active, under `parent`.
Unit* BuildItemTemplate(BlockItemType type, engine::GameObject* parent);
// One block template, active, under `parent`.
Block* BuildBlockTemplate(const BlockDesignDescription& design, engine::GameObject* parent);

// Builds every template under an inactive "Templates" child of the manager and gives the
// manager its templates and per-level design lists (before its Init).
void InstallSpawning(SpawnerManager& manager, const SpawnerContent& content);
// One entry a level index: the designs its runs draw from.
std::vector<LevelSpawnerData> LevelSpawnerDatas(const SpawnerContent& content);

// The game scene's spawner ("Spawner"), with the item line spacing that spreads a block's six
// lines over its whole length.
Spawner* MakeSpawner(engine::GameObject* parent = nullptr);
// Item line spacing in the game scene: a block's six lines spread evenly over its 300 units
// (lines at 25, 75, ... 275, and 50 on to the next block's first line), about 4.6 lines a
// second at run speed. The code default of 8 would crowd them into the block's first 48 units.
inline constexpr float kSceneItemLineSpacing = 50.f;

}  // namespace world
