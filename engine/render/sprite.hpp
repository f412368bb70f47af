#pragma once
// A sprite is a rectangle of a texture (many sprites share one atlas page, so interface quads
// batch), with an optional border for nine-slice stretching.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // texture pixels, origin at the bottom left
};

class Sprite {
public:
    Sprite() = default;
    Sprite(TexturePtr texture, PixelRect rect, glm::vec4 border = {}, std::string name = {})
        : texture(std::move(texture)), rect(rect), border(border), name(std::move(name)) {}

    TexturePtr texture;
    PixelRect rect;
    // Left, bottom, right, top, in texture pixels: the parts a sliced image keeps unstretched.
    glm::vec4 border{0};
    std::string name;

    // (u0, v0, u1, v1) of the rectangle within its texture.
    glm::vec4 uv() const {
        if (!texture) return {0, 0, 1, 1};
        float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
    }
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1.f; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite covering a whole texture.
inline SpritePtr MakeSprite(TexturePtr texture, glm::vec4 border = {}, std::string name = {}) {
    PixelRect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(std::move(texture), r, border, std::move(name));
}

}  // namespace engine
