#pragma once
// Scene builders: the authored content of every scene, as a level editor would hold it.

#include "game/world/game_world.hpp"

namespace world {

void RegisterScenes(engine::Runtime& runtime, const WorldOptions& options);

}  // namespace world
