/*
 * Assembles the character as a tree of objects under the player, gives its pieces shared meshes
 * and materials, and puts an animator on each of three nested levels. The tree's names matter as
 * much as its shape, because the animation tracks find the limbs by path. The returned parts are
 * plain pointers into that tree, apart from the body material, which is held by a shared handle.
 */
#include "game/world/jelbo.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/world/art/art.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/jelbo_animations.hpp"
#include "game/world/jelbo_meshes.hpp"

namespace world {

namespace {

using engine::GameObject;
namespace meshes = jelbo_meshes;

// The character's meshes are made once and shared by every Jelbo (run, menus, tests).
struct Meshes {
    explicit Meshes(meshes::Detail d)
        : hips(meshes::Hips(d)),
          torso(meshes::Torso(d)),
          head(meshes::Head(d)),
          arm(meshes::Arm(d)),
          standingHips(meshes::StandingHips(d)),
          ring(meshes::FloatRing(d)) {}
    engine::MeshPtr hips, torso, head, arm, standingHips, ring;
};
const Meshes& SharedMeshes(meshes::Detail detail) {
    // Both sets are built on the first call, whichever detail it asks for, and live until the
    // program ends, so the returned reference stays valid.
    static const Meshes closeUp(meshes::Detail::CLOSE_UP), run(meshes::Detail::RUN);
    return detail == meshes::Detail::CLOSE_UP ? closeUp : run;
}

GameObject* Child(const char* name, GameObject* parent, glm::vec3 at, glm::vec3 euler = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}

// Puts the material on as a shared one, so a texture swapped on the body material shows on every
// piece drawn with it.
engine::MeshRenderer* Draw(GameObject* o, engine::MeshPtr mesh, engine::MaterialPtr material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

engine::Animator* Animate(GameObject* o, engine::AnimatorControllerPtr controller) {
    auto* a = o->AddComponent<engine::Animator>();
    a->SetController(std::move(controller));
    return a;
}

// The camera's two poses, behind and above the character (world offsets at the normal scale).
constexpr glm::vec3 kNormalPosOffset{0.f, 85.f, -74.f};
constexpr float kNormalPitch = 17.3f;
constexpr glm::vec3 kVerticalLoopOffset{0.f, 30.f, -45.f};
constexpr float kVerticalLoopPitch = 26.f;

}  // namespace

JelboParts BuildJelbo(GameObject& player, jelbo_meshes::Detail detail) {
    const Meshes& m = SharedMeshes(detail);
    // Shared, so the customisation screen's shoes and pants are the ones worn on the slide.
    engine::MaterialPtr body = art::GetMaterial("character_body");
    WearStoredClothes(*body);
    JelboParts parts;
    parts.root = &player;
    parts.bodyMaterial = body;
    player.transform().SetLocalScale(glm::vec3(jelbo::kNormalScale));

    // The pivot goes up by this much and the body back down by the same, so at rest the body's
    // origin coincides with the player's.
    const float pivot = jelbo_animations::kPivotHeight;
    GameObject* animated = Child("JelboAnimatedParent", &player, {0, pivot, 0});
    animated->SetSiblingIndex(0);
    GameObject* flying = Child("JelboBody", animated, {0, -pivot, 0});
    flying->transform().SetLocalScale(glm::vec3(meshes::kModelScale));
    GameObject* floatPivot = Child("FloatPivot", flying, {});
    GameObject* floatObj = Child("JelboFloat", floatPivot, {});
    GameObject* ring = Child("FloatRing", floatObj, {0, meshes::kFloatHeight, 0});
    parts.floatRenderer = Draw(ring, m.ring, art::GetMaterial("float_red"));

    GameObject* lowPivot = Child("LowPivot", floatObj, {});
    GameObject* low = Child("JelboLow", lowPivot, {});
    Draw(Child("Hips", low, meshes::kHipsAt), m.hips, body);
    GameObject* torso = Child("Torso", low, meshes::kTorsoAt);
    Draw(torso, m.torso, body);
    GameObject* head = Child("Head", torso, meshes::kHeadAt);
    Draw(head, m.head, body);
    // The head's sphere is centred on its object, so 0.92 of the radius lies just under the crown
    // and an accessory sits slightly sunk in rather than hovering.
    parts.accessoryAnchor =
        &Child("AccessoryAnchor", head, {0, meshes::kHeadRadius * 0.92f, 0})->transform();
    glm::vec3 shoulder = meshes::kShoulderAt;
    // The left arm is the right one mirrored: the same mesh, with the shoulder's x and the resting
    // angle negated.
    Draw(
        Child("ArmL", torso, {-shoulder.x, shoulder.y, shoulder.z}, {0, 0, -meshes::kArmRestAngle}),
        m.arm, body);
    Draw(Child("ArmR", torso, shoulder, {0, 0, meshes::kArmRestAngle}), m.arm, body);
    // Last, so the torso stays the lower body's second child; shown only where Jelbo stands.
    GameObject* standing = Child(jelbo::kStandingHips, low, meshes::kHipsAt);
    Draw(standing, m.standingHips, body);
    // Hidden from the start because both pairs of hips exist in every Jelbo and would otherwise be
    // drawn over each other.
    standing->SetActive(false);

    // The player's scale multiplies its children's positions, so the world offset is divided by it
    // first: 85 / 4.5 is about 18.9 local units, which comes out as 85 again. When the player
    // grows, the camera poses move away in proportion.
    parts.normalPos =
        &Child("NormalPos", &player, kNormalPosOffset / jelbo::kNormalScale, {kNormalPitch, 0, 0})
             ->transform();
    parts.verticalLoopPos =
        &Child("VerticalLoopPos", &player, kVerticalLoopOffset / jelbo::kNormalScale,
               {kVerticalLoopPitch, 0, 0})
             ->transform();

    // Each animator sits on the object its track paths start from, so moving one to another level
    // would leave its tracks pointing at the wrong limbs.
    parts.animatedParent = Animate(animated, jelbo_animations::AnimatedParent());
    parts.flyingBody = &flying->transform();
    parts.floatAnimator = Animate(floatObj, jelbo_animations::Float());
    parts.lowAnimator = Animate(low, jelbo_animations::LowBody());
    return parts;
}

}  // namespace world
