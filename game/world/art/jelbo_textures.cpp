#include "game/world/art/jelbo_textures.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/world/art/jelbo_atlas.hpp"
#include "game/world/art/painter.hpp"
#include "game/world/art/palette.hpp"

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr Color kSkinTone{1.00f, 0.79f, 0.62f, 1.f};
constexpr Color kHairTone{0.40f, 0.23f, 0.13f, 1.f};
constexpr Color kHairShine{0.62f, 0.40f, 0.24f, 1.f};
constexpr Color kEyeWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kEyeInk{0.10f, 0.09f, 0.16f, 1.f};
constexpr Color kIris{0.25f, 0.45f, 0.85f, 1.f};
constexpr Color kMouth{0.45f, 0.08f, 0.14f, 1.f};
constexpr Color kTongue{0.98f, 0.47f, 0.52f, 1.f};
constexpr Color kCheek{1.00f, 0.52f, 0.55f, 1.f};

// The point of a unit sphere that the sphere builder gives the texture coordinate `uv`
// (u around the vertical axis from +x towards +z, v from the bottom pole to the top one).
glm::vec3 SpherePoint(glm::vec2 uv) {
    float theta = uv.x * 2.f * kPi, phi = uv.y * kPi;
    return {std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
}

// Coverage of a shape from its signed distance, for an edge `pixel` wide.
float Cover(float sd, float pixel) {
    return std::clamp(0.5f - sd / pixel, 0.f, 1.f);
}

float SdEllipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    glm::vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.f) * std::min(radii.x, radii.y);
}

Color Over(Color base, Color top, float coverage) {
    return Mix(base, top, std::clamp(coverage * top.a, 0.f, 1.f));
}

// Where the hair starts on the head, as a height on the unit sphere: low at the nape, high on
// the forehead, with a fringe of little points over the eyes.
float HairlineAt(glm::vec3 d) {
    float front = std::clamp((d.z + 0.45f) / 1.05f, 0.f, 1.f);
    front = front * front * (3.f - 2.f * front);
    float line = -0.32f + 0.86f * front;
    float around = std::atan2(d.x, d.z);
    float fringe = 0.07f * std::fabs(std::sin(around * 9.f)) * front;
    return line - fringe;
}

Color HeadColour(glm::vec2 uv, float pixel) {
    glm::vec3 d = SpherePoint(uv);
    Color c = Shade(kSkinTone, 0.93f + 0.07f * std::clamp(d.y + 1.f, 0.f, 1.f));
    if (d.z > 0.f) {
        glm::vec2 f{d.x, d.y};
        glm::vec2 mirrored{std::fabs(f.x), f.y};
        // Rosy cheeks under the paint of everything else.
        c = Over(c, kCheek,
                 0.55f * Cover(SdEllipse(mirrored, {0.50f, -0.13f}, {0.13f, 0.09f}), 0.08f));
        // Big eyes: an ink rim, the white, a blue iris, the pupil and a shine.
        c = Over(
            c, kEyeInk,
            Cover(SdEllipse(mirrored, jelbo_atlas::kEyeCentre, jelbo_atlas::kEyeRadii), pixel));
        c = Over(c, kEyeWhite,
                 Cover(SdEllipse(mirrored, jelbo_atlas::kEyeCentre,
                                 jelbo_atlas::kEyeRadii - glm::vec2(0.025f)),
                       pixel));
        glm::vec2 look{0.265f, 0.10f};
        c = Over(c, kIris, Cover(SdCircle(mirrored, look, 0.125f), pixel));
        c = Over(c, kEyeInk, Cover(SdCircle(mirrored, look, 0.08f), pixel));
        // The shine sits up-left in both eyes, as one light would put it.
        float eye = f.x > 0.f ? look.x : -look.x;
        c = Over(c, kEyeWhite, Cover(SdCircle(f, {eye - 0.04f, look.y + 0.05f}, 0.045f), pixel));
        // Eyebrows, raised in a happy arch over each eye.
        float brow = std::fabs(glm::length(mirrored - glm::vec2(0.29f, 0.30f)) - 0.17f) - 0.022f;
        brow = std::max(brow, 0.40f - mirrored.y);
        c = Over(c, kHairTone, Cover(brow, pixel));
        // An open smile with a tongue.
        float mouth = std::max(SdCircle(f, {0.f, -0.17f}, 0.21f), f.y + 0.21f);
        c = Over(c, kMouth, Cover(mouth, pixel));
        float tongue = std::max(mouth + 0.015f, SdCircle(f, {0.f, -0.44f}, 0.12f));
        c = Over(c, kTongue, Cover(tongue, pixel));
    }
    float hair = HairlineAt(d) - d.y;
    if (hair < pixel) {
        float shine = std::exp(-std::pow((d.y - 0.72f) * 7.f, 2.f)) * (d.z < 0.3f ? 1.f : 0.4f);
        c = Over(c, Mix(kHairTone, kHairShine, 0.6f * shine), Cover(hair, pixel));
    }
    return c;
}

