#include "game/world/flying_object_templates.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/line_follower.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace {

using engine::Color;
using engine::GameObject;
namespace meshes = engine::meshes;
namespace palette = art::palette;

constexpr Color kCanvas{0.96f, 0.96f, 0.92f, 1.f};
constexpr Color kWicker{0.62f, 0.44f, 0.26f, 1.f};
constexpr float kLookScale = 1.7f;

// How one kind flies: its line in the root's space (the root sits 60 ahead of the player, on the
// slide's axis) and its speed along it. Each line runs forward about as fast as the player rides
// (230 a second), so the object stays in view for its whole flight instead of falling behind.
struct Flight {
    const char* name;
    std::vector<glm::vec3> line;
    float speed;
};

Flight FlightOf(FlyingObjectType kind) {
    switch (kind) {
        case FlyingObjectType::ZEPPELIN:
            // High on the right, drifting across to the left.
            return {
                "Zepelin", {{70, 55, 180}, {40, 60, 700}, {-30, 66, 1300}, {-80, 72, 1900}}, 250.f};
        case FlyingObjectType::HOT_AIR_BALLOON:
            // Low on the left, rising slowly as the slide runs under it.
            return {"HotAirBalloon",
                    {{-55, 25, 160}, {-60, 38, 700}, {-40, 55, 1300}, {-45, 75, 1800}},
                    240.f};
        case FlyingObjectType::AIRPLANE:
        default:
            // From behind the camera, overtaking the player overhead and away on the right.
            return {
                "Airplane", {{-40, 40, -120}, {0, 45, 500}, {40, 52, 1400}, {90, 62, 2400}}, 330.f};
    }
}

float LineLength(const std::vector<glm::vec3>& line) {
    float length = 0;
    for (size_t k = 1; k < line.size(); ++k) length += glm::length(line[k] - line[k - 1]);
    return length;
}

glm::mat4 At(glm::vec3 p, glm::vec3 scale = glm::vec3(1.f), glm::vec3 eulerDegrees = {}) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), p);
    if (eulerDegrees.y != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.y), {0, 1, 0});
    if (eulerDegrees.x != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.x), {1, 0, 0});
    if (eulerDegrees.z != 0.f) m = glm::rotate(m, glm::radians(eulerDegrees.z), {0, 0, 1});
    return glm::scale(m, scale);
}

void Add(engine::Mesh& into, const std::shared_ptr<engine::Mesh>& part, const glm::mat4& at,
         const Color& color) {
    engine::Mesh copy = *part;
    copy.Complete();
    for (glm::vec4& c : copy.colors) c = color.ToVec4();
    into.Append(copy, at, false);
}

// Bodies face +z, the way their follower turns them.
std::shared_ptr<engine::Mesh> ZepelinMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const auto ball = meshes::Sphere(1.f, 20, 12);
    const auto box = meshes::Box({1, 1, 1});
    Add(*mesh, ball, At({0, 0, 0}, {9, 9, 26}), kCanvas);
    Add(*mesh, ball, At({0, 0, 0.5f}, {9.3f, 2.2f, 22}), palette::kCoral);
    Add(*mesh, box, At({0, -10, 2}, {3.5f, 2.5f, 8}), palette::kInk);
    Add(*mesh, box, At({0, 6, -20}, {0.8f, 8, 7}), palette::kCoral);
    Add(*mesh, box, At({0, -6, -20}, {0.8f, 6, 7}), palette::kCoral);
    Add(*mesh, box, At({0, 0, -20}, {16, 0.8f, 6}), palette::kCoral);
    return mesh;
}

std::shared_ptr<engine::Mesh> BalloonMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const auto ball = meshes::Sphere(1.f, 20, 14);
    const auto box = meshes::Box({1, 1, 1});
    Add(*mesh, ball, At({0, 14, 0}, {12, 14, 12}), palette::kRed);
    // Yellow gores: a thinner ball across each axis shows as stripes on the red one.
    Add(*mesh, ball, At({0, 14, 0}, {12.3f, 14.2f, 4}), palette::kYellow);
    Add(*mesh, ball, At({0, 14, 0}, {4, 14.2f, 12.3f}), palette::kYellow);
    for (float x : {-2.5f, 2.5f})
        for (float z : {-2.5f, 2.5f})
            Add(*mesh, box, At({x, -3, z}, {0.3f, 6, 0.3f}), palette::kInk);
    Add(*mesh, box, At({0, -7, 0}, {5.5f, 3.5f, 5.5f}), kWicker);
    return mesh;
}

