#pragma once
// The pieces Jelbo is modelled from, in the character's own units (the player object's scale of
// 4.5 turns them into world units). Each piece is one mesh for one object, so the whole
// character is a handful of draws; vertex colours tell the body shader where the shoes (red)
// and the pants (green) go, white is skin from the atlas.

#include "engine/render/mesh.hpp"

namespace world::jelbo_meshes {

// The model's own units times this are the player's units. It makes the float's rim reach as far
// from the centre (about 5.7 world units) as the pickup cast reaches a coin (its 2 units and the
// coin's 3.2), so what the float touches is what it takes, and keeps Jelbo a little taller than
// the obstacles it dodges.
inline constexpr float kModelScale = 0.75f;

// Where the pieces sit, shared by the meshes and the hierarchy that carries them.
inline constexpr float kFloatMajorRadius = 1.2f;
inline constexpr float kFloatMinorRadius = 0.5f;
inline constexpr float kFloatHeight = 0.45f;  // the ring's centre above the water line
inline constexpr glm::vec3 kHipsAt{0.f, 0.62f, 0.f};
inline constexpr glm::vec3 kTorsoAt{0.f, 0.95f, -0.05f};
inline constexpr glm::vec3 kHeadAt{0.f, 1.25f, 0.02f};  // in the torso
inline constexpr float kHeadRadius = 0.78f;
inline constexpr glm::vec3 kShoulderAt{0.5f, 0.55f, 0.f};  // right shoulder, in the torso
inline constexpr float kArmRestAngle = 55.f;               // degrees out from hanging straight down
// How far below the hips' origin the standing legs' soles are.
inline constexpr float kStandingSole = 1.05f;

// How finely the pieces are cut. Close up (the customisation room, the finish screen) every curve
// is smooth. In a run the camera stays far behind, where Jelbo is a few dozen pixels tall: three
// fifths of the segments draw the same outline (each chord well under a pixel off the curve) with
// a third of the triangles, which a phone's GPU pays for more than for the pixels they cover.
enum class Detail { CLOSE_UP, RUN };

engine::MeshPtr Hips(Detail detail);   // pants, legs over the front of the ring, shoes
// The same standing: the legs straight down, the soles at kStandingSole below the hips.
engine::MeshPtr StandingHips(Detail detail);
engine::MeshPtr Torso(Detail detail);  // belly and chest
engine::MeshPtr Head(Detail detail);   // the painted face and hair, ears, nose, a curl on top
engine::MeshPtr Arm(Detail detail);    // hangs down from its shoulder pivot; one mesh for both
engine::MeshPtr FloatRing(Detail detail);

}  // namespace world::jelbo_meshes
