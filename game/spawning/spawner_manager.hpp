#pragma once
// The spawner manager lives for the whole app: it knows the block and item templates and the
// block designs allowed per level, fills the spawn pools at start-up and hands out pieces. The
// spawner of the loaded game scene registers with it when a run starts.

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string_view>
#include <vector>

#include "game/core/block_name.hpp"
#include "game/core/initializable.hpp"
#include "game/spawning/level_spawner_data.hpp"
#include "game/spawning/scene_run_environment.hpp"

class Block;
class Spawner;
class Unit;

class SpawnerManager : public Floatwell::Utils::InitializableSingleton<SpawnerManager> {
public:
    static constexpr std::string_view kTypeName = "SpawnerManager";

    // The spawner of the loaded game scene, if any.
    engine::Ref<Spawner> spawner;
    // Authored: entry i belongs to level index i.
    std::vector<LevelSpawnerData> levelDatas;
    // Authored: the item templates (coin, obstacle, power-up).
    std::vector<Unit*> spawnableUnits;
    // Authored: one block template per BlockName, in BlockName order.
    std::vector<Block*> blockTemplates;

    std::map<BlockName, Block*> blocksTemplatesByName;
    std::map<int, LevelSpawnerData*> levelSpawnerDatasByLevelIndex;

    // Raised once, the first time the pools are filled.
    static inline std::vector<std::function<void()>> OnPoolsReady;
    bool poolsReadyFirstTime = false;
    // Parent of every pool: "Pools", under the manager.
    engine::GameObject* poolsParent = nullptr;

    void Init() override;
    void AfterManagersInit() override;
    void OnDestroy() override;

    void InitPools(const std::function<void()>& afterLoad, bool setPoolsReady);
    // The piece from pool `spawnID`, in play; null (after "Spawn error " + id + " _" + reason)
    // when it cannot be had.
    Unit* GetPooledSpawnUnit(std::string_view spawnID, const glm::vec3& position,
                             bool forceInstantiate);
    // Makes, before the run starts, every piece the level's run can have in play at once: each of
    // its designs as often as the spawner keeps blocks, and the items those blocks can carry, with
    // room on every block's items holder for any item it may come to hold. Pieces made, or
    // lists grown, mid-run would allocate on the frame they are needed.
    void WarmPools(int levelIndex, int blocksInPlay);
    // The level list changed (a player's song imported or removed): the designs of every level
    // are filed again, and pools made for designs no level used before.
    void ReplaceLevelDatas(std::vector<LevelSpawnerData> datas);
    // The designs of `kind` that the level may use; null when it has none.
    const std::vector<Block*>* LevelBlocksOfType(int levelIndex, BlockType kind) const;

    // Where new pieces are made: far behind the slide, out of sight.
    static constexpr glm::vec3 kItemMakePosition{0.f, 0.f, -100000.f};

private:
    // Each level's designs, filed under their kinds.
    void FileLevelDesigns();

    // What the block levels manager asks of the run, answered by the scene's components.
    SceneRunEnvironment runEnvironment_;
};
