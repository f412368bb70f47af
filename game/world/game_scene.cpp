// "GamePruebaLoop": one run. The player on its float, the follow camera with the sky, the world
// bend, the spawner that lays the slide out ahead, the reveal volume that shows the items as
// they come near, the combo badge, the drag-to-start gate and the HUD. The state machine finds
// these when the scene has loaded and asks the spawner for the first blocks.

#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/level/run_geometry.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/dragging.hpp"
#include "game/player/player_controller.hpp"
#include "game/player/ride_ahead.hpp"
#include "game/spawning/spawn_trigger.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/art/art.hpp"
#include "game/world/combo_badge.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/game_hud.hpp"
#include "game/world/jelbo.hpp"
#include "game/world/main_camera.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/spawn_templates.hpp"

namespace world {

namespace {

// The player's trigger sphere, in the player's own units (its normal scale is 4.5).
constexpr float kPlayerTriggerRadius = run_geometry::kPlayerTriggerRadius;
// The rate of the roll's blend toward the drag's target roll, per second.
constexpr float kRollBlendRate = 10.f;
// The reveal volume spans the slide from just behind the player to this far ahead: everything
// it covers when the run starts shows at once, later items as its front reaches them.
constexpr float kRevealReach = 420.f;
constexpr float kRevealBehind = 20.f;
constexpr float kRevealWidth = 80.f;
constexpr float kRevealHeight = 400.f;

PlayerController* BuildPlayer() {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    const JelboParts parts = BuildJelbo(*player, jelbo_meshes::Detail::RUN);
    player->AddComponent<engine::Rigidbody>();
    auto* trigger = player->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kPlayerTriggerRadius);
    trigger->isTrigger = true;

    PlayerController::Parts wiring;
    wiring.animatedParent = parts.animatedParent;
    wiring.floatAnimator = parts.floatAnimator;
    wiring.lowAnimator = parts.lowAnimator;
    wiring.floatRenderer = parts.floatRenderer;
    wiring.accessoryAnchor = parts.accessoryAnchor;
    wiring.normalPos = parts.normalPos;
    wiring.verticalLoopPos = parts.verticalLoopPos;
    wiring.floatMaterials = &FloatCatalogue();
    wiring.accessoryInfo = &AccessoryCatalogue();
    wiring.powerUpFloatMaterial = art::GetMaterial("float_powerup");
    PlayerController::Tuning tuning;
    tuning.maxPowerScale = jelbo::kPowerUpScale;
    tuning.loopingRotationSpeed = kRollBlendRate;
    return player->AddComponent<PlayerController>(std::move(wiring), tuning);
}

void BuildRevealVolume(engine::GameObject& player) {
    engine::GameObject* volume = engine::GameObject::Create("SpawnTrigger");
    volume->AddComponent<SpawnTrigger>();
    volume->AddComponent<engine::Rigidbody>();
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->SetSize({kRevealWidth, kRevealHeight, kRevealReach + kRevealBehind});
    box->center = {0.f, 0.f, 0.5f * (kRevealReach - kRevealBehind)};
    auto* ride = volume->AddComponent<RideAhead>();
    ride->target = &player;
}

}  // namespace

void BuildGameScene(engine::Scene&) {
    PlayerController* player = BuildPlayer();
    BuildMainCamera();
    BuildWorldBender();
    MakeSpawner();
    BuildRevealVolume(player->gameObject());
    player->SetComboBadge(BuildComboBadge(&player->gameObject()));
    engine::GameObject::Create("DragToStart")->AddComponent<Dragging>();
    BuildGameHud();
}

}  // namespace world
