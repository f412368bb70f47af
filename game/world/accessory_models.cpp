#include "game/world/accessory_models.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/core/game_object.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/world/art/jelbo_atlas.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace {

using engine::Color;
using engine::GameObject;
namespace meshes = engine::meshes;
namespace palette = art::palette;

// The head's size in the anchor's units: the anchor sits on top of a head this round.
constexpr float kHead = 0.78f;
// The head's centre: the anchor sits on top of the head.
constexpr glm::vec3 kHeadCentre{0.f, -kHead * 0.92f, 0.f};
constexpr Color kInkDark{0.08f, 0.08f, 0.12f, 1.f};
constexpr Color kSnow{0.97f, 0.97f, 0.98f, 1.f};
constexpr Color kHorn{0.96f, 0.92f, 0.80f, 1.f};
constexpr Color kSteel{0.72f, 0.74f, 0.80f, 1.f};

engine::MaterialPtr Paint(Color c) {
    // One material per colour: every accessory of that colour draws with it.
    static std::map<std::tuple<float, float, float>, engine::MaterialPtr> cache;
    auto key = std::make_tuple(c.r, c.g, c.b);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<engine::Material>("lit", "accessory");
    m->SetColor("_Color", c);
    cache.emplace(key, m);
    return m;
}

GameObject* Part(GameObject* parent, engine::MeshPtr mesh, Color c, glm::vec3 at,
                 glm::vec3 scale = glm::vec3(1.f), glm::vec3 euler = {}) {
    GameObject* o = GameObject::Create("Part", parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(Paint(c));
    return o;
}

// A point on the head's surface seen from the front at `face` (unit-sphere x and y, the face's
// own coordinates), lifted `off` clear of the skin, in the anchor's units.
glm::vec3 OnFace(glm::vec2 face, float off) {
    const float z = std::sqrt(std::max(0.f, 1.f - glm::dot(face, face)));
    return kHeadCentre + glm::vec3(face, z) * (kHead + off);
}

// The turn that points a part's +z out of the head through `at` (a point in the anchor's units).
glm::vec3 FacingOut(glm::vec3 at) {
    const glm::vec3 d = glm::normalize(at - kHeadCentre);
    return {glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.f};
}

// A bar from `a` to `b` (both at one height).
void Bar(GameObject* m, glm::vec3 a, glm::vec3 b, float thickness, Color c) {
    const glm::vec3 d = b - a;
    Part(m, meshes::Box({thickness, thickness, glm::length(d)}), c, (a + b) * 0.5f, glm::vec3(1.f),
         {0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
}

void Sunglasses(GameObject* m) {
    namespace atlas = art::jelbo_atlas;
    // Each lens a flat dome over its painted eye, a little wider than the eye's rim and clear of
    // the skin everywhere (the head falls away from the lens towards its edge), so no part of
    // the eye shows through or around it.
    const glm::vec3 lensRadii{atlas::kEyeRadii.x * kHead + 0.03f,
                              atlas::kEyeRadii.y * kHead + 0.02f, 0.045f};
    const float lift = lensRadii.z + 0.008f;
    const float browY = atlas::kEyeCentre.y + 0.06f;  // where the frame's bars run
    for (float side : {-1.f, 1.f}) {
        const glm::vec3 lens = OnFace({side * atlas::kEyeCentre.x, atlas::kEyeCentre.y}, lift);
        Part(m, meshes::Sphere(1.f, 24, 12), kInkDark, lens, lensRadii, FacingOut(lens));
        // The arm leaves the lens's outer edge and runs back along the side of the head, clear
        // of it, to the ear.
        const glm::vec3 hinge = OnFace({side * 0.52f, browY}, 0.05f);
        const float height = hinge.y - kHeadCentre.y;
        const float sideX = side * (std::sqrt(kHead * kHead - height * height) + 0.045f);
        const glm::vec3 temple{sideX, hinge.y, kHeadCentre.z + 0.4f};
        const glm::vec3 ear{sideX, hinge.y, kHeadCentre.z - 0.1f};
        Bar(m, hinge, temple, 0.05f, kInkDark);
        Bar(m, temple, ear, 0.05f, kInkDark);
    }
    Bar(m, OnFace({-0.12f, browY}, 0.05f), OnFace({0.12f, browY}, 0.05f), 0.045f, kInkDark);
}

void Cap(GameObject* m) {
    Part(m, meshes::Sphere(kHead * 1.04f), palette::kRed, {0.f, -0.42f, 0.f}, {1.f, 0.75f, 1.f});
    Part(m, meshes::Box({0.8f, 0.05f, 0.55f}), palette::kRed, {0.f, -0.18f, 0.85f}, glm::vec3(1.f),
         {-8.f, 0.f, 0.f});
    Part(m, meshes::Sphere(0.07f), kSnow, {0.f, 0.16f, 0.f});
}

void Snorkel(GameObject* m) {
    namespace atlas = art::jelbo_atlas;
    // One window over both eyes, standing off the skin far enough to clear the nose, held by a
    // strap round the head at the eyes' height.
    const glm::vec3 radii{(atlas::kEyeCentre.x + atlas::kEyeRadii.x) * kHead + 0.04f,
                          atlas::kEyeRadii.y * kHead + 0.06f, 0.06f};
    const glm::vec3 window = OnFace({0.f, atlas::kEyeCentre.y}, radii.z + 0.08f);
    Part(m, meshes::Sphere(1.f, 32, 12), palette::kPoolLight, window, radii, FacingOut(window));
    const float strapY = atlas::kEyeCentre.y * kHead;
    Part(m, meshes::Torus(std::sqrt(kHead * kHead - strapY * strapY) + 0.045f, 0.04f),
         palette::kYellow, kHeadCentre + glm::vec3(0.f, strapY, 0.f));
    Part(m, meshes::Cylinder(0.07f, 1.3f), palette::kYellow, {0.86f, -0.35f, 0.25f});
    Part(m, meshes::Sphere(0.1f), palette::kOrange, {0.86f, 0.32f, 0.25f});
}

void PartyHat(GameObject* m) {
    // A cone stacked from shrinking bands, in alternating colours.
    const int bands = 6;
    for (int i = 0; i < bands; ++i) {
        float r = 0.42f * (1.f - static_cast<float>(i) / bands);
        Part(m, meshes::Cylinder(r, 0.12f), i % 2 ? palette::kYellow : palette::kPink,
             {0.f, -0.02f + 0.12f * i, 0.f});
    }
    Part(m, meshes::Sphere(0.1f), palette::kBlue, {0.f, 0.74f, 0.f});
}

void Flower(GameObject* m) {
    glm::vec3 centre{0.45f, -0.12f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        float a = glm::radians(60.f * i);
        Part(m, meshes::Sphere(0.13f), palette::kPink,
             centre + glm::vec3(std::cos(a) * 0.18f, std::sin(a) * 0.18f, 0.f), {1.f, 1.f, 0.5f});
    }
    Part(m, meshes::Sphere(0.12f), palette::kYellow, centre + glm::vec3(0.f, 0.f, 0.04f));
}

void Headphones(GameObject* m) {
    Part(m, meshes::Torus(kHead * 1.02f, 0.06f), kInkDark, {0.f, -kHead, 0.f}, glm::vec3(1.f),
         {0.f, 0.f, 90.f});
    for (float side : {-1.f, 1.f})
        Part(m, meshes::Cylinder(0.24f, 0.16f), palette::kRed, {side * kHead * 1.02f, -kHead, 0.f},
             glm::vec3(1.f), {0.f, 0.f, 90.f});
}

void BunnyEars(GameObject* m) {
    for (float side : {-1.f, 1.f}) {
        Part(m, meshes::Sphere(0.5f), kSnow, {side * 0.24f, 0.38f, -0.05f}, {0.3f, 1.f, 0.16f},
             {0.f, 0.f, -side * 14.f});
        Part(m, meshes::Sphere(0.5f), palette::kPink, {side * 0.24f, 0.38f, 0.f},
             {0.16f, 0.8f, 0.1f}, {0.f, 0.f, -side * 14.f});
    }
}

void TopHat(GameObject* m) {
    Part(m, meshes::Cylinder(0.62f, 0.05f), kInkDark, {0.f, -0.06f, 0.f});
    Part(m, meshes::Cylinder(0.4f, 0.7f), kInkDark, {0.f, 0.3f, 0.f});
    Part(m, meshes::Cylinder(0.41f, 0.1f), palette::kRed, {0.f, 0.03f, 0.f});
}

void VikingHelmet(GameObject* m) {
    Part(m, meshes::Sphere(kHead * 1.05f), kSteel, {0.f, -0.5f, 0.f}, {1.f, 0.78f, 1.f});
    for (float side : {-1.f, 1.f}) {
        Part(m, meshes::Cylinder(0.1f, 0.5f), kHorn, {side * 0.78f, -0.2f, 0.f}, glm::vec3(1.f),
             {0.f, 0.f, -side * 60.f});
        Part(m, meshes::Cylinder(0.06f, 0.35f), kHorn, {side * 1.0f, 0.1f, 0.f}, glm::vec3(1.f),
             {0.f, 0.f, -side * 25.f});
    }
}

void Halo(GameObject* m) {
    Part(m, meshes::Torus(0.45f, 0.06f), palette::kGold, {0.f, 0.35f, 0.f});
}

void Crown(GameObject* m) {
    Part(m, meshes::Cylinder(0.48f, 0.2f, 24, false), palette::kGold, {0.f, 0.02f, 0.f});
    for (int i = 0; i < 8; ++i) {
        float a = glm::radians(45.f * i);
        glm::vec3 at{std::sin(a) * 0.46f, 0.2f, std::cos(a) * 0.46f};
        Part(m, meshes::Box({0.12f, 0.2f, 0.04f}), palette::kGold, at, glm::vec3(1.f),
             {0.f, 45.f * i, 45.f});
        if (i % 2 == 0)
            Part(m, meshes::Sphere(0.06f), palette::kRed, at + glm::vec3(0.f, -0.12f, 0.f));
    }
}

struct Model {
    std::string name;
    void (*build)(GameObject*);
};

const std::vector<Model>& Models() {
    static const std::vector<Model> models{
        {"sunglasses", Sunglasses},
        {"cap", Cap},
        {"snorkel", Snorkel},
        {"party_hat", PartyHat},
        {"flower", Flower},
        {"headphones", Headphones},
        {"bunny_ears", BunnyEars},
        {"top_hat", TopHat},
        {"viking_helmet", VikingHelmet},
        {"halo", Halo},
        {"crown", Crown},
    };
    return models;
}

struct Templates {
    engine::Ref<GameObject> root;
    std::map<std::string, engine::Ref<GameObject>, std::less<>> byName;
};

Templates& Built() {
    static Templates t;
    if (!t.root) {
        t.byName.clear();
        GameObject* root = GameObject::Create("AccessoryTemplates");
        engine::DontDestroyOnLoad(root);
        root->SetActive(false);
        for (const Model& m : Models()) {
            GameObject* o = GameObject::Create(m.name, root);
            m.build(o);
            t.byName.emplace(m.name, o);
        }
        t.root = root;
    }
    return t;
}

}  // namespace

const std::vector<std::string>& AccessoryModelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Model& m : Models()) n.push_back(m.name);
        return n;
    }();
    return names;
}

bool IsAccessoryModel(std::string_view name) {
    for (const Model& m : Models())
        if (m.name == name) return true;
    return false;
}

GameObject* AccessoryModel(std::string_view name) {
    if (!IsAccessoryModel(name)) return nullptr;
    Templates& t = Built();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.Get();
}

}  // namespace world
