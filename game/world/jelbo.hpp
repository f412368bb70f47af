#pragma once
// Jelbo, the character the player rides down the slide with, sitting in its float. The builder
// dresses the "Player" object with the whole character and hands back the parts the player
// controller drives:
//
//   Player (scale 4.5, the character's normal size)
//     [0] JelboAnimatedParent   animatedParent: "Idle", "Jump", "JumpPool" -> "Jelbo_jump_Piscina"
//                               -> "Jelbo_Pool_Float"
//           [0] JelboBody       the flying body: what the camera follows during jumps; it
//                               fits the model to the slide (about 7 world units tall)
//                 FloatPivot > JelboFloat           floatAnimator: "Dead", "Upside", "Downside"
//                    FloatRing                      floatRenderer (material from the catalogue)
//                    LowPivot > JelboLow            lowAnimator: "Jelbo_Shock", "Jelbo_Shock_2",
//                                                                "Jelbo_Happy"
//                       [0] Hips (legs, pants, shoes)
//                       [1] Torso (arms, head with the face, AccessoryAnchor)
//                       [2] HipsStanding (the same standing; hidden unless a screen shows
//                           Jelbo on its feet)
//     NormalPos, VerticalLoopPos                    the two camera poses
//
// The body pieces share one material (shader "character") whose "_Shoes" and "_Pants" textures
// dress the shoes and the pants, so changing clothes is two texture swaps.

#include <string_view>

#include "engine/render/material.hpp"
#include "game/world/jelbo_meshes.hpp"
#include "game/level/run_geometry.hpp"
#include "game/player/jelbo_animator.hpp"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace world {

namespace jelbo {
// The three animators' state and trigger names, shared with the player.
using namespace ::jelbo_animator;
// The lower body's two poses, as the animated parent reaches them.
inline constexpr const char* kSeatedHips = "Hips";
inline constexpr const char* kStandingHips = "HipsStanding";
inline constexpr const char* kLowBodyPath = "JelboBody/FloatPivot/JelboFloat/LowPivot/JelboLow";

// The character's normal uniform scale (the power-up grows it and brings it back to this).
inline constexpr float kNormalScale = run_geometry::kPlayerScale;
// Jelbo grows to a little over twice its size with the power-up: big enough to feel mighty and
// to sweep obstacles aside, small enough that the slide ahead stays in view from the camera.
inline constexpr float kPowerUpScale = 10.f;
// How far (world units, at the normal scale) the dive into the pool ends below the slide's
// surface where the jump begins: the pool's water depth (content/blocks/pool.json), so Jelbo
// ends floating on the surface. How long the dive lasts (seconds of game time), and when it
// meets the water: the pool's splash goes up 270 units past its jump trigger, which the run
// covers at its 230 units a second in this time.
inline constexpr float kPoolDiveDrop = 18.f;
inline constexpr float kPoolDiveLength = 2.f;
inline constexpr float kPoolDiveLanding = 270.f / 230.f;
// The jump over a gap: its length in seconds of game time (a jump block's 897 units at the
// run's 230 units per second) and its peak height in world units.
inline constexpr float kJumpLength = 897.f / 230.f;
inline constexpr float kJumpHeight = 70.f;
}  // namespace jelbo

struct JelboParts {
    engine::GameObject* root = nullptr;  // the player object dressed
    engine::Animator* animatedParent = nullptr;
    engine::Transform* flyingBody = nullptr;  // first child of the animated parent
    engine::Animator* floatAnimator = nullptr;
    engine::Animator* lowAnimator = nullptr;
    engine::MeshRenderer* floatRenderer = nullptr;
    engine::MaterialPtr bodyMaterial;              // "_MainTex", "_Shoes", "_Pants"
    engine::Transform* accessoryAnchor = nullptr;  // on top of the head
    engine::Transform* normalPos = nullptr;
    engine::Transform* verticalLoopPos = nullptr;
};

// Builds the character under `player` (which it scales to jelbo::kNormalScale), its pieces cut
// for `detail`. Call it before the player's components look for their animators; the float
// starts with the default float material and the body with the default shoes and pants.
JelboParts BuildJelbo(engine::GameObject& player,
                      jelbo_meshes::Detail detail = jelbo_meshes::Detail::CLOSE_UP);

}  // namespace world
