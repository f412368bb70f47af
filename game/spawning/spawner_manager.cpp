/*
 * Turns the authored templates into named pools and per-level lists of designs, then serves both
 * to the spawner. Init files the designs by kind, and AfterManagersInit makes the pools and the
 * level index. WarmPools fills those pools for one level before its run, so it depends on both
 * steps. A template's object name is its pool's key throughout, which is what lets levels share a
 * pool.
 */
#include "game/spawning/spawner_manager.hpp"

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/item_grid.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"

namespace {

// The pools the manager makes start with one piece and grow as the run needs.
constexpr int kInitialPoolSize = 1;

}  // namespace

void SpawnerManager::Init() {
    if (!Register()) return;
    if (engine::Runtime::HasCurrent()) spawner = engine::FindObjectOfType<Spawner>();

    blocksTemplatesByName.clear();
    // The loop stops at the shorter of the name count and the template list, so names without an
    // entry stay out of the map and are reported when a level asks for them.
    for (int i = 0; i < kBlockNameCount && i < static_cast<int>(blockTemplates.size()); ++i)
        blocksTemplatesByName[static_cast<BlockName>(i)] = blockTemplates[static_cast<size_t>(i)];

    FileLevelDesigns();
    initialized = true;
}

void SpawnerManager::FileLevelDesigns() {
    for (LevelSpawnerData& data : levelDatas) {
        // Clearing first lets the designs be filed again without doubling them. A name listed
        // twice in one level is filed twice, and so takes two of the places the spawner draws
        // from.
        data.levelBlocksByType.clear();
        for (BlockName name : data.blockNames) {
            auto it = blocksTemplatesByName.find(name);
            if (it == blocksTemplatesByName.end() || !it->second) {
                engine::Log::Error("Error: no block template for " + std::string(EnumName(name)));
                continue;
            }
            data.levelBlocksByType[it->second->blockType].push_back(it->second);
        }
    }
}

// The index is emptied before InitPools runs, because try_emplace there would keep the old entries
// and their dangling pointers.
void SpawnerManager::ReplaceLevelDatas(std::vector<LevelSpawnerData> datas) {
    levelDatas = std::move(datas);
    // The index held pointers into the list it replaces.
    levelSpawnerDatasByLevelIndex.clear();
    FileLevelDesigns();
    InitPools(nullptr, true);
}

void SpawnerManager::AfterManagersInit() {
    if (auto* levels = BlockLevelsManager::Instance()) levels->SetEnvironment(&runEnvironment_);
    InitPools(nullptr, true);
}

void SpawnerManager::OnDestroy() {
    if (Instance() == this) {
        // The environment is a member of this object, so the levels manager must let go of it
        // here, but only if it has not been given another one since.
        if (auto* levels = BlockLevelsManager::Instance())
            if (&levels->Environment() == &runEnvironment_) levels->SetEnvironment(nullptr);
    }
}

// Can run again: pools found by name and levels already indexed are kept, and only what is new is
// added. afterLoad runs only when setPoolsReady is false.
void SpawnerManager::InitPools(const std::function<void()>& afterLoad, bool setPoolsReady) {
    SpawnPoolManager& pools = SpawnPoolManager::Instance();
    if (!poolsParent) poolsParent = engine::GameObject::Create("Pools", &gameObject());

    for (Unit* item : spawnableUnits) {
        if (!item) continue;
        const std::string& name = item->gameObject().name();
        if (pools.Find(name)) continue;
        auto& pool = pools.Add(std::make_unique<SpawnPoolManager::SpawnableUnitsPool>(
            name, item, kInitialPoolSize, true, poolsParent));
        // The piece is taken into play and parked at once, so it waits inactive at the parking
        // position.
        pool.GetItem(kItemMakePosition, true)->IsInPool(true);
    }

    for (int k = 0; k < static_cast<int>(levelDatas.size()); ++k) {
        LevelSpawnerData& data = levelDatas[static_cast<size_t>(k)];
        // Points into levelDatas, so the entry holds only as long as that list is not replaced or
        // resized.
        levelSpawnerDatasByLevelIndex.try_emplace(k, &data);
        for (BlockName name : data.blockNames) {
            auto it = blocksTemplatesByName.find(name);
            if (it == blocksTemplatesByName.end() || !it->second) continue;
            const std::string& poolName = it->second->gameObject().name();
            if (pools.Find(poolName)) continue;
            auto& pool = pools.Add(std::make_unique<SpawnPoolManager::SpawnableUnitsPool>(
                poolName, it->second, kInitialPoolSize, true, poolsParent));
            pool.GetItem(glm::vec3(0.f), true)->IsInPool(true);
        }
    }

    if (afterLoad && !setPoolsReady) afterLoad();
    if (!poolsReadyFirstTime) {
        // Set before the callbacks, so one that calls InitPools again does not raise them a second
        // time.
        poolsReadyFirstTime = true;
        for (auto& callback : OnPoolsReady)
            if (callback) callback();
    }
}

