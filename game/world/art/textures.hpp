#pragma once
// The world's textures and the larger pictures (logos, backgrounds): painted, or read from the
// baked art, on first use, and shared by name from then on.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace art {

// Null for a name this file does not paint.
engine::TexturePtr PaintTexture(std::string_view name);
const std::vector<std::string>& PaintedTextureNames();

// A slide's stripes in two colours (every slide look has its own, under the look's name).
engine::TexturePtr PaintSlideTexture(std::string_view name, engine::Color base,
                                     engine::Color stripe);

}  // namespace art
