#include "game/world/jelbo_meshes.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.hpp"
#include "engine/render/mesh_builders.hpp"
#include "game/world/art/jelbo_atlas.hpp"

namespace world::jelbo_meshes {

namespace {

namespace atlas = art::jelbo_atlas;

const glm::vec4 kSkinMask{1, 1, 1, 1};
const glm::vec4 kShoesMask{1, 0, 0, 1};
const glm::vec4 kPantsMask{0, 1, 0, 1};

// How a piece takes its colour: a region of the atlas its own uvs are fitted into, one flat
// swatch, or the clothes textures (which keep the piece's own uvs so their patterns tile).
struct Paint {
    glm::vec4 mask = kSkinMask;
    const atlas::UvRect* mapInto = nullptr;
    const atlas::UvRect* swatch = nullptr;
};

Paint Mapped(const atlas::UvRect& r) {
    return {kSkinMask, &r, nullptr};
}
Paint Swatch(const atlas::UvRect& r) {
    return {kSkinMask, nullptr, &r};
}
Paint Clothes(glm::vec4 mask) {
    return {mask, nullptr, nullptr};
}

// The close-up's count of segments, cut for `detail`.
int Cut(Detail detail, int segments) {
    return detail == Detail::CLOSE_UP ? segments : std::max(4, (segments * 3 + 2) / 5);
}

std::shared_ptr<engine::Mesh> Ball(Detail detail, float radius, int segments, int rings) {
    return engine::meshes::Sphere(radius, Cut(detail, segments), Cut(detail, rings));
}

glm::mat4 Place(glm::vec3 at, glm::vec3 eulerDegrees = {}, glm::vec3 scale = glm::vec3(1)) {
    return glm::translate(glm::mat4(1), at) * glm::mat4_cast(engine::EulerToQuat(eulerDegrees)) *
           glm::scale(glm::mat4(1), scale);
}

void Add(engine::Mesh& into, std::shared_ptr<engine::Mesh> piece, const glm::mat4& where,
         const Paint& paint) {
    for (size_t i = 0; i < piece->positions.size(); ++i) {
        piece->colors[i] = paint.mask;
        if (paint.mapInto) piece->uvs[i] = paint.mapInto->Map(piece->uvs[i]);
        if (paint.swatch) piece->uvs[i] = paint.swatch->centre();
    }
    into.Append(*piece, where, false);
}

// An egg between two points: a sphere stretched along the segment, `radius` thick.
void Limb(engine::Mesh& into, Detail detail, glm::vec3 a, glm::vec3 b, float radius,
          const Paint& paint) {
    glm::vec3 axis = b - a;
    float length = glm::length(axis);
    glm::vec3 dir = length > 1e-5f ? axis / length : glm::vec3(0, 1, 0);
    glm::quat turn(glm::vec3(0, 1, 0), dir);
    glm::mat4 where = glm::translate(glm::mat4(1), (a + b) * 0.5f) * glm::mat4_cast(turn) *
                      glm::scale(glm::mat4(1), {radius, length * 0.5f + radius * 0.6f, radius});
    Add(into, Ball(detail, 1.f, 14, 10), where, paint);
}

std::shared_ptr<engine::Mesh> Finish(std::shared_ptr<engine::Mesh> m, const char* name) {
    m->name = name;
    m->Orient();
    m->RecalculateBounds();
    return m;
}

}  // namespace

namespace {

// The right leg's joints from the hip down and how its sneaker sits; the left one mirrors it.
struct LegPose {
    glm::vec3 hip, knee, ankle;
    glm::vec3 shoeOffset;  // from the ankle
    float shoeTilt;        // degrees, toe up
};

std::shared_ptr<engine::Mesh> ShortsAndLegs(Detail detail, const LegPose& pose) {
    auto m = std::make_shared<engine::Mesh>();
    Add(*m, Ball(detail, 1.f, 20, 14),
        Place({0, 0.06f, -0.02f}, {}, {0.56f, 0.40f, 0.50f}), Clothes(kPantsMask));
    for (float side : {-1.f, 1.f}) {
        const glm::vec3 mirror{side, 1.f, 1.f};
        const glm::vec3 hip = pose.hip * mirror, knee = pose.knee * mirror,
                        ankle = pose.ankle * mirror;
        // The shorts' leg reaches a little short of halfway to the knee.
        const glm::vec3 cuff = hip + (knee - hip) * 0.45f;
        Limb(*m, detail, hip, cuff, 0.23f, Clothes(kPantsMask));
        Limb(*m, detail, cuff, knee, 0.17f, Swatch(atlas::kSkin));
        Limb(*m, detail, knee, ankle, 0.15f, Swatch(atlas::kSkin));
        // A chunky sneaker pointing forward.
        Add(*m, Ball(detail, 1.f, 16, 10),
            Place(ankle + pose.shoeOffset, {-pose.shoeTilt, 0, 0}, {0.21f, 0.17f, 0.33f}),
            Clothes(kShoesMask));
    }
    return m;
}

}  // namespace

engine::MeshPtr Hips(Detail detail) {
    // Swim shorts round the seat; the legs rest over the ring and dangle in front of it.
    return Finish(ShortsAndLegs(detail, {{0.24f, 0.08f, 0.15f},
                                 {0.27f, 0.46f, 1.10f},
                                 {0.29f, 0.14f, 1.55f},
                                 {0, -0.04f, 0.14f},
                                 20.f}),
                  "jelbo_hips");
}

engine::MeshPtr StandingHips(Detail detail) {
    // Short cartoon legs straight down under the shorts, the sneakers flat on the floor.
    return Finish(ShortsAndLegs(detail, {{0.22f, -0.02f, 0.f},
                                 {0.23f, -0.44f, 0.04f},
                                 // The sole: the shoe's half height (0.17) below its centre.
                                 {0.24f, -kStandingSole + 0.25f, 0.02f},
                                 {0, -0.08f, 0.12f},
                                 0.f}),
                  "jelbo_hips_standing");
}

engine::MeshPtr Torso(Detail detail) {
    auto m = std::make_shared<engine::Mesh>();
    Add(*m, Ball(detail, 1.f, 24, 16), Place({0, 0.35f, 0}, {}, {0.52f, 0.60f, 0.46f}),
        Mapped(atlas::kTorso));
    return Finish(m, "jelbo_torso");
}

engine::MeshPtr Head(Detail detail) {
    auto m = std::make_shared<engine::Mesh>();
    Add(*m, Ball(detail, kHeadRadius, 40, 28), Place({}), Mapped(atlas::kHead));
    for (float side : {-1.f, 1.f}) {
        Add(*m, Ball(detail, 1.f, 12, 8),
            Place({side * (kHeadRadius - 0.04f), -0.02f, -0.02f}, {0, 0, side * 10.f},
                  {0.10f, 0.19f, 0.15f}),
            Swatch(atlas::kSkin));
    }
    Add(*m, Ball(detail, 1.f, 12, 8),
        Place({0, -0.04f, kHeadRadius - 0.03f}, {}, {0.085f, 0.07f, 0.07f}), Swatch(atlas::kSkin));
    // The curl on top, what the camera behind and above sees first.
    Add(*m, Ball(detail, 1.f, 12, 8),
        Place({0.f, kHeadRadius - 0.02f, -0.05f}, {-35, 0, 10}, {0.11f, 0.26f, 0.11f}),
        Swatch(atlas::kHair));
    Add(*m, Ball(detail, 1.f, 12, 8),
        Place({0.10f, kHeadRadius - 0.06f, 0.05f}, {-10, 0, -40}, {0.08f, 0.20f, 0.08f}),
        Swatch(atlas::kHair));
    return Finish(m, "jelbo_head");
}

engine::MeshPtr Arm(Detail detail) {
    auto m = std::make_shared<engine::Mesh>();
    Limb(*m, detail, {0, 0, 0}, {0, -0.60f, 0}, 0.15f, Swatch(atlas::kSkin));
    Add(*m, Ball(detail, 1.f, 14, 10), Place({0, -0.72f, 0.02f}, {}, {0.19f, 0.19f, 0.19f}),
        Swatch(atlas::kSkin));
    return Finish(m, "jelbo_arm");
}

engine::MeshPtr FloatRing(Detail detail) {
    auto m = engine::meshes::Torus(kFloatMajorRadius, kFloatMinorRadius, Cut(detail, 40),
                                   Cut(detail, 18));
    m->name = "jelbo_float";
    return m;
}

}  // namespace world::jelbo_meshes
