/*
 * Turns the name of a look into a material. Fixed tables hold the water, slide and sky looks, and
 * Props holds a maker for everything else; BuildLook searches them by exact name and LookNames
 * lists them, so a new row shows up in both. A name found nowhere gives null, and
 * BuildFallbackLook can then make a material whose colour comes from the name itself. FogColorOf
 * reads the sky table as well, so the fog follows the sky.
 */
#include "game/world/art/looks.hpp"

#include <functional>
#include <memory>

#include "game/world/art/painter.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/art/textures.hpp"

namespace art {

namespace {

using engine::Material;
using engine::MaterialPtr;

// `panner` fills the first two components of "_SpeedPanner"; the other two stay 0.
struct WaterLook {
    std::string_view name;
    Color color;
    glm::vec2 panner;
};
// The name serves twice, for the material and for the texture that PaintSlideTexture paints from
// the two colours.
struct SlideLook {
    std::string_view name;
    Color base, stripe;
};
struct SkyLook {
    std::string_view name;
    Color top, bottom;
};

// The order of the rows here and in the tables below is the order in which LookNames returns them.
constexpr WaterLook kWater[] = {
    {"water_lagoon", {0.20f, 0.74f, 0.80f, 1.f}, {0.02f, 0.10f}},
    {"water_reef", {0.10f, 0.58f, 0.72f, 1.f}, {0.03f, 0.12f}},
    {"water_tropical", {0.25f, 0.85f, 0.65f, 1.f}, {0.02f, 0.14f}},
    {"water_sunset", {0.95f, 0.55f, 0.45f, 1.f}, {0.01f, 0.08f}},
    {"water_night", {0.10f, 0.20f, 0.45f, 1.f}, {0.01f, 0.06f}},
    {"water_glacier", {0.70f, 0.90f, 0.98f, 1.f}, {0.01f, 0.05f}},
};
constexpr SlideLook kSlides[] = {
    {"slide_sunny", {1.00f, 0.80f, 0.25f, 1.f}, {1.00f, 0.95f, 0.70f, 1.f}},
    {"slide_coral", {1.00f, 0.50f, 0.45f, 1.f}, {1.00f, 0.85f, 0.78f, 1.f}},
    {"slide_candy", {0.95f, 0.55f, 0.80f, 1.f}, {1.00f, 1.00f, 1.00f, 1.f}},
    {"slide_jungle", {0.35f, 0.75f, 0.30f, 1.f}, {0.80f, 0.95f, 0.45f, 1.f}},
    {"slide_neon", {0.55f, 0.30f, 0.95f, 1.f}, {0.30f, 1.00f, 0.95f, 1.f}},
    {"slide_lava", {0.90f, 0.30f, 0.10f, 1.f}, {1.00f, 0.80f, 0.20f, 1.f}},
};
// The row at index 1, "sky_noon", is also the stand-by: the sky blend template takes its colours
// from it, and FogColorOf returns its bottom colour for a name it doesn't find. Adding or moving
// rows ahead of it changes both.
constexpr SkyLook kSkies[] = {
    {"sky_dawn", {0.55f, 0.62f, 0.90f, 1.f}, {0.98f, 0.78f, 0.65f, 1.f}},
    {"sky_noon", {0.25f, 0.58f, 0.98f, 1.f}, {0.72f, 0.88f, 1.00f, 1.f}},
    {"sky_afternoon", {0.35f, 0.65f, 0.95f, 1.f}, {0.85f, 0.92f, 0.95f, 1.f}},
    {"sky_sunset", {0.45f, 0.30f, 0.65f, 1.f}, {0.98f, 0.55f, 0.35f, 1.f}},
    {"sky_dusk", {0.12f, 0.12f, 0.35f, 1.f}, {0.55f, 0.35f, 0.60f, 1.f}},
    {"sky_night", {0.02f, 0.03f, 0.12f, 1.f}, {0.08f, 0.14f, 0.35f, 1.f}},
};

// Every water look uses the same ripple texture, so looks differ only in colour and panner.
MaterialPtr Water(std::string_view name, Color color, glm::vec2 panner) {
    auto m = std::make_shared<Material>("water", std::string(name));
    m->SetTexture("_Texture1", PaintTexture("water_ripples"));
    m->SetColor("_Color0", color);
    m->SetVector("_SpeedPanner", {panner.x, panner.y, 0, 0});
    m->SetFloat("_FresnelScale", 0.35f);
    m->SetFloat("_FresnelPower", 3.f);
    return m;
}

// Both colours go into the texture, so "_Color" stays white.
MaterialPtr Slide(std::string_view name, Color base, Color stripe) {
    auto m = std::make_shared<Material>("slide", std::string(name));
    m->SetTexture("_Sky2", PaintSlideTexture(name, base, stripe));
    m->SetColor("_Color", Color::White());
    return m;
}

// Both pairs of colours start out the same, with the progression at 0, so the material shows one
// sky until something sets the second pair.
MaterialPtr Sky(std::string_view name, Color top, Color bottom) {
    auto m = std::make_shared<Material>("sky", std::string(name));
    m->SetColor("_TopColor", top);
    m->SetColor("_BottomColor", bottom);
    m->SetColor("_TopColor2", top);
    m->SetColor("_BottomColor2", bottom);
    m->SetFloat("_Progression", 0.f);
    return m;
}

// With no texture name, "_MainTex" is left unset and the material has its colour alone.
MaterialPtr Lit(std::string_view name, Color color, std::string_view texture = {}) {
    auto m = std::make_shared<Material>("lit", std::string(name));
    m->SetColor("_Color", color);
    if (!texture.empty()) m->SetTexture("_MainTex", PaintTexture(texture));
    return m;
}

MaterialPtr Unlit(std::string_view name, Color color) {
    auto m = std::make_shared<Material>("unlit", std::string(name));
    m->SetColor("_Color", color);
    return m;
}

// `make` is handed the name it was found under, so the material carries the name that was asked
// for.
struct Prop {
    std::string_view name;
    std::function<MaterialPtr(std::string_view)> make;
};

// Built on first use and then kept. The makers run only when BuildLook calls them, so listing the
// names paints no textures.
const std::vector<Prop>& Props() {
    static const std::vector<Prop> props{
        {"coin", [](std::string_view n) { return Lit(n, palette::kGold); }},
        {"obstacle", [](std::string_view n) { return Lit(n, palette::kRed); }},
        {"obstacle_stripe", [](std::string_view n) { return Lit(n, Color::White()); }},
        {"powerup", [](std::string_view n) { return Unlit(n, palette::kPink); }},
        {"pool",
         [](std::string_view n) {
             return Water(n, palette::kPoolLight, {0.01f, 0.03f});
         }},
        {"pool_tiles", [](std::string_view n) { return Lit(n, Color::White(), "checker"); }},
        {"character_body",
         [](std::string_view n) {
             auto m = std::make_shared<Material>("character", std::string(n));
             // The skin, shoes and pants are separate textures, so each can be replaced without
             // repainting the others.
             m->SetTexture("_MainTex", PaintTexture("character_skin"));
             m->SetTexture("_Shoes", PaintTexture("shoes_red"));
             m->SetTexture("_Pants", PaintTexture("pants_blue"));
             m->SetColor("_Color", Color::White());
             return m;
         }},
        {"float_red",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_red"); }},
        {"float_yellow",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_yellow"); }},
        {"float_blue",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_blue"); }},
        {"float_pink",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_pink"); }},
        {"float_green",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_green"); }},
        {"float_orange",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_orange"); }},
        {"float_purple",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_purple"); }},
        {"float_aqua",
         [](std::string_view n) { return Lit(n, Color::White(), "float_stripes_aqua"); }},
        // While a power-up lasts the float glows in gold and pink.
        {"float_powerup",
         [](std::string_view n) {
             // Unlit takes no texture, so the stripes are set on the finished material.
             auto m = Unlit(n, Color::White());
             m->SetTexture("_MainTex", PaintTexture("float_stripes_power"));
             return m;
         }},
        {"balloon", [](std::string_view n) { return Lit(n, palette::kOrange); }},
        {"airship", [](std::string_view n) { return Lit(n, palette::kGrey); }},
        {"airplane", [](std::string_view n) { return Lit(n, Color::White()); }},
        {"default", [](std::string_view n) { return Lit(n, palette::kGrey); }},
    };
    return props;
}

// Names the level content has used for the blend templates.
bool IsBlendName(std::string_view name, std::string_view kind) {
    // Both spellings are accepted, for example "blend_water" and "water_transition". LookNames
    // lists only the first.
    return name == std::string("blend_") + std::string(kind) ||
           name == std::string(kind) + "_transition";
}

// The same name gives the same colour in every run. The cast to uint8_t keeps that true whether
// char is signed or not, and the unsigned product simply wraps. Each channel takes one byte of the
// hash and lands between 0.35 and 0.85, so no colour is near black or white: a byte of 128 gives
// about 0.60.
Color HashColor(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return {0.35f + 0.5f * ((h & 0xFF) / 255.f), 0.35f + 0.5f * (((h >> 8) & 0xFF) / 255.f),
            0.35f + 0.5f * (((h >> 16) & 0xFF) / 255.f), 1.f};
}

}  // namespace

// Gathered once, so the reference stays valid for the rest of the run.
const std::vector<std::string>& LookNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& w : kWater) n.emplace_back(w.name);
        for (const auto& s : kSlides) n.emplace_back(s.name);
        for (const auto& s : kSkies) n.emplace_back(s.name);
        n.emplace_back("blend_water");
        n.emplace_back("blend_slide");
        n.emplace_back("blend_sky");
        for (const Prop& p : Props()) n.emplace_back(p.name);
        return n;
    }();
    return names;
}

// Returns a new material on each call; sharing one is up to the caller. The name must match in
// full, and null means that no table, blend template or prop has it.
engine::MaterialPtr BuildLook(std::string_view name) {
    for (const auto& w : kWater)
        if (w.name == name) return Water(name, w.color, w.panner);
    for (const auto& s : kSlides)
        if (s.name == name) return Slide(name, s.base, s.stripe);
    for (const auto& s : kSkies)
        if (s.name == name) return Sky(name, s.top, s.bottom);
    // Blend templates: the look transitions fill in both ends' textures and colours.
    if (IsBlendName(name, "water")) {
        // Has the same Fresnel values as Water, so a change there belongs here too. The texture,
        // colour and panner are left for the transition to set.
        auto m = std::make_shared<Material>("water", std::string(name));
        m->SetFloat("_FresnelScale", 0.35f);
        m->SetFloat("_FresnelPower", 3.f);
        return m;
    }
    if (IsBlendName(name, "slide")) return std::make_shared<Material>("slide", std::string(name));
    if (IsBlendName(name, "sky")) return Sky(name, kSkies[1].top, kSkies[1].bottom);
    // "default" is an ordinary entry, found only when asked for by that name, not a catch-all for
    // unknown ones.
    for (const Prop& p : Props())
        if (p.name == name) return p.make(name);
    return nullptr;
}

// The prefix picks the kind of material, and a name with none of the three becomes a plain lit
// one, so the result is never null. The tables are not consulted: a known name passed here would
// still get its hashed colour.
engine::MaterialPtr BuildFallbackLook(std::string_view name) {
    Color c = HashColor(name);
    if (name.starts_with("water_")) return Water(name, c, {0.02f, 0.1f});
    if (name.starts_with("slide_")) return Slide(name, c, Shade(c, 1.4f));
    // Darker above and lighter below, made from the one hashed colour.
    if (name.starts_with("sky_")) return Sky(name, Shade(c, 0.8f), Shade(c, 1.35f));
    return Lit(name, c);
}

// Takes the sky's lower colour, so that distant things fade into the sky near the horizon.
// Fallback skies and blend templates are not in the table and get the colour of row 1.
engine::Color FogColorOf(std::string_view skyLook) {
    for (const auto& s : kSkies)
        if (s.name == skyLook) return s.bottom;
    return kSkies[1].bottom;
}

}  // namespace art
