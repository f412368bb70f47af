#pragma once
// Keeps the spawn pools and the spawner of the run. At boot it registers; the spawner, its block
// tables and the pools join it with the spawning code.

#include <functional>
#include <vector>

#include "game/core/initializable.hpp"

class SpawnerManager : public Floatwell::Utils::InitializableSingleton<SpawnerManager> {
public:
    static constexpr std::string_view kTypeName = "SpawnerManager";

    // Raised once, the first time the pools are filled.
    static inline std::vector<std::function<void()>> OnPoolsReady;
};
