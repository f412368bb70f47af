/*
 * Paints the combo lettering onto one page and cuts a sprite out of it for each piece. LayOutCells
 * fixes the rectangles, PaintLettering fills them from the font's distance field, and
 * GetComboSprites ties the two together. The cells are worked out on every first use, even when
 * Baked returns a finished page without painting, because the sprites need the same rectangles
 * either way.
 */
#include "game/world/art/combo_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/font.hpp"
#include "game/world/art/baked_art.hpp"
#include "game/world/art/painter.hpp"
#include "game/world/art/palette.hpp"

namespace art {

namespace {

// The page holds exactly four rows of 128 pixels: two of eight small cells (8 x 128 = 1024) and
// two of two words (2 x 512 = 1024). Another row of words needs a taller page.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 512;
// Lettering size: pixels per em on the page.
constexpr float kDigitEm = 120.f;
// An upper limit for the words, since PaintLettering scales down those too wide for their cell.
constexpr float kWordEm = 92.f;
// Outline and shadow, in pixels of the page.
constexpr float kOutline = 7.f;
constexpr float kShadowDrop = 6.f;

struct PlacedGlyph {
    glm::vec2 min, max;  // page pixels, the glyph's distance-field quad
    glm::vec4 uv;
};

// Lays `text` out on the baseline at `pen` and returns each glyph's quad.
std::vector<PlacedGlyph> Layout(engine::Font& font, const std::string& text, glm::vec2 pen,
                                float em) {
    std::vector<PlacedGlyph> out;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        // NextCodepoint moves `i` on, which is why the loop has no step of its own.
        const uint32_t cp = engine::NextCodepoint(text, i);
        if (previous) pen.x += font.Kerning(previous, cp) * em;
        const auto& entry = font.AtlasEntry(cp);
        // A glyph without a picture, such as a space, gets no quad but still moves the pen.
        if (!entry.empty) out.push_back({pen + entry.min * em, pen + entry.max * em, entry.uv});
        pen.x += font.Glyph(cp).advance * em;
        previous = cp;
    }
    return out;
}

// Steps through the text just as Layout does, kerning included. The two must stay in step, or the
// lettering is no longer centred.
float TextWidth(engine::Font& font, const std::string& text, float em) {
    float width = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = engine::NextCodepoint(text, i);
        if (previous) width += font.Kerning(previous, cp) * em;
        width += font.Glyph(cp).advance * em;
        previous = cp;
    }
    return width;
}

// The signed distance to the lettering (page pixels, negative inside), read from the font's
// distance field: 128 on the edge, kSdfPadding atlas pixels per 128 steps.
class Lettering {
public:
    // `em` must be the size the glyphs were laid out at, as it turns atlas distances into page
    // pixels. The atlas is fetched after Layout has asked for every glyph, because arguments are
    // evaluated before the constructor runs.
    Lettering(engine::Font& font, std::vector<PlacedGlyph> glyphs, float em)
        : atlas_(font.atlas()), glyphs_(std::move(glyphs)), em_(em) {}

    // Quads of neighbouring glyphs can overlap, so the smallest distance wins, which joins the
    // letters into one shape with one outline.
    float operator()(glm::vec2 p) const {
        float best = far_();
        for (const auto& g : glyphs_) {
            if (p.x < g.min.x || p.y < g.min.y || p.x > g.max.x || p.y > g.max.y) continue;
            const glm::vec2 t = (p - g.min) / (g.max - g.min);
            const glm::vec2 uv = glm::mix(glm::vec2(g.uv.x, g.uv.y), glm::vec2(g.uv.z, g.uv.w), t);
            best = std::min(best, Sample(uv));
        }
        return best;
    }

private:
    // The distance given outside every quad. It equals what Sample returns for an alpha of 0, the
    // far end of the field, so the two agree there.
    float far_() const { return engine::Font::kSdfPadding / engine::Font::kAtlasEmPixels * em_; }
    float Sample(glm::vec2 uv) const {
        const float w = static_cast<float>(atlas_->width()),
                    h = static_cast<float>(atlas_->height());
        // Texel centres lie at half coordinates: a point at 3.5 atlas pixels becomes 3.0 and reads
        // texel 3 alone, with no blending.
        const float x = uv.x * w - 0.5f, y = uv.y * h - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        auto a = [&](int xx, int yy) {
            return static_cast<float>(atlas_->GetPixelClamped(xx, yy).a);
        };
        const float v = glm::mix(glm::mix(a(x0, y0), a(x0 + 1, y0), fx),
                                 glm::mix(a(x0, y0 + 1), a(x0 + 1, y0 + 1), fx), fy);
        // An alpha of 128 gives 0, an alpha of 0 gives +kSdfPadding, and 255 gives just short of
        // -kSdfPadding.
        const float atlasPixels = (128.f - v) / (128.f / engine::Font::kSdfPadding);
        return atlasPixels / engine::Font::kAtlasEmPixels * em_;
    }

    engine::TexturePtr atlas_;
    std::vector<PlacedGlyph> glyphs_;
    float em_;
};

