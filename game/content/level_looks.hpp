#pragma once
// The looks a level's slide passes through, by name. Block level files name their water, slide
// and sky materials from this one vocabulary; the renderer maps each name to its real material
// (textures, shader) by registering it in the library, and until then every name has a plain
// coloured stand-in so runs and tools work headless.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/material.hpp"

enum class LookKind { Water, Slide, Sky, Blend };

struct LevelLook {
    std::string_view name;
    LookKind kind;
    // The stand-in's main colour.
    engine::Color color;
};

std::span<const LevelLook> LevelLookVocabulary();
// Null for a name outside the vocabulary.
const LevelLook* FindLevelLook(std::string_view name);
std::string_view LookKindName(LookKind kind);

// Names of the blend templates the block levels manager copies where a look changes.
inline constexpr std::string_view kWaterBlendLook = "blend_water";
inline constexpr std::string_view kSlideBlendLook = "blend_slide";
inline constexpr std::string_view kSkyBlendLook = "blend_sky";

class LevelLookLibrary {
public:
    // Every name of the vocabulary with its stand-in material.
    LevelLookLibrary();

    // Null for an unknown name.
    engine::MaterialPtr Find(std::string_view name) const;
    // The renderer's material for a name of the vocabulary; false for any other name.
    bool Register(std::string_view name, engine::MaterialPtr material);

private:
    std::map<std::string, engine::MaterialPtr, std::less<>> materials_;
};
