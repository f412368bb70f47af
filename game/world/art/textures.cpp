/*
 * Paints each named texture pixel by pixel and hands it out through Baked. PaintTexture checks the
 * name against PaintedTextureNames, then PaintNamed picks the routine, by direct comparison or
 * from its tables of float stripes and clothing swatches, so a new name has to go in both places.
 * PaintSlideTexture bypasses the list and takes its colours from the caller. Sizes and noise
 * periods are matched so that the repeating textures join at their edges.
 */
#include "game/world/art/textures.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/world/art/baked_art.hpp"
#include "game/world/art/jelbo_textures.hpp"
#include "game/world/art/painter.hpp"
#include "game/world/art/palette.hpp"

namespace art {

namespace {

using engine::MutableTexturePtr;
using engine::Texture;

constexpr float kTau = 6.28318530718f;

MutableTexturePtr Make(int w, int h, std::string_view name, engine::WrapMode wrap,
                       engine::FilterMode filter) {
    auto t = std::make_shared<Texture>(w, h, std::string(name));
    t->wrap = wrap;
    t->filter = filter;
    return t;
}

engine::TexturePtr WaterRipples() {
    const int n = 256;
    auto t = Make(n, n, "water_ripples", engine::WrapMode::Repeat, engine::FilterMode::Mipmapped);
    Painter(*t).Set({0, 0, n, n}, [&](glm::vec2 p) {
        // q runs from 0 to 4 across the texture, matching the noise period of 4, so opposite edges
        // meet.
        glm::vec2 q = p / static_cast<float>(n) * 4.f;
        float base = TiledFbm(q, 4, 4, 7);
        // Caustic threads: where a second noise field crosses its middle value.
        float c = TiledFbm(q * 1.5f + glm::vec2(base * 0.8f), 6, 3, 19);
        // Full where c is 0.5 and gone once c is about 0.11 away; cubing thins the line, so c at
        // 0.55 gives 0.55 cubed, about 0.17.
        float thread = std::pow(1.f - std::min(1.f, std::fabs(c - 0.5f) * 9.f), 3.f);
        float v = 0.78f + 0.14f * base + 0.28f * thread;
        return Color(std::min(1.f, v), std::min(1.f, v + 0.02f), std::min(1.f, v + 0.04f), 1.f);
    });
    return t;
}

engine::TexturePtr SettingsGradient() {
    const int w = 256, h = 8;
    auto t =
        Make(w, h, "settings_gradient", engine::WrapMode::Repeat, engine::FilterMode::Bilinear);
    // Pink stands at both ends so the repeat wraps without a jump; six stops make five segments.
    const Color stops[] = {palette::kPink,      palette::kOrange, palette::kYellow,
                           palette::kPoolLight, palette::kBlue,   palette::kPink};
    Painter(*t).Set({0, 0, w, h}, [&](glm::vec2 p) {
        float x = p.x / w * 5.f;
        // At pixel 128.5 x is about 2.51, so stop 2 blends 51 percent of the way into stop 3. The
        // cap of 4 keeps i + 1 inside the array.
        int i = std::min(4, static_cast<int>(x));
        return Mix(stops[i], stops[i + 1], x - static_cast<float>(i));
    });
    return t;
}

engine::TexturePtr VerticalGradient(std::string_view name, Color bottom, Color top) {
    const int w = 8, h = 256;
    auto t = Make(w, h, name, engine::WrapMode::Clamp, engine::FilterMode::Bilinear);
    Painter(*t).Set({0, 0, w, h}, [&](glm::vec2 p) { return Mix(bottom, top, p.y / h); });
    return t;
}

// The studio's emblem: a bubble over three waves.
engine::TexturePtr StudioLogo() {
    const int n = 512;
    auto t = Make(n, n, "logo_studio", engine::WrapMode::Clamp, engine::FilterMode::Mipmapped);
    // Transparent white rather than transparent black, so filtering at the outline does not draw
    // in a dark fringe.
    t->Fill({255, 255, 255, 0});
    Painter p(*t);
    const glm::vec4 all{0, 0, n, n};
    p.Fill([](glm::vec2 q) { return SdCircle(q, {256, 300}, 150); }, all, palette::kBlue);
    p.Fill([](glm::vec2 q) { return SdCircle(q, {256, 300}, 118); }, all, Color::White());
    p.Fill(
        [](glm::vec2 q) {
            return SdCircle(q, {212, 350}, 30);
        },
        all, Color(0.22f, 0.62f, 0.98f, 0.35f));
    for (int k = 0; k < 3; ++k) {
        float y = 120.f - 34.f * k;
        p.Fill(
            [y](glm::vec2 q) {
                // Two full waves across 512 pixels. The 14 of swing plus 9 of half thickness reach
                // 23 from y, well inside the 40 the bounds allow, so only the ends are cut, at x
                // 40 and 472.
                float wave = y + 14.f * std::sin(q.x / 512.f * kTau * 2.f);
                return std::fabs(q.y - wave) - 9.f;
            },
            {40, y - 40, 432, 80}, Mix(palette::kBlue, palette::kPoolLight, k / 2.f));
    }
    return t;
}

// The game's mark: a striped float ring on the water.
engine::TexturePtr GameLogo() {
    const int n = 512;
    auto t = Make(n, n, "logo_game", engine::WrapMode::Clamp, engine::FilterMode::Mipmapped);
    t->Fill({255, 255, 255, 0});
    Painter p(*t);
    const glm::vec4 all{0, 0, n, n};
    p.Fill(
        [](glm::vec2 q) {
            return SdRoundedRect(q, {40, 40}, {472, 200}, 80);
        },
        all,
        [](glm::vec2 q) { return Mix(palette::kPoolDeep, palette::kPoolLight, (q.y - 40) / 160); });
    // The shadow goes down before the ring and is the same outline 20 pixels lower; a softness of
    // 12 blurs its edge.
    p.Fill(
        [](glm::vec2 q) {
            return std::fabs(glm::length((q - glm::vec2(256, 250)) * glm::vec2(1, 1.35f)) - 150) -
                   52;
        },
        all, Color(0, 0, 0, 0.2f), 12);
    p.Fill(
        [](glm::vec2 q) {
            // Stretching y by 1.35 before measuring flattens the ring: it reaches 202 to the sides
            // but about 150 up and down, with a hole of 98 by about 73.
            return std::fabs(glm::length((q - glm::vec2(256, 270)) * glm::vec2(1, 1.35f)) - 150) -
                   52;
        },
        all,
        [](glm::vec2 q) {
            glm::vec2 d = q - glm::vec2(256, 270);
            float a = std::atan2(d.y * 1.35f, d.x);
            // The angle term lies between 0.5 and 1.5, so sectors count from 4 upward and stay
            // positive. There are eight, an even number, so red and white still alternate where
            // the angle wraps at the left.
            bool stripe = static_cast<int>(std::floor((a / kTau + 1.f) * 8.f)) % 2 == 0;
            return stripe ? palette::kRed : Color::White();
        });
    p.Fill(
        [](glm::vec2 q) {
            return SdCapsule(q, {180, 345}, {250, 362}, 9);
        },
        all, Color(1, 1, 1, 0.55f));
    return t;
}

engine::TexturePtr Pattern(std::string_view name, Color a, Color b, int kind) {
    const int n = 64;
    auto t = Make(n, n, name, engine::WrapMode::Repeat, engine::FilterMode::Bilinear);
    Painter(*t).Set({0, 0, n, n}, [&](glm::vec2 q) {
        switch (kind) {
            case 1:
                // Eight bands of 8 pixels, an even number, so the colours alternate across the
                // repeat too.
                return static_cast<int>(q.y / 8.f) % 2 == 0 ? a : b;  // stripes
            case 2: {                                                 // dots
                glm::vec2 c = glm::floor(q / 16.f) * 16.f + glm::vec2(8.f);
                return glm::length(q - c) < 4.5f ? b : a;
            }
            case 3:
                return Mix(a, b, TiledFbm(q / 16.f, 4, 3, 11) > 0.5f ? 1.f : 0.f);  // camo
            default:
                // Plain cloth: b is ignored and a is darkened by up to 6 percent.
                return Shade(a, 0.94f + 0.06f * TiledNoise(q / 8.f, 8, 5));
        }
    });
    return t;
}

engine::TexturePtr Checker() {
    const int n = 64;
    auto t = Make(n, n, "checker", engine::WrapMode::Repeat, engine::FilterMode::Point);
    Painter(*t).Set({0, 0, n, n}, [](glm::vec2 q) {
        bool odd = (static_cast<int>(q.x / 8) + static_cast<int>(q.y / 8)) % 2;
        return odd ? Color(0.9f, 0.9f, 0.9f, 1.f) : Color(0.6f, 0.6f, 0.6f, 1.f);
    });
    return t;
}

engine::TexturePtr PaintSlide(std::string_view name, Color base, Color stripe) {
    const int w = 128, h = 256;
    auto t = Make(w, h, name, engine::WrapMode::Repeat, engine::FilterMode::Mipmapped);
    Painter(*t).Set({0, 0, w, h}, [&](glm::vec2 q) {
        float u = q.x / w, v = q.y / h;
        // Five lanes with soft stripes between them, rims a little darker, a chevron every tile.
        float lane = std::fabs(std::fmod(u * 5.f, 1.f) - 0.5f);
        float stripeMix = std::clamp((lane - 0.42f) * 20.f, 0.f, 1.f);
        float rim = std::clamp((std::fabs(u - 0.5f) - 0.44f) * 30.f, 0.f, 1.f);
        // Doubling v gives two chevrons per texture height. Adding the distance from the centre
        // line pulls the arms back: the first chevron is at v 0.25 in the middle and 0.05 at the
        // sides.
        float chevron =
            std::fabs(std::fmod(v * 2.f + std::fabs(u - 0.5f) * 0.8f, 1.f) - 0.5f) < 0.05f ? 0.12f
                                                                                           : 0.f;
        Color c = Mix(base, stripe, stripeMix);
        c = Shade(c, 1.f + chevron);
        // The rim goes on after the stripes, so it covers the ones that would fall on the outer
        // edges.
        c = Mix(c, Shade(base, 0.7f), rim);
        return Shade(c, 0.96f + 0.04f * TiledNoise(q / 16.f, 8, 9));
    });
    return t;
}

engine::TexturePtr PaintNamed(std::string_view name) {
    if (name == "water_ripples") return WaterRipples();
    if (name == "settings_gradient") return SettingsGradient();
    if (name == "menu_background")
        return VerticalGradient(name, palette::kPoolLight, palette::kBlue);
    if (name == "splash_background")
        return VerticalGradient(name, Color(0.92f, 0.96f, 1.f, 1.f), Color::White());
    if (name == "logo_studio") return StudioLogo();
    if (name == "logo_game") return GameLogo();
    if (name == "character_skin") return PaintJelboSkin();
    struct Stripes {
        std::string_view name;
        Color band, other;
    };
    static const Stripes stripes[] = {
        {"float_stripes_red", palette::kRed, Color::White()},
        {"float_stripes_yellow", palette::kYellow, Color::White()},
        {"float_stripes_blue", palette::kBlue, Color::White()},
        {"float_stripes_pink", palette::kPink, Color::White()},
        {"float_stripes_green", palette::kGreen, Color::White()},
        {"float_stripes_power", palette::kGold, palette::kPink},
        {"float_stripes_orange", palette::kOrange, Color::White()},
        {"float_stripes_purple", Color(0.62f, 0.42f, 0.92f, 1.f), Color::White()},
        {"float_stripes_aqua", palette::kPoolLight, palette::kBlue},
    };
    for (const Stripes& s : stripes)
        if (s.name == name) return PaintFloatStripes(name, s.band, s.other);
    if (name == "checker") return Checker();
    struct Swatch {
        std::string_view name;
        Color a, b;
        int kind;
    };
    // The last field picks the case in Pattern; 0 falls to its default, where the white given as
    // second colour goes unused.
    static const Swatch swatches[] = {
        {"shoes_red", palette::kRed, Color::White(), 0},
        {"shoes_blue", palette::kBlue, Color::White(), 0},
        {"shoes_green", palette::kGreen, Color::White(), 0},
        {"shoes_yellow", palette::kYellow, Color::White(), 0},
        {"shoes_black", Color(0.15f, 0.15f, 0.18f), Color::White(), 0},
        {"shoes_white", Color(0.95f, 0.95f, 0.95f), Color::White(), 0},
        {"shoes_pink", palette::kPink, Color::White(), 0},
        {"shoes_orange", palette::kOrange, Color::White(), 0},
        {"pants_blue", palette::kBlue, Color::White(), 0},
        {"pants_red", palette::kRed, Color::White(), 0},
        {"pants_stripes", palette::kBlue, Color::White(), 1},
        {"pants_dots", palette::kPink, Color::White(), 2},
        {"pants_camo", Color(0.35f, 0.5f, 0.3f), Color(0.55f, 0.62f, 0.35f), 3},
        {"pants_white", Color(0.95f, 0.95f, 0.95f), Color::White(), 0},
        {"pants_green", palette::kGreen, Color::White(), 0},
        {"pants_yellow", palette::kYellow, Color::White(), 1},
    };
    for (const Swatch& s : swatches)
        if (s.name == name) return Pattern(name, s.a, s.b, s.kind);
    // PaintTexture turns away unlisted names first, so reaching this from there means a name was
    // listed without a painter.
    return nullptr;
}

}  // namespace

const std::vector<std::string>& PaintedTextureNames() {
    // This list is the gate for PaintTexture: a name with a painter but no entry here comes back
    // null.
    static const std::vector<std::string> names{
        "water_ripples",
        "settings_gradient",
        "menu_background",
        "splash_background",
        "logo_studio",
        "logo_game",
        "character_skin",
        "shoes_red",
        "shoes_blue",
        "shoes_green",
        "shoes_yellow",
        "shoes_black",
        "shoes_white",
        "pants_blue",
        "pants_red",
        "pants_stripes",
        "pants_dots",
        "pants_camo",
        "pants_white",
        "checker",
        "float_stripes_red",
        "float_stripes_yellow",
        "float_stripes_blue",
        "float_stripes_pink",
        "float_stripes_green",
        "float_stripes_power",
        "shoes_pink",
        "shoes_orange",
        "pants_green",
        "pants_yellow",
        "float_stripes_orange",
        "float_stripes_purple",
        "float_stripes_aqua",
    };
    return names;
}

engine::TexturePtr PaintSlideTexture(std::string_view name, Color base, Color stripe) {
    // The lambda captures the arguments by reference, so it is valid only while this call lasts.
    return Baked(name, [&] { return PaintSlide(name, base, stripe); });
}

engine::TexturePtr PaintTexture(std::string_view name) {
    const auto& names = PaintedTextureNames();
    // Checked first, so Baked is not called for a name outside the list and the caller gets null.
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return Baked(name, [&] { return PaintNamed(name); });
}

}  // namespace art
