#pragma once
// The combo badge's pictures: the "x", the ten digits and the four grade words, painted as
// chunky white lettering with an ink outline and a soft shadow (the badge material tints them
// in the grade's colour). All on one page, so the badge draws in one batch.

#include <array>

#include "engine/render/sprite.hpp"

namespace art {

struct ComboSprites {
    engine::TexturePtr page;
    engine::SpritePtr cross;
    std::array<engine::SpritePtr, 10> digits;
    engine::SpritePtr cool, perfect, epic, legendary;
};

// The grade words as the badge writes them.
inline constexpr const char* kComboCoolText = "NICE!";
inline constexpr const char* kComboPerfectText = "GROOVY!";
inline constexpr const char* kComboEpicText = "EPIC!";
inline constexpr const char* kComboLegendaryText = "LEGEND!";

// Painted once, on first use.
const ComboSprites& GetComboSprites();

}  // namespace art
