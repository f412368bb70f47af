#pragma once
// PNG files of textures (screenshots, art previews) and back.

#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine {

// Writes the texture as an opaque or a transparent PNG; false (and an error line) on failure.
bool WritePng(const Texture& texture, const std::string& path, bool keepAlpha = true);
// Null (and an error line) when the file is missing or no image.
MutableTexturePtr ReadPng(const std::string& path);

}  // namespace engine