Color TorsoColour(glm::vec2 uv, float pixel) {
    glm::vec3 d = SpherePoint(uv);
    Color c = kSkinTone;
    if (d.z > 0.f) {
        glm::vec2 f{d.x, d.y};
        c = Over(c, Shade(kSkinTone, 1.06f),
                 Cover(SdEllipse(f, {0.f, -0.15f}, {0.5f, 0.55f}), 0.2f));
        c = Over(c, Shade(kSkinTone, 0.75f), Cover(SdCircle(f, {0.f, -0.25f}, 0.045f), pixel));
    }
    return c;
}

void PaintRegion(engine::Texture& t, const jelbo_atlas::UvRect& r, Color (*paint)(glm::vec2, float),
                 float pixel) {
    const float n = static_cast<float>(t.width());
    glm::vec4 bounds{r.min.x * n, r.min.y * n, (r.max.x - r.min.x) * n, (r.max.y - r.min.y) * n};
    Painter(t).Set(bounds, [&](glm::vec2 p) {
        glm::vec2 uv =
            (p + glm::vec2(0.5f) - glm::vec2(bounds.x, bounds.y)) / glm::vec2(bounds.z, bounds.w);
        return paint(uv, pixel);
    });
}

void PaintSwatch(engine::Texture& t, const jelbo_atlas::UvRect& r, Color c) {
    const float n = static_cast<float>(t.width());
    Painter(t).Set({r.min.x * n, r.min.y * n, (r.max.x - r.min.x) * n, (r.max.y - r.min.y) * n},
                   [c](glm::vec2) { return c; });
}

}  // namespace

engine::TexturePtr PaintJelboSkin() {
    using namespace jelbo_atlas;
    auto t = std::make_shared<engine::Texture>(kSize, kSize, "character_skin");
    t->wrap = engine::WrapMode::Clamp;
    t->filter = engine::FilterMode::Bilinear;
    // One texel of the head's map, measured on the unit sphere at its equator.
    const float headPixel = 2.f * kPi / kSize * 1.2f;
    PaintRegion(*t, kHead, HeadColour, headPixel);
    PaintRegion(*t, kTorso, TorsoColour, 2.f * headPixel);
    PaintSwatch(*t, kSkin, kSkinTone);
    PaintSwatch(*t, kHair, kHairTone);
    PaintSwatch(*t, kDark, kMouth);
    PaintSwatch(*t, kWhite, kEyeWhite);
    return t;
}

engine::TexturePtr PaintFloatStripes(std::string_view name, Color band, Color other) {
    const int w = 256, h = 16;
    auto t = std::make_shared<engine::Texture>(w, h, std::string(name));
    t->wrap = engine::WrapMode::Repeat;
    t->filter = engine::FilterMode::Bilinear;
    Painter(*t).Set({0, 0, w, h}, [&](glm::vec2 p) {
        float x = (p.x + 0.5f) / w * 8.f;
        float edge = std::fabs(x - std::round(x));  // 0 at a seam between two bands
        float side = static_cast<int>(std::floor(x)) % 2 == 0 ? 1.f : 0.f;
        float k = std::clamp(edge * 40.f, 0.f, 1.f);
        Color c = Mix(Mix(band, other, 0.5f), side > 0.5f ? band : other, k);
        return Shade(c, 0.97f + 0.03f * TiledNoise(p / 4.f, 4, 23));
    });
    return t;
}

}  // namespace art
