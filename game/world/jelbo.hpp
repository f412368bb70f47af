#pragma once
// Jelbo, the character the player rides down the slide with, sitting in its float. The builder
// dresses the "Player" object with the whole character and hands back the parts the player
// controller drives:
//
//   Player (scale 4.5, the character's normal size)
//     [0] JelboAnimatedParent   animatedParent: "Idle", "Jump", "JumpPool" -> "Jelbo_jump_Piscina"
//           [0] JelboBody       the flying body: what the camera follows during jumps; it
//                               fits the model to the slide (about 7 world units tall)
//                 FloatPivot > JelboFloat           floatAnimator: "Dead", "Upside", "Downside"
//                    FloatRing                      floatRenderer (material from the catalogue)
//                    LowPivot > JelboLow            lowAnimator: "Jelbo_Shock", "Jelbo_Shock_2"
//                       [0] Hips (legs, pants, shoes)
//                       [1] Torso (arms, head with the face, AccessoryAnchor)
//     NormalPos, VerticalLoopPos                    the two camera poses
//
// The body pieces share one material (shader "character") whose "_Shoes" and "_Pants" textures
// dress the shoes and the pants, so changing clothes is two texture swaps.

#include <string_view>

#include "engine/render/material.hpp"
#include "game/world/jelbo_meshes.hpp"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace world {

// State and trigger names of the three animators.
namespace jelbo {
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kJumpTrigger = "Jump";
inline constexpr std::string_view kJumpState = "Jelbo_jump";
inline constexpr std::string_view kJumpPoolTrigger = "JumpPool";
inline constexpr std::string_view kPoolDiveState = "Jelbo_jump_Piscina";
inline constexpr std::string_view kDeadTrigger = "Dead";
inline constexpr std::string_view kDeadState = "Jelbo_Dead";
inline constexpr std::string_view kUpsideTrigger = "Upside";
inline constexpr std::string_view kUpsideState = "Float_Upside";
inline constexpr std::string_view kDownsideTrigger = "Downside";
inline constexpr std::string_view kDownsideState = "Float_Downside";
inline constexpr std::string_view kShockState = "Jelbo_Shock";
inline constexpr std::string_view kShockPoweredState = "Jelbo_Shock_2";

// The character's normal uniform scale (the power-up grows it and brings it back to this).
inline constexpr float kNormalScale = 4.5f;
// How far (world units, at the normal scale) the dive into the pool ends below the slide's
// surface where the jump begins, and how long the dive lasts (seconds of game time).
inline constexpr float kPoolDiveDrop = 30.f;
inline constexpr float kPoolDiveLength = 2.f;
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
