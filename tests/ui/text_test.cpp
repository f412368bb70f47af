/*
 * Checks how text is measured, laid out and hit. The layout tests call LayoutText directly through
 * Lay or Fit, with the default font at size 40 and no canvas. The link tests need a Text on a
 * canvas, so they run on UiFixture and ask which link lies under a screen point. Expected widths
 * and heights are mostly taken from other layouts instead of being written as numbers, so they
 * follow the font in use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/font.hpp"
#include "engine/ui/text_layout.hpp"
#include "tests/ui/ui_test_support.hpp"

using namespace engine;
using uitest::UiFixture;

namespace {

std::shared_ptr<InlineSpriteSet> ThreeIcons() {
    auto tex = std::make_shared<Texture>(64, 32, "icons");
    auto set = std::make_shared<InlineSpriteSet>();
    // The order matters: a sprite's place in the set is the number a <sprite=N> tag names, and the
    // tests rely on 0 being square and 1 being twice as wide as tall.
    set->sprites.push_back(std::make_shared<Sprite>(tex, PixelRect{0, 0, 32, 32}));   // square
    set->sprites.push_back(std::make_shared<Sprite>(tex, PixelRect{32, 0, 32, 16}));  // 2:1
    set->sprites.push_back(std::make_shared<Sprite>(tex, PixelRect{32, 16, 16, 16}));
    return set;
}

TextLayoutResult Lay(const std::string& text, float width = 1000, bool wrap = true,
                     const InlineSpriteSet* sprites = nullptr,
                     TextAnchor align = TextAnchor::UpperLeft) {
    TextLayoutSettings s;
    // The top edge lies at y 0 and the text runs down into negative y, with 1000 units of height
    // so that short texts have room.
    s.rect = {0, -1000, width, 1000};
    s.fontSize = 40;
    s.wrap = wrap;
    s.alignment = align;
    s.sprites = sprites;
    TextLayoutResult r;
    LayoutText(*Font::Default(), text, s, r);
    return r;
}

}  // namespace

TEST(Font, TheRoundedFaceIsFoundAndMeasures) {
    const FontPtr& font = Font::Default();
    // An assertion that ends the test, since the measures below mean little without an outline
    // face.
    ASSERT_TRUE(font->HasOutlines()) << "install fonts-comfortaa (or fonts-dejavu-core)";
    EXPECT_GT(font->ascent(), 0.5f);
    EXPECT_LT(font->descent(), 0.f);
    EXPECT_GT(font->Glyph('W').advance, font->Glyph('i').advance);
    EXPECT_TRUE(font->Glyph('A').present);
    EXPECT_FALSE(font->Glyph(' ').present);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksWordsLongerThanTheLine) {
    TextLayoutResult one = Lay("tap to play");
    EXPECT_EQ(one.lineCount, 1);
    float width = one.size.x;
    // Three quarters of the measured width cannot hold the whole line, so it has to break at a
    // space.
    TextLayoutResult two = Lay("tap to play", width * 0.75f);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_LE(two.size.x, width * 0.75f + 0.01f);
    TextLayoutResult unwrapped = Lay("tap to play", width * 0.5f, false);
    EXPECT_EQ(unwrapped.lineCount, 1);
    // Ten letters in a line with room for three have no space to break at, so the word itself is
    // split: 3 + 3 + 3 + 1 makes four lines, and the test asks for at least three.
    TextLayoutResult word = Lay("WWWWWWWWWW", Lay("WWW").size.x + 1);
    EXPECT_GE(word.lineCount, 3);
    for (const TextQuad& q : word.quads) EXPECT_LE(q.max.x, Lay("WWW").size.x + 2);
    // The empty line between the two newlines counts as a line too.
    EXPECT_EQ(Lay("one\ntwo\n\nfour").lineCount, 4);
}

TEST(TextLayout, AlignsLinesInsideTheRectangle) {
    TextLayoutResult left = Lay("score", 1000, true, nullptr, TextAnchor::UpperLeft);
    TextLayoutResult centre = Lay("score", 1000, true, nullptr, TextAnchor::MiddleCenter);
    TextLayoutResult right = Lay("score", 1000, true, nullptr, TextAnchor::LowerRight);
    float w = left.size.x;
    // The same string has the same width in each layout, so the first glyph moves only by the free
    // room: with w = 100 it would shift 450 when centred and 900 when right-aligned.
    EXPECT_NEAR(centre.quads.front().origin.x - left.quads.front().origin.x, (1000 - w) * 0.5f,
                0.5f);
    EXPECT_NEAR(right.quads.front().origin.x - left.quads.front().origin.x, 1000 - w, 0.5f);
    // y grows upwards, so the upper text has the larger origin.
    EXPECT_GT(left.quads.front().origin.y, centre.quads.front().origin.y);
    EXPECT_GT(centre.quads.front().origin.y, right.quads.front().origin.y);
}

TEST(TextLayout, InlineSpritesTakeRoomAfterTheNumber) {
    auto icons = ThreeIcons();
    TextLayoutResult plain = Lay("250");
    TextLayoutResult priced = Lay("250 <sprite=0>", 1000, true, icons.get());
    // Three digits and the sprite: the space moves the pen on but makes no quad.
    ASSERT_EQ(priced.quads.size(), 4u);
    const TextQuad& coin = priced.quads.back();
    EXPECT_EQ(coin.sprite, 0);
    EXPECT_EQ(coin.codepoint, 0u);
    EXPECT_GT(coin.min.x, plain.size.x);
    EXPECT_NEAR(coin.max.x - coin.min.x, coin.max.y - coin.min.y,
                0.01f);  // square sprite, square quad
    TextLayoutResult wide = Lay("<sprite=1>", 1000, true, icons.get());
    EXPECT_NEAR(wide.quads[0].max.x - wide.quads[0].min.x,
                2 * (wide.quads[0].max.y - wide.quads[0].min.y), 0.01f);
    // An index the set does not have shows nothing and takes no room.
    TextLayoutResult missing = Lay("250<sprite=9>", 1000, true, icons.get());
    EXPECT_EQ(missing.quads.size(), 3u);
    EXPECT_NEAR(missing.size.x, plain.size.x, 0.01f);
}

TEST(TextLayout, TagsStyleTheirRunAndUnknownTagsShowAsWritten) {
    TextLayoutResult r = Lay("a<color=#ff0000>b</color><b>c</b><size=80>d</size>");
    // Tags make no quads of their own, so the indices below are simply the letters a, b, c and d.
    ASSERT_EQ(r.quads.size(), 4u);
    EXPECT_FALSE(r.quads[0].hasColor);
    EXPECT_TRUE(r.quads[1].hasColor);
    EXPECT_EQ(r.quads[1].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(r.quads[2].bold);
    EXPECT_FALSE(r.quads[1].bold);
    // The size in the tag replaces the base size of 40; it is not a percentage of it or an
    // addition to it.
    EXPECT_FLOAT_EQ(r.quads[3].size, 80.f);
    EXPECT_FLOAT_EQ(r.quads[0].size, 40.f);
    EXPECT_EQ(StripRichText("<wave>hi</wave>"), "<wave>hi</wave>");
    // Known tags are removed, sprites included, while an unknown tag or a lone < stays as text.
    EXPECT_EQ(StripRichText("BEST: <b>12</b><sprite=2>"), "BEST: 12");
    EXPECT_EQ(StripRichText("a < b"), "a < b");
}

TEST_F(UiFixture, TheLinkUnderAPointIsFoundWithoutAWindow) {
    Canvas* canvas = ui::MakeCanvas("Privacy");
    Text* notice =
        ui::MakeText(&canvas->gameObject(), "Notice",
                     "Read our <link=\"https://example.org/privacy\">privacy policy</link> and "
                     "<link=\"https://example.org/terms\">terms</link>.",
                     40, TextAnchor::MiddleLeft, Color::Black());
    notice->raycastTarget = true;
    ui::Rect(notice)->Place({0.5f, 0.5f}, {0, 0}, {1000, 300});
    ASSERT_EQ(notice->LinkCount(), 2);
    EXPECT_EQ(notice->LinkId(0), "https://example.org/privacy");
    EXPECT_EQ(notice->LinkId(1), "https://example.org/terms");
    EXPECT_EQ(notice->LinkId(2), "");

    const TextLayoutResult& l = notice->Layout();
    // Link areas are in the text's own coordinates but FindIntersectingLink takes a screen point,
    // hence the conversion. A link without an area gives (-1, -1), which is off the screen.
    auto centreOfLink = [&](int link) {
        for (const TextLinkArea& a : l.linkAreas)
            if (a.link == link) return ui::Rect(notice)->LocalToScreen(a.rect.center());
        return glm::vec2(-1);
    };
    EXPECT_EQ(notice->FindIntersectingLink(centreOfLink(0)), 0);
    EXPECT_EQ(notice->FindIntersectingLink(centreOfLink(1)), 1);
    // The first glyph ("R") is plain text; the space inside a link still belongs to it.
    EXPECT_EQ(notice->FindIntersectingLink(
                  ui::Rect(notice)->LocalToScreen(l.quads[0].min + glm::vec2(1, 1))),
              -1);
    EXPECT_EQ(notice->FindIntersectingLink({5, 5}), -1);
    int spaceLinks = 0;
    // Each match adds one. An area per word would give 2 for "privacy policy".
    for (const TextLinkArea& a : l.linkAreas) spaceLinks += a.link == 0;
    EXPECT_EQ(spaceLinks, 1) << "one stretch per line, spaces included";
}

TEST_F(UiFixture, LinksMoveWithTheTextWhenItWraps) {
    Canvas* canvas = ui::MakeCanvas("C");
    Text* t = ui::MakeText(&canvas->gameObject(), "T",
                           "a few words then <link=\"x\">a link at the end</link>", 60,
                           TextAnchor::UpperLeft, Color::White());
    ui::Rect(t)->Place({0.5f, 0.5f}, {0, 0}, {420, 600});
    const TextLayoutResult& l = t->Layout();
    EXPECT_GE(l.lineCount, 2);
    // Counted so that the test cannot pass with an empty list, where the loop would check nothing.
    int areas = 0;
    for (const TextLinkArea& a : l.linkAreas) {
        ++areas;
        EXPECT_EQ(t->FindIntersectingLink(ui::Rect(t)->LocalToScreen(a.rect.center())), 0);
    }
    EXPECT_GE(areas, 2) << "a link broken over two lines can be tapped on both";
}

namespace {

// Like Lay, but in a box of limited height and with a smallest font size. A minSize of 0 turns the
// fitting off; otherwise fontScale in the result tells how far the text shrank from 40.
TextLayoutResult Fit(const std::string& text, glm::vec2 box, bool wrap, float minSize) {
    TextLayoutSettings s;
    s.rect = {0, 0, box.x, box.y};
    s.fontSize = 40;
    s.wrap = wrap;
    s.minFontSize = minSize;
    TextLayoutResult r;
    LayoutText(*Font::Default(), text, s, r);
    return r;
}

// Zero for a layout without quads, which cannot be mistaken for the ellipsis.
uint32_t LastCodepoint(const TextLayoutResult& r) {
    return r.quads.empty() ? 0 : r.quads.back().codepoint;
}

}  // namespace

TEST(TextLayout, ATitleShrinksToItsBoxThenEndsInAnEllipsis) {
    const float title = Lay("Pebble Beach Boogie", 1000, false).size.x;
    const float line = Lay("Pebble").size.y;
    struct Case {
        const char* what;
        glm::vec2 box;
        bool wrap;
        float minSize;
        bool shrunk, cut;
        int lines;
    };
    // Boxes are fractions of the measured title and line. At 0.8 of the title's width, size 32
    // fits, above the minimum of 20. At 0.3 with a minimum of 30, the text is still 0.75 of its
    // full width, so it is cut. With a minimum of 36, two lines take about 1.8 line heights of the
    // 1.9 there are, and a third would need 2.7.
    const Case cases[] = {
        {"fits as it is", {title + 2, line}, false, 20, false, false, 1},
        {"one line, a little too wide", {title * 0.8f, line}, false, 20, true, false, 1},
        {"narrower than a word: shrinks, a word to a line, rather than break one",
         {title * 0.25f, line * 3.5f},
         true,
         10,
         true,
         false,
         3},
        {"too wide even at its smallest", {title * 0.3f, line}, false, 30, true, true, 1},
        {"three lines at its smallest, room for two",
         {title * 0.3f, line * 1.9f},
         true,
         36,
         true,
         true,
         2},
        {"fitting off: wraps as before", {title * 0.4f, line}, true, 0, false, false, 3},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Fit("Pebble Beach Boogie", c.box, c.wrap, c.minSize);
        EXPECT_EQ(r.fontScale < 1.f, c.shrunk) << c.what;
        EXPECT_GE(r.fontScale * 40.f, std::min(c.minSize, 40.f) - 0.01f) << c.what;
        EXPECT_EQ(r.truncated, c.cut) << c.what;
        EXPECT_EQ(r.lineCount, c.lines) << c.what;
        // With fitting off the text may run out of its box, as the last case does with three lines
        // in the height of one, so the bounds below do not apply.
        if (c.minSize <= 0) continue;
        EXPECT_LE(r.size.x, c.box.x + 0.01f) << c.what;
        EXPECT_LE(r.size.y, c.box.y + 0.01f) << c.what;
        // Checked both ways: a cut text ends in the ellipsis (U+2026), and an uncut one does not.
        EXPECT_EQ(LastCodepoint(r) == 0x2026, c.cut) << c.what;
    }
}
