#pragma once
// The interface atlas: every icon, button face and panel on one texture page, so a whole menu
// draws its pictures in one batch.

#include <map>
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"

namespace art {

struct UiAtlas {
    engine::TexturePtr page;
    std::map<std::string, engine::SpritePtr, std::less<>> sprites;
};

// Painted once, on first use.
const UiAtlas& GetUiAtlas();

}  // namespace art
