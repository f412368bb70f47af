/*
 * Hands out pieces from named pools, reusing a parked one before copying the template. The manager
 * owns the pools, but the pieces live in the scene under each pool's parent object. Once that
 * parent is gone the unit pointers can't be used, so Find and DisableAllUnits drop such a pool
 * first.
 */
#include "game/spawning/spawn_pool_manager.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/spawning/unit.hpp"

using Pool = SpawnPoolManager::SpawnableUnitsPool;

Pool::SpawnableUnitsPool(std::string spawnID_, Unit* spawnUnit, int size_, bool canGrow_,
                         engine::GameObject* poolsParent)
    : spawnID(std::move(spawnID_)), spawnableUnit(spawnUnit), size(size_), canGrow(canGrow_) {
    // A negative size would become a huge count in the cast. This only reserves room; no piece is
    // made yet.
    pooledItems.reserve(static_cast<size_t>(std::max(size, 0)));
    hierarchyParent = engine::GameObject::Create("Pool: " + spawnID, poolsParent);
}

Unit* Pool::GetItem(const glm::vec3& position, bool forceInstantiate) {
    if (!forceInstantiate) {
        // New copies join at the back, so the scan picks the earliest made piece that is parked,
        // not the one parked longest.
        for (Unit* unit : pooledItems) {
            if (unit->isInPool) {
                unit->IsInPool(false);
                return unit;
            }
        }
        if (!canGrow) {
            engine::Log::Warning("Pool limit reached!");
            return nullptr;
        }
    }
    // A forced request gets here past both the scan and the canGrow check.
    InstantiateItem(position);
    Unit* last = pooledItems.back();
    last->IsInPool(false);
    return last;
}

Unit* Pool::InstantiateItem(const glm::vec3& position) {
    if (!spawnableUnit) return nullptr;
    engine::GameObject* copy =
        engine::Instantiate(spawnableUnit->gameObject(), hierarchyParent.Get());
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* unit = copy->GetComponent<Unit>();
    unit->IsInPool(true);
    unit->spawnId = spawnID;
    pooledItems.push_back(unit);
    return unit;
}

SpawnPoolManager& SpawnPoolManager::Instance() {
    static SpawnPoolManager instance;
    return instance;
}

Pool* SpawnPoolManager::Find(std::string_view spawnID) {
    auto it = spawnUnitsPools.find(spawnID);
    if (it == spawnUnitsPools.end()) return nullptr;
    if (!it->second->hierarchyParent) {
        spawnUnitsPools.erase(it);
        return nullptr;
    }
    return it->second.get();
}

Pool& SpawnPoolManager::Add(std::unique_ptr<Pool> pool) {
    Pool& added = *pool;
    // The move is only a cast until the assignment, so the name can still be read for the key. A
    // pool already under that name is destroyed.
    spawnUnitsPools[pool->spawnID] = std::move(pool);
    return added;
}

void SpawnPoolManager::DisableAllUnits() {
    std::erase_if(spawnUnitsPools,
                  [](const auto& entry) { return !entry.second->hierarchyParent; });
    for (auto& [name, pool] : spawnUnitsPools)
        for (Unit* unit : pool->pooledItems)
            if (unit->isInPool) unit->IsInPool(true);
}

void SpawnPoolManager::Clear() {
    spawnUnitsPools.clear();
}
