#pragma once
// The flying objects of a run: a zeppelin, a hot-air balloon and a small plane, each flying once
// along its own drawn line above and beside the slide. The block levels manager copies one when
// its time comes, places it ahead of the player and removes it when its flight has played through.

#include "game/level/flying_object_type.hpp"

namespace engine {
class GameObject;
}
class BlockLevelsManager;

namespace world {

// One flying object template of `kind`, active, under `parent`: a root placed by the manager, its
// "FlightLine" (a line drawn in the root's space, not rendered) and its "Body", which follows the
// line and whose animator's one state lasts the flight.
engine::GameObject* BuildFlyingObjectTemplate(FlyingObjectType kind, engine::GameObject* parent);

// Builds one template per kind under an inactive "OvniTemplates" child of the manager and files
// each under its kind.
void InstallFlyingObjects(BlockLevelsManager& manager);

}  // namespace world
