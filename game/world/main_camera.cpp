#include "game/world/main_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/world_bend.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/curved_changer.hpp"
#include "game/world/art/art.hpp"

namespace world {

namespace {

// Through the countdown the camera looks down at Jelbo from its running place;
// the start gate's blend then lifts its eyes to the slide ahead.
constexpr float kCountdownPitch = 38.f;
constexpr float kFieldOfView = 65.f;
constexpr float kSkyRadius = 2500.f;
// Each coin pulls the camera a little down and toward Jelbo for a tenth of a second: a small
// punch that the hand feels more than the eye sees.
constexpr float kCoinNudgeY = -2.5f;
constexpr float kCoinNudgeZ = 4.f;
// Behind and above Jelbo, far enough that the rider sits in the lower third of a portrait
// screen at the running pitch instead of on its bottom edge.
constexpr float kRunningHeight = 48.f;
constexpr float kRunningDistance = -78.f;

// The slide's sway: a push of this many world units at 100 units ahead,
// sideways and upward, going once around in three minutes, about the length of
// a song.
constexpr float kBendSideways = 4.5f;
constexpr float kBendUpward = 2.5f;
constexpr float kBendDegreesPerSecond = 2.f;

// Holds the parts' wake-up until they are all there, also outside a scene build
// (tests).
struct BuildScope {
    BuildScope() { engine::Runtime::Current().BeginBuild(); }
    ~BuildScope() { engine::Runtime::Current().EndBuild(); }
};

}  // namespace

MainCameraParts BuildMainCamera(engine::GameObject* parent) {
    BuildScope scope;
    MainCameraParts parts;
    engine::GameObject* object = engine::GameObject::Create("Main Camera", parent);
    object->SetTag("MainCamera");
    object->transform().SetEulerAngles({kCountdownPitch, 0.f, 0.f});
    parts.object = object;
    parts.camera = object->AddComponent<engine::Camera>();
    parts.camera->fieldOfView = kFieldOfView;

    engine::GameObject* sky = engine::GameObject::Create("Sky", object);
    parts.skyRenderer = sky->AddComponent<engine::MeshRenderer>();
    parts.skyRenderer->mesh = engine::meshes::SkySphere(kSkyRadius);
    parts.skyRenderer->SetSharedMaterial(art::GetMaterial("sky_noon"));

    parts.controller = object->AddComponent<CameraController>();
    parts.controller->skyRenderer = parts.skyRenderer;
    parts.controller->yOffset = kRunningHeight;
    parts.controller->zOffset = kRunningDistance;
    parts.controller->yOffsetStarWhenCollectStar = kCoinNudgeY;
    parts.controller->zOffsetStarWhenCollectStar = kCoinNudgeZ;
    return parts;
}

CurvedChanger* BuildWorldBender(engine::GameObject* parent) {
    BuildScope scope;
    engine::GameObject* object = engine::GameObject::Create("WorldBend", parent);
    object->AddComponent<engine::WorldBendController>();
    auto* changer = object->AddComponent<CurvedChanger>();
    changer->maximumX = kBendSideways;
    changer->maximumY = kBendUpward;
    changer->speed = kBendDegreesPerSecond;
    changer->curvedOn = false;  // flipped on the first frame: the world curves from the start
    return changer;
}

}  // namespace world
