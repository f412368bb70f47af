#pragma once
// Materials by look name: the level vocabulary (water_*, slide_*, sky_*, blend_*) and the props
// (coins, obstacles, floats, the character). Every call makes a new material.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.hpp"

namespace art {

// Null for a name this file does not know.
engine::MaterialPtr BuildLook(std::string_view name);
const std::vector<std::string>& LookNames();
// A stand-in for an unknown name, in the style its prefix suggests (water_, slide_, sky_).
engine::MaterialPtr BuildFallbackLook(std::string_view name);
// The fog that suits a sky look (its horizon).
engine::Color FogColorOf(std::string_view skyLook);

}  // namespace art
