#pragma once
// The pools of pieces: blocks and items are made once and reused for the whole life of the app.
// A piece that leaves play is parked in its pool (Unit::IsInPool) and handed out again later,
// always the oldest parked piece first. There is one pool per kind of piece, named after its
// template ("COIN", "Obstacle", "Power_Up" and one per block design).
//
// Taking a piece is a linear scan of its pool: pools stay small (a handful of blocks, a few
// dozen items in play), so there is no free list.

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}
class Unit;

class SpawnPoolManager {
public:
    class SpawnableUnitsPool {
    public:
        // `hierarchyParent` holds the pool's pieces: an object named "Pool: " + the pool name,
        // made under `poolsParent` (the spawner manager's "Pools").
        SpawnableUnitsPool(std::string spawnID, Unit* spawnUnit, int size, bool canGrow,
                           engine::GameObject* poolsParent = nullptr);

        // The oldest parked piece, now in play where it was parked; or, when none is parked (or
        // `forceInstantiate`), a new one when the pool may grow. Null otherwise.
        Unit* GetItem(const glm::vec3& position, bool forceInstantiate);
        // A new parked piece, copied from the template at `position`.
        Unit* InstantiateItem(const glm::vec3& position);

        std::string spawnID;
        Unit* spawnableUnit = nullptr;
        int size = 0;
        bool canGrow = false;
        std::vector<Unit*> pooledItems;
        engine::Ref<engine::GameObject> hierarchyParent;
    };

    static SpawnPoolManager& Instance();

    std::map<std::string, std::unique_ptr<SpawnableUnitsPool>, std::less<>> spawnUnitsPools;

    // Null when no pool has that name. A pool whose pieces went with their scene (an earlier
    // runtime's, or a manager destroyed since) is forgotten here rather than handed out.
    SpawnableUnitsPool* Find(std::string_view spawnID);
    SpawnableUnitsPool& Add(std::unique_ptr<SpawnableUnitsPool> pool);
    // Parks again every piece marked parked (inactive, at the parking position); pieces in play
    // are left alone.
    void DisableAllUnits();
    // Forgets every pool (the pieces stay where they are): for a new app start and the tests.
    void Clear();

private:
    SpawnPoolManager() = default;
};
