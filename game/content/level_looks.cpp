#include "game/content/level_looks.hpp"

#include <algorithm>
#include <array>

#include "engine/core/log.hpp"
#include "engine/core/message_text.hpp"

namespace {

// Names must be unique, since FindLevelLook stops at the first match and the library keeps one
// material per name. They view string constants, so they stay valid for the whole run.
constexpr std::array kVocabulary = {
    LevelLook{"water_lagoon", LookKind::Water, {0.20f, 0.74f, 0.80f, 1.f}},
    LevelLook{"water_reef", LookKind::Water, {0.10f, 0.58f, 0.72f, 1.f}},
    LevelLook{"water_tropical", LookKind::Water, {0.25f, 0.85f, 0.65f, 1.f}},
    LevelLook{"water_sunset", LookKind::Water, {0.95f, 0.55f, 0.45f, 1.f}},
    LevelLook{"water_night", LookKind::Water, {0.10f, 0.20f, 0.45f, 1.f}},
    LevelLook{"water_glacier", LookKind::Water, {0.70f, 0.90f, 0.98f, 1.f}},
    LevelLook{"slide_sunny", LookKind::Slide, {1.00f, 0.80f, 0.25f, 1.f}},
    LevelLook{"slide_coral", LookKind::Slide, {1.00f, 0.50f, 0.45f, 1.f}},
    LevelLook{"slide_candy", LookKind::Slide, {0.95f, 0.55f, 0.80f, 1.f}},
    LevelLook{"slide_jungle", LookKind::Slide, {0.35f, 0.75f, 0.30f, 1.f}},
    LevelLook{"slide_neon", LookKind::Slide, {0.55f, 0.30f, 0.95f, 1.f}},
    LevelLook{"slide_lava", LookKind::Slide, {0.90f, 0.30f, 0.10f, 1.f}},
    LevelLook{"sky_dawn", LookKind::Sky, {0.98f, 0.78f, 0.65f, 1.f}},
    LevelLook{"sky_noon", LookKind::Sky, {0.45f, 0.75f, 1.00f, 1.f}},
    LevelLook{"sky_afternoon", LookKind::Sky, {0.55f, 0.80f, 0.95f, 1.f}},
    LevelLook{"sky_sunset", LookKind::Sky, {0.98f, 0.50f, 0.35f, 1.f}},
    LevelLook{"sky_dusk", LookKind::Sky, {0.45f, 0.30f, 0.60f, 1.f}},
    LevelLook{"sky_night", LookKind::Sky, {0.05f, 0.08f, 0.25f, 1.f}},
    LevelLook{kWaterBlendLook, LookKind::Blend, {1.f, 1.f, 1.f, 1.f}},
    LevelLook{kSlideBlendLook, LookKind::Blend, {1.f, 1.f, 1.f, 1.f}},
    LevelLook{kSkyBlendLook, LookKind::Blend, {1.f, 1.f, 1.f, 1.f}},
};

engine::MaterialPtr StandIn(const LevelLook& look) {
    switch (look.kind) {
        case LookKind::Water: {
            auto m = std::make_shared<engine::Material>("water", std::string(look.name));
            m->SetColor("_Color0", look.color);
            m->SetVector("_SpeedPanner", {0.05f, 0.25f, 0.f, 0.f});
            m->SetFloat("_FresnelScale", 1.f);
            m->SetFloat("_FresnelPower", 5.f);
            return m;
        }
        case LookKind::Slide: {
            auto m = std::make_shared<engine::Material>("slide", std::string(look.name));
            m->SetColor("_Color", look.color);
            return m;
        }
        case LookKind::Sky: {
            auto m = std::make_shared<engine::Material>("sky", std::string(look.name));
            m->SetColor("_Color", look.color);
            return m;
        }
        // Leaves the switch for the shared code below, which also gives a value outside the
        // enumerators a material instead of no return.
        case LookKind::Blend:
            break;
    }
    auto m = std::make_shared<engine::Material>(std::string(look.name), std::string(look.name));
    // Starts the blend at 0.
    m->SetFloat("_Progression", 0.f);
    return m;
}

}  // namespace

std::span<const LevelLook> LevelLookVocabulary() {
    return kVocabulary;
}

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const LevelLook* FindLevelLook(std::string_view name) {
    auto it = std::find_if(kVocabulary.begin(), kVocabulary.end(),
                           [&](const LevelLook& look) { return look.name == name; });
    return it == kVocabulary.end() ? nullptr : &*it;
}

std::string_view LookKindName(LookKind kind) {
    switch (kind) {
        case LookKind::Water:
            return "water";
        case LookKind::Slide:
            return "slide";
        case LookKind::Sky:
            return "sky";
        case LookKind::Blend:
            return "blend";
    }
    // Reached only by a value outside the enumerators; it also gives every path a return.
    return "";
}

// Each library builds its own materials, so registering in one does not affect another.
LevelLookLibrary::LevelLookLibrary() {
    for (const LevelLook& look : kVocabulary) materials_[std::string(look.name)] = StandIn(look);
}

engine::MaterialPtr LevelLookLibrary::Find(std::string_view name) const {
    // The map's std::less<> allows looking up a string_view without first building a std::string.
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

// A null material is refused like an unknown name, so Find never returns null for a name of the
// vocabulary. Registering a name again replaces the earlier material, but pointers already handed
// out by Find keep the old one, so register before looks are fetched.
bool LevelLookLibrary::Register(std::string_view name, engine::MaterialPtr material) {
    if (!FindLevelLook(name) || !material) {
        engine::Log::Error("Error: '" + engine::Excerpt(name) + "' is not a level look");
        return false;
    }
    materials_[std::string(name)] = std::move(material);
    return true;
}