namespace {
// New pieces take part in the physics world once, so taking them later only switches them on.
void TopUp(SpawnPoolManager::SpawnableUnitsPool& pool, size_t count, const glm::vec3& at) {
    // The count is the total the pool should hold, so warming a pool that is already full makes
    // nothing. A pool that cannot make another piece ends the loop instead of spinning it forever.
    while (pool.pooledItems.size() < count) {
        Unit* unit = pool.InstantiateItem(at);
        if (!unit) return;
        unit->IsInPool(false);
        unit->IsInPool(true);
    }
}
}  // namespace

void SpawnerManager::WarmPools(int levelIndex, int blocksInPlay) {
    // One block more than the row: the next one is placed while the oldest, out of the row, is
    // still going back to its pool.
    const size_t blocks = static_cast<size_t>(std::max(blocksInPlay, 0) + 1);
    // One piece for each line and lane of every block: a row of 4 gives 5 blocks, hence 5 x
    // kLinesPerBlock x kSectionLanes. Each item kind other than a power-up gets this many, as if
    // it alone filled every cell.
    const size_t cells = blocks * kLinesPerBlock * kSectionLanes;
    SpawnPoolManager& pools = SpawnPoolManager::Instance();
    size_t itemPieces = 0;
    for (Unit* item : spawnableUnits) {
        if (!item) continue;
        auto* pool = pools.Find(item->gameObject().name());
        if (!pool) continue;
        // A block rolls for one power-up at most.
        const bool powerUp = item->GetComponent<PowerUpItem>() != nullptr;
        TopUp(*pool, powerUp ? blocks : cells, kItemMakePosition);
        // Sums the pieces of all item pools, the room each block's holder gets below, so no mix of
        // items can outgrow it.
        itemPieces += pool->pooledItems.size();
    }
    auto data = levelSpawnerDatasByLevelIndex.find(levelIndex);
    // The index is filled by InitPools; a level missing from it still has its item pools warmed,
    // but no block pools.
    if (data == levelSpawnerDatasByLevelIndex.end() || !data->second) return;
    for (BlockName name : data->second->blockNames) {
        auto it = blocksTemplatesByName.find(name);
        if (it == blocksTemplatesByName.end() || !it->second) continue;
        auto* pool = pools.Find(it->second->gameObject().name());
        if (!pool) continue;
        TopUp(*pool, blocks, kItemMakePosition);
        for (Unit* unit : pool->pooledItems)
            if (auto* block = dynamic_cast<Block*>(unit)) block->ReserveItemsHolder(itemPieces);
    }
}

Unit* SpawnerManager::GetPooledSpawnUnit(std::string_view spawnID, const glm::vec3& position,
                                         bool forceInstantiate) {
    SpawnPoolManager::SpawnableUnitsPool* pool = SpawnPoolManager::Instance().Find(spawnID);
    if (!pool) {
        engine::Log::Error("Spawn error " + std::string(spawnID) + " _" +
                           "there is no pool of that name");
        return nullptr;
    }
    // A pool that may not grow has already said "Pool limit reached!".
    return pool->GetItem(position, forceInstantiate);
}

// Falls back to the list itself when the index has no such level, as before InitPools has run. An
// empty list is returned as null, so a caller holding a pointer can pick from it without checking
// the size. The pointer lasts until the designs are filed again.
const std::vector<Block*>* SpawnerManager::LevelBlocksOfType(int levelIndex, BlockType kind) const {
    auto data = levelSpawnerDatasByLevelIndex.find(levelIndex);
    const LevelSpawnerData* level = nullptr;
    if (data != levelSpawnerDatasByLevelIndex.end())
        level = data->second;
    else if (levelIndex >= 0 && levelIndex < static_cast<int>(levelDatas.size()))
        level = &levelDatas[static_cast<size_t>(levelIndex)];
    if (!level) return nullptr;
    auto it = level->levelBlocksByType.find(kind);
    if (it == level->levelBlocksByType.end() || it->second.empty()) return nullptr;
    return &it->second;
}