std::shared_ptr<engine::Mesh> AirplaneMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const auto ball = meshes::Sphere(1.f, 16, 10);
    const auto box = meshes::Box({1, 1, 1});
    Add(*mesh, ball, At({0, 0, 0}, {3.2f, 3.2f, 13}), palette::kYellow);
    Add(*mesh, box, At({0, -0.5f, 2}, {30, 0.7f, 5}), palette::kBlue);
    Add(*mesh, box, At({0, 0.5f, -11}, {11, 0.5f, 3}), palette::kBlue);
    Add(*mesh, box, At({0, 3, -11}, {0.5f, 5, 3}), palette::kRed);
    Add(*mesh, ball, At({0, 1.8f, 3}, {1.8f, 1.6f, 3}), palette::kPoolLight);
    Add(*mesh, box, At({0, 0, 13.2f}, {0.6f, 9, 0.4f}), palette::kInk);
    return mesh;
}

std::shared_ptr<engine::Mesh> MeshOf(FlyingObjectType kind) {
    // Built once: every copy of a template draws the same mesh.
    static const std::shared_ptr<engine::Mesh> kMeshes[] = {ZepelinMesh(), BalloonMesh(),
                                                            AirplaneMesh()};
    const int k = static_cast<int>(kind);
    return kMeshes[k >= 0 && k < kFlyingObjectTypeCount ? k : 0];
}

engine::MaterialPtr FlyingObjectMaterial() {
    // Colours ride in the vertices: each flying object is one draw.
    static engine::MaterialPtr material = [] {
        auto m = std::make_shared<engine::Material>("lit", "ovni");
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

// One state that plays through once in the time the body takes to fly its line, with a gentle
// sway (the balloon and the airship) or a bank into the turn (the plane).
std::shared_ptr<engine::AnimatorController> FlightController(FlyingObjectType kind, float seconds) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayerDef layer;
    layer.defaultState = "Fly";
    engine::AnimatorStateDef fly;
    fly.name = "Fly";
    fly.length = seconds;
    fly.loop = false;
    engine::AnimationTrack sway;
    sway.path = "Look";
    sway.property = "localEulerAngles";
    const float roll = kind == FlyingObjectType::AIRPLANE ? 18.f : 4.f;
    const int swings = 4;
    for (int k = 0; k <= swings; ++k) {
        const float sign = k % 2 == 0 ? 1.f : -1.f;
        sway.keys.push_back({seconds * static_cast<float>(k) / swings,
                             glm::vec4(0.f, 0.f, k == 0 || k == swings ? 0.f : sign * roll, 0.f)});
    }
    fly.tracks.push_back(std::move(sway));
    layer.states.push_back(std::move(fly));
    controller->layers.push_back(std::move(layer));
    return controller;
}

}  // namespace

GameObject* BuildFlyingObjectTemplate(FlyingObjectType kind, GameObject* parent) {
    const Flight flight = FlightOf(kind);
    GameObject* root = GameObject::Create(flight.name, parent);

    GameObject* lineObject = GameObject::Create("FlightLine", root);
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositionCount(static_cast<int>(flight.line.size()));
    for (size_t k = 0; k < flight.line.size(); ++k)
        line->SetPosition(static_cast<int>(k), flight.line[k]);
    // The line is the flight's plan, not something in the sky.
    line->SetEnabled(false);

    GameObject* body = GameObject::Create("Body", root);
    body->transform().SetLocalPosition(flight.line.front());
    auto* follower = body->AddComponent<LineFollower>();
    follower->lineToFollow = line;
    follower->speed = flight.speed;
    follower->justOnce = true;

    GameObject* look = GameObject::Create("Look", body);
    // Seen from the camera a few hundred units back: drawn large enough to read at that range.
    look->transform().SetLocalScale(glm::vec3(kLookScale));
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    renderer->mesh = MeshOf(kind);
    renderer->SetSharedMaterial(FlyingObjectMaterial());

    body->AddComponent<engine::Animator>()->SetController(
        FlightController(kind, LineLength(flight.line) / flight.speed));
    return root;
}

void InstallFlyingObjects(BlockLevelsManager& manager) {
    GameObject* templates = GameObject::Create("OvniTemplates", &manager.gameObject());
    // Inactive: templates never fly; the manager's copies do.
    templates->SetActive(false);
    for (int k = 0; k < kFlyingObjectTypeCount; ++k) {
        const auto kind = static_cast<FlyingObjectType>(k);
        manager.flyingObjectScriptable.flyingObjectInfo[kind].templates = {
            BuildFlyingObjectTemplate(kind, templates)};
    }
}

}  // namespace world
