#pragma once
// The game's own art, all painted by our code: interface sprites (icons, button faces, panels),
// textures (water, slides, gradients, logos, clothes) and materials by look name.
//
//   art::Install();                              // inline sprites for texts: 0 coin, 1 video, 2
//   star image->sprite = art::GetSprite("coin");
//   renderer->SetSharedMaterial(art::GetMaterial("water_lagoon"));
//
// Unknown names are never fatal: they log one warning and get a stand-in (a white circle, a
// checker texture, or a material in the style of the name's prefix).

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_builder.hpp"

namespace art {

engine::SpritePtr GetSprite(std::string_view name);
engine::TexturePtr GetTexture(std::string_view name);
// The shared material of a look: renderers using it draw together.
engine::MaterialPtr GetMaterial(std::string_view name);
// A material of its own, to change without touching anyone else's.
engine::MaterialPtr MakeMaterial(std::string_view name);
engine::Color FogColorFor(std::string_view skyLook);

bool IsKnownSprite(std::string_view name);
bool IsKnownTexture(std::string_view name);
bool IsKnownMaterial(std::string_view name);
std::vector<std::string> KnownSpriteNames();
std::vector<std::string> KnownTextureNames();
std::vector<std::string> KnownMaterialNames();

// A button style with one of the painted faces ("green", "orange", "blue", "pink", "yellow",
// "red", "white", "grey").
engine::ui::ButtonStyle ButtonStyle(std::string_view colour);

// Gives texts their inline sprites (<sprite=0> coin, 1 video, 2 star). Safe to call again.
void Install();

}  // namespace art
