/*
 * Counts rest time only between leaps, then swaps the jump's two markers unless the fish already
 * stands at the starting one, and starts it.
 */
#include "game/world/leaping_fish.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "game/player/line_follower.hpp"

void LeapingFish::OnCloned(const engine::CloneMap& map) {
    // Without this a clone would drive the original's jump.
    leap = map.Remap(leap);
}

void LeapingFish::Update() {
    if (!leap || leap->startMove) return;
    resting_ += engine::Time::deltaTime();
    if (resting_ < rest) return;
    resting_ = 0.f;
    // Back the way it came.
    if (leap->transform().position() != leap->sunrise->position())
        std::swap(leap->sunrise, leap->sunset);
    leap->StartJumpMove();
}
