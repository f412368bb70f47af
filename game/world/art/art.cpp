#include "game/world/art/art.hpp"

#include <map>
#include <memory>
#include <set>

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/world/art/looks.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/art/textures.hpp"
#include "game/world/art/ui_atlas.hpp"

namespace art {

namespace {

// The key joins kind and name, so a sprite and a texture both called "foo" warn separately, while
// a lookup repeated every frame logs once.
void WarnOnce(std::string_view kind, std::string_view name, std::string_view instead) {
    static std::set<std::string> warned;
    std::string key = std::string(kind) + ":" + std::string(name);
    if (!warned.insert(key).second) return;
    engine::Log::Warning("No " + std::string(kind) + " named \"" + std::string(name) +
                         "\" in the game's art; using " + std::string(instead));
}

std::map<std::string, engine::MaterialPtr, std::less<>>& MaterialCache() {
    static std::map<std::string, engine::MaterialPtr, std::less<>> cache;
    return cache;
}

}  // namespace

engine::SpritePtr GetSprite(std::string_view name) {
    const UiAtlas& atlas = GetUiAtlas();
    if (auto it = atlas.sprites.find(name); it != atlas.sprites.end()) return it->second;
    WarnOnce("sprite", name, "a plain circle");
    // The atlas must hold "circle": at() throws when it is absent.
    return atlas.sprites.at("circle");
}

bool IsKnownSprite(std::string_view name) {
    return GetUiAtlas().sprites.count(name) > 0;
}

engine::TexturePtr GetTexture(std::string_view name) {
    if (name == "ui_atlas") return GetUiAtlas().page;
    if (engine::TexturePtr t = PaintTexture(name)) return t;
    WarnOnce("texture", name, "a checker");
    return PaintTexture("checker");
}

bool IsKnownTexture(std::string_view name) {
    if (name == "ui_atlas") return true;
    for (const std::string& n : PaintedTextureNames())
        if (n == name) return true;
    return false;
}

engine::MaterialPtr MakeMaterial(std::string_view name) {
    if (engine::MaterialPtr m = BuildLook(name)) return m;
    WarnOnce("material", name, "a stand-in in the style of its name");
    return BuildFallbackLook(name);
}

engine::MaterialPtr GetMaterial(std::string_view name) {
    auto& cache = MaterialCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    engine::MaterialPtr m = MakeMaterial(name);
    cache.emplace(std::string(name), m);
    return m;
}

bool IsKnownMaterial(std::string_view name) {
    for (const std::string& n : LookNames())
        if (n == name) return true;
    return false;
}

engine::Color FogColorFor(std::string_view skyLook) {
    return FogColorOf(skyLook);
}

std::vector<std::string> KnownSpriteNames() {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : GetUiAtlas().sprites) out.push_back(name);
    return out;
}

std::vector<std::string> KnownTextureNames() {
    std::vector<std::string> out{"ui_atlas"};
    for (const std::string& n : PaintedTextureNames()) out.push_back(n);
    return out;
}

std::vector<std::string> KnownMaterialNames() {
    return LookNames();
}

engine::ui::ButtonStyle ButtonStyle(std::string_view colour) {
    engine::ui::ButtonStyle s;
    // A colour without a painted face, say "teal", asks for "button_teal", gets the circle from
    // GetSprite and keeps the white label.
    s.face = GetSprite("button_" + std::string(colour));
    s.labelColor = colour == "white" || colour == "yellow" ? palette::kInk : engine::Color::White();
    return s;
}

void Install() {
    auto set = std::make_shared<engine::InlineSpriteSet>();
    // Texts pick these by position, so a new sprite goes at the end, or existing tags would show
    // another picture.
    set->sprites = {GetSprite("coin"), GetSprite("video"), GetSprite("star")};
    engine::Text::SetDefaultSpriteSet(set);
}

}  // namespace art
