/*
 * Gives each kind its default ride, whatever the level.
 */
#include "game/level/level_run_environment.hpp"

BlockRide LevelRunEnvironment::RideOf(int, BlockType kind) const {
    return DefaultRide(kind);
}
