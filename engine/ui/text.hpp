#pragma once
// A text widget: rich text laid out in its rectangle, with inline sprites (the default set is
// 0 = coin, 1 = video, 2 = star, installed by the game's art) and links that a tap can find.
// The layout is redone only when something it depends on changes.

#include <memory>
#include <string>

#include "engine/ui/font.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

using InlineSpriteSetPtr = std::shared_ptr<const InlineSpriteSet>;

class Text : public Graphic {
public:
    FLOATWELL_COPYABLE(Text)

    std::string text;
    float fontSize = 36.f;  // canvas units per em
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1.f;
    bool richText = true;
    // Above 0: too big for its rectangle, the text shrinks as far as this size, then ends in an
    // ellipsis (every title box uses it, so a long song name never runs out of its box).
    float minFontSize = 0.f;
    FontPtr font;                  // null: Font::Default()
    InlineSpriteSetPtr spriteSet;  // null: the default set

    static void SetDefaultSpriteSet(InlineSpriteSetPtr set);
    static const InlineSpriteSetPtr& DefaultSpriteSet();

    // The layout for the current rectangle.
    const TextLayoutResult& Layout();
    // Width and height the text needs, unwrapped beyond `maxWidth` (0: its own width).
    glm::vec2 PreferredSize(float maxWidth = 0);
    // The link under a screen point, or -1.
    int FindIntersectingLink(glm::vec2 screenPosition);
    int LinkCount() { return static_cast<int>(Layout().linkIds.size()); }
    // The id written in <link="id">; empty for an index out of range.
    const std::string& LinkId(int index);

    void PopulateMesh(UiMesh& mesh, const UiDrawContext& context) override;

private:
    const TextLayoutResult& LayoutFor(const UiRect& rect);
    Font& ResolvedFont() { return font ? *font : *Font::Default(); }

    TextLayoutResult layout_;
    // What the cached layout was made from.
    std::string laidText_;
    TextLayoutSettings laidSettings_;
    const Font* laidFont_ = nullptr;
    bool laidValid_ = false;
};

}  // namespace engine
