#pragma once
// Jelbo's painted looks: the skin atlas of its body material and the striped rings of its floats.

#include <string_view>

#include "engine/render/texture.hpp"

namespace art {

// The body's "_MainTex": face, hair, skin (layout in jelbo_atlas.hpp).
engine::TexturePtr PaintJelboSkin();
// A float's ring: eight bands around it, alternating the two colours, with soft seams.
engine::TexturePtr PaintFloatStripes(std::string_view name, engine::Color band,
                                     engine::Color other);

}  // namespace art