// Paints `text` centred in `cell`.
void PaintLettering(Painter& paint, engine::Font& font, const std::string& text, glm::vec4 cell,
                    float em) {
    // Long words shrink to fit their cell, outline and shadow included.
    const float room = cell.z - 2.f * (kOutline + kShadowDrop);
    // Width grows in proportion to `em`, so one scaling is enough. A word cell has 512 - 2 x 13 =
    // 486 pixels of room; a word 540 wide at 92 per em is set at 92 x 486 / 540 = 82.8.
    if (const float natural = TextWidth(font, text, em); natural > room) em *= room / natural;
    const float width = TextWidth(font, text, em);
    // Capitals are taken to be 0.72 em tall. At 120 per em that is 86.4 pixels, which puts the
    // baseline 20.8 above the bottom of a 128-pixel cell.
    const float capHeight = 0.72f * em;
    const glm::vec2 pen{cell.x + (cell.z - width) * 0.5f, cell.y + (cell.w - capHeight) * 0.5f};
    const Lettering sd(font, Layout(font, text, pen, em), em);
    const float top = pen.y + capHeight, bottom = pen.y;
    paint.Fill([&](glm::vec2 p) { return sd(p + glm::vec2(0, kShadowDrop)) - kOutline; }, cell,
               Color(0, 0, 0, 0.28f), 6.f);
    // Taking kOutline off the distance grows the shape by that many pixels all round. The fills go
    // from back to front: shadow, this ink shape, then the face, which leaves the ink showing as a
    // rim.
    paint.Fill([&](glm::vec2 p) { return sd(p) - kOutline; }, cell, palette::kInk);
    paint.Fill([&](glm::vec2 p) { return sd(p); }, cell,
               [&](glm::vec2 p) {
                   // Lighter at the top, the way the interface's buttons are lit.
                   return Mix(Color(0.86f, 0.88f, 0.92f, 1.f), Color::White(),
                              (p.y - bottom) / std::max(1.f, top - bottom));
               });
}

// `cell` is x, y, width and height in page pixels, and `name` is the key by which GetComboSprites
// finds the rectangle again.
struct LetteringCell {
    std::string name;
    std::string text;
    glm::vec4 cell;
    float em;
};

// The cross and the digits in 128-pixel cells on the first two rows, then the words, two to a
// row.
std::vector<LetteringCell> LayOutCells() {
    const float cellSize = 128.f;
    // Counts along a row of eight, then moves to the next: the digit 9 is cell 10, at column 2 of
    // row 1, so (256, 128).
    auto cell = [&](int i) {
        return glm::vec4((i % 8) * cellSize, (i / 8) * cellSize, cellSize, cellSize);
    };
    std::vector<LetteringCell> cells{{"combo_x", "x", cell(0), kDigitEm}};
    for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        cells.push_back({"combo_" + digit, digit, cell(d + 1), kDigitEm});
    }
    const float wordWidth = kPageWidth / 2.f, wordHeight = 128.f;
    // Starts below the two rows of small cells: word 3 lies at (512, 384) and ends exactly at the
    // page's corner.
    auto wordCell = [&](int i) {
        return glm::vec4((i % 2) * wordWidth, 2 * cellSize + (i / 2) * wordHeight, wordWidth,
                         wordHeight);
    };
    cells.push_back({"combo_cool", kComboCoolText, wordCell(0), kWordEm});
    cells.push_back({"combo_perfect", kComboPerfectText, wordCell(1), kWordEm});
    cells.push_back({"combo_epic", kComboEpicText, wordCell(2), kWordEm});
    cells.push_back({"combo_legendary", kComboLegendaryText, wordCell(3), kWordEm});
    return cells;
}

}  // namespace

const ComboSprites& GetComboSprites() {
    static const ComboSprites sprites = [] {
        const std::vector<LetteringCell> cells = LayOutCells();
        ComboSprites s;
        // The page has to be set before the sprites are made, as each of them takes it.
        s.page = Baked("combo_lettering", [&] {
            auto page =
                std::make_shared<engine::Texture>(kPageWidth, kPageHeight, "combo_lettering");
            page->filter = engine::FilterMode::Bilinear;
            page->Fill({255, 255, 255, 0});
            Painter paint(*page);
            engine::Font& font = *engine::Font::Default();
            for (const LetteringCell& c : cells) PaintLettering(paint, font, c.text, c.cell, c.em);
            page->MarkChanged();
            return engine::TexturePtr(page);
        });
        // The search result is used unchecked, so each name asked for below must be one that
        // LayOutCells lists.
        auto sprite = [&](std::string_view name) {
            const auto c = std::find_if(cells.begin(), cells.end(),
                                        [&](const LetteringCell& l) { return l.name == name; });
            engine::PixelRect r{c->cell.x, c->cell.y, c->cell.z, c->cell.w};
            return std::make_shared<engine::Sprite>(s.page, r, glm::vec4(0), c->name);
        };
        s.cross = sprite("combo_x");
        for (int d = 0; d < 10; ++d) s.digits[d] = sprite("combo_" + std::to_string(d));
        s.cool = sprite("combo_cool");
        s.perfect = sprite("combo_perfect");
        s.epic = sprite("combo_epic");
        s.legendary = sprite("combo_legendary");
        return s;
    }();
    return sprites;
}

}  // namespace art
