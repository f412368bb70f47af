#pragma once
// Rich-text layout: parses the tags the game writes (<b>, <color=#rrggbb>, <size=N>,
// <sprite=N>, <link="id">, <br>) and places glyphs and inline sprites in lines, wrapping at
// spaces, and can shrink a text to its rectangle and cut what still overflows. Pure CPU work over
// font metrics, so it runs the same headless. Unknown tags are shown as written, which makes a typo
// visible instead of silently eating text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The sprites a text's <sprite=N> picks from, by index.
struct InlineSpriteSet {
    std::vector<SpritePtr> sprites;
};

struct TextLayoutSettings {
    UiRect rect;  // where the text goes, local units
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1.f;
    bool richText = true;
    // Above 0: a text too big for its rectangle shrinks, as far as this size, until it fits
    // without breaking a word; what still does not fit ends in an ellipsis.
    float minFontSize = 0.f;
    const InlineSpriteSet* sprites = nullptr;
};

struct TextQuad {
    glm::vec2 origin{0};       // pen on the baseline
    glm::vec2 min{0}, max{0};  // the ink box (glyph) or the picture (sprite), local units
    float size = 0;
    uint32_t codepoint = 0;  // 0 for an inline sprite
    int sprite = -1;
    bool bold = false;
    bool hasColor = false;  // from a <color> tag
    Color color;
    int link = -1;
    int line = 0;
};

struct TextLinkArea {
    int link = -1;
    UiRect rect;  // local units: the link's stretch of one line, full line height
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;  // only what shows ink; spaces take room but make no quad
    std::vector<std::string> linkIds;
    std::vector<TextLinkArea> linkAreas;
    glm::vec2 size{0};  // of the laid-out block: its widest line and its lines' height
    int lineCount = 0;
    float fontScale = 1.f;   // the sizes laid out over the sizes written (below 1: shrunk)
    bool truncated = false;  // the end did not fit and an ellipsis stands for it
};

void LayoutText(Font& font, const std::string& text, const TextLayoutSettings& settings,
                TextLayoutResult& out);

// The text with its tags taken out (what a player reads), for logs and tests.
std::string StripRichText(const std::string& text);

}  // namespace engine
