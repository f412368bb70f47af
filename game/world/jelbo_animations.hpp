#pragma once
// Jelbo's three animators, authored as data: the animated parent (idle, the jump over a gap, the
// dive into the pool), the float (bobbing, the two twirls, the wipe-out) and the lower body
// (breathing, the two coin squashes). Every state of an animator moves the same properties, so
// leaving any state for another never leaves a limb where the first one put it.

#include "engine/anim/animator.hpp"
#include "game/world/jelbo_meshes.hpp"

namespace world::jelbo_animations {

// The animated parent rests this high above the player's origin, so its turns pivot about the
// character's middle; its first child, the body, sits as far below it.
inline constexpr float kPivotHeight = 1.5f * jelbo_meshes::kModelScale;

engine::AnimatorControllerPtr AnimatedParent();
engine::AnimatorControllerPtr Float();
engine::AnimatorControllerPtr LowBody();
// The animated parent on display in the customisation room: "Idle_SinFlotador" (showing the
// clothes: standing on its feet, a slow turn from side to side without the float) and "Idle_B"
// (sitting in the float, bobbing). Both loop and move the same properties, the seated and
// standing lower bodies included.
engine::AnimatorControllerPtr Showcase();

}  // namespace world::jelbo_animations
