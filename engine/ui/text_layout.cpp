/*
 * Turns a string into positioned quads in steps that share arrays of items, offsets and lines.
 * Text is parsed into a flat list of items with their style resolved; these are measured at a
 * scale and broken into lines, which is repeated at smaller scales if shrinking is allowed and
 * needed. What still overflows is then cut, and last the alignment turns line-relative offsets
 * into local coordinates, y pointing up. Lines are index ranges into the items and offsets run
 * parallel to them, so a step that removes items must adjust all three.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/ui/font.hpp"

namespace engine {

namespace {

enum class ItemKind : uint8_t { Glyph, Space, Sprite, Newline };

// baseSize is fixed once parsed, and size is derived from it afresh on each measuring pass, so
// trial scales do not compound.
struct Item {
    ItemKind kind = ItemKind::Glyph;
    uint32_t codepoint = 0;
    int sprite = -1;
    float baseSize = 0;  // as written; `size` is this at the scale being laid out
    float size = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
    int link = -1;
    float advance = 0;
};

// Sizes and colours are stacks, so a closing tag restores the enclosing value. The link is a
// single index: a second opening tag replaces the first, and one closing tag ends it.
struct Style {
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    int link = -1;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Takes # and six or eight hex digits; six leave alpha at 1. For #ff8000 the channels are 1,
// 128/255 and 0. On failure out is left untouched.
bool ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (v.empty() || v[0] != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size() / 2; ++i) {
        int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// The whole value must be consumed, so 12px fails instead of reading as 12. std::from_chars
// ignores the locale: the decimal point is a dot everywhere.
bool ParseNumber(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// Applies the tag between '<' and '>' to the style; false when it is no tag we know.
bool ApplyTag(std::string_view tag, Style& style, float baseSize, std::vector<std::string>& links,
              std::vector<Item>& items) {
    // An empty value looks the same as another tag's name, so a tag ending in the equals sign is
    // not recognised and gets shown as written.
    auto value = [&](std::string_view name) -> std::string_view {
        if (tag.size() > name.size() && tag.substr(0, name.size()) == name &&
            tag[name.size()] == '=')
            return tag.substr(name.size() + 1);
        return {};
    };
    if (tag == "b") {
        ++style.boldDepth;
        return true;
    }
    if (tag == "/b") {
        style.boldDepth = std::max(0, style.boldDepth - 1);
        return true;
    }
    if (tag == "/color") {
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (!style.sizes.empty()) style.sizes.pop_back();
        return true;
    }
    if (tag == "/link") {
        style.link = -1;
        return true;
    }
    if (tag == "br") {
        Item nl;
        nl.kind = ItemKind::Newline;
        nl.size = style.sizes.empty() ? baseSize : style.sizes.back();
        items.push_back(nl);
        return true;
    }
    if (auto v = value("color"); !v.empty()) {
        Color c;
        if (!ParseColor(v, c)) return false;
        style.colors.push_back(c);
        return true;
    }
    if (auto v = value("size"); !v.empty()) {
        float n = 0;
        bool percent = !v.empty() && v.back() == '%';
        if (percent) v.remove_suffix(1);
        if (!ParseNumber(v, n) || n <= 0) return false;
        // A percentage is of the base size, not the enclosing one: with a base of 36, 150% gives
        // 54 however deep it is nested.
        style.sizes.push_back(percent ? baseSize * n / 100.f : n);
        return true;
    }
    if (auto v = value("sprite"); !v.empty()) {
        float n = 0;
        if (!ParseNumber(v, n) || n < 0) return false;
        Item s;
        s.kind = ItemKind::Sprite;
        s.sprite = static_cast<int>(n);
        items.push_back(s);
        return true;
    }
    if (auto v = value("link"); !v.empty()) {
        links.emplace_back(Unquote(v));
        style.link = static_cast<int>(links.size() - 1);
        return true;
    }
    return false;
}

// Appends to items and links without clearing them, so callers pass in empty vectors. Each code
// point kept becomes one item stamped with the style in force.
void Parse(const std::string& text, bool rich, float baseSize, bool baseBold,
           std::vector<Item>& items, std::vector<std::string>& links) {
    Style style;
    size_t i = 0;
    auto styled = [&](Item& it) {
        it.size = style.sizes.empty() ? baseSize : style.sizes.back();
        it.bold = baseBold || style.boldDepth > 0;
        if (!style.colors.empty()) {
            it.hasColor = true;
            it.color = style.colors.back();
        }
        it.link = style.link;
    };
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            // A stray '<' may pair with the '>' of a later real tag. That stretch is not
            // recognised, so only the '<' becomes a glyph and scanning goes on right behind it,
            // which still finds the real tag.
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                size_t before = items.size();
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (ApplyTag(tag, style, baseSize, links, items)) {
                    for (size_t k = before; k < items.size(); ++k) {
                        float keepSize = items[k].size;
                        styled(items[k]);
                        if (items[k].kind == ItemKind::Newline) items[k].size = keepSize;
                        items[k].baseSize = items[k].size;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\r') continue;
        Item it;
        styled(it);
        if (cp == '\n') {
            it.kind = ItemKind::Newline;
        } else if (cp == ' ' || cp == '\t') {
            it.kind = ItemKind::Space;
            it.codepoint = ' ';
        } else {
            it.codepoint = cp;
        }
        it.baseSize = it.size;
        items.push_back(it);
    }
}

// Ranges follow each other without gaps, and a newline belongs to the line it ends. Width leaves
// out trailing spaces.
struct Line {
    int first = 0, last = 0;  // items [first, last)
    float width = 0, ascent = 0, descent = 0, height = 0;
};

// Scratch arrays kept per thread so that their capacity is reused. t_x holds each item's pen
// offset from the left edge of its line. A layout must not start another on the same thread while
// it uses them.
thread_local std::vector<Item> t_items;
thread_local std::vector<float> t_x;
thread_local std::vector<Line> t_lines;

void EncodeUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Inline pictures stand on the baseline a little below it, about as tall as a capital.
constexpr float kSpriteHeight = 0.95f;
// Fractions of the item's size, like the height. At size 40 a square sprite is 38 wide, reaches
// 4.8 below the baseline and advances the pen by 42, with 2 units of gap on either side.
constexpr float kSpriteDrop = 0.12f;
constexpr float kSpriteGap = 0.1f;
constexpr float kBoldExtra = 0.02f;

// A shrinking text is measured at a few sizes between its own and its smallest; this many halvings
// of that range find a size within a fraction of a unit of the largest that fits.
constexpr int kFitSteps = 8;
constexpr uint32_t kEllipsis = 0x2026;

// The laid-out block: its widest line, its lines' height, and whether a word had to break
// between its characters for want of room.
struct Block {
    float width = 0, height = 0;
    bool brokeWord = false;
};

void Advance(Font& font, const InlineSpriteSet* set, float scale, std::vector<Item>& items) {
    for (Item& it : items) {
        it.size = it.baseSize * scale;
        switch (it.kind) {
            case ItemKind::Glyph:
            case ItemKind::Space:
                it.advance =
                    (font.Glyph(it.codepoint).advance + (it.bold ? kBoldExtra : 0.f)) * it.size;
                break;
            case ItemKind::Sprite:
                if (set && it.sprite >= 0 && it.sprite < static_cast<int>(set->sprites.size()) &&
                    set->sprites[it.sprite]) {
                    it.advance =
                        (kSpriteHeight * set->sprites[it.sprite]->aspect() + kSpriteGap) * it.size;
                } else {
                    // With no set, an index outside it or an empty slot, the advance stays 0 and
                    // no quad is made. LayoutText reads the set unchecked on the strength of this
                    // -1.
                    it.sprite = -1;
                }
                break;
            case ItemKind::Newline:
                break;
        }
    }
}

// Places the items on lines as wide as the rectangle (at spaces, or inside a word too long for a
// whole line) and measures each line.
Block Arrange(Font& font, const TextLayoutSettings& s, float scale, std::vector<Item>& items,
              std::vector<float>& x, std::vector<Line>& lines) {
    Advance(font, s.sprites, scale, items);
    lines.clear();
    x.assign(items.size(), 0.f);
    Block block;
    const float width = s.rect.width;
    const int n = static_cast<int>(items.size());
    // breakAt is the index just past the latest space on the open line, or -1. prev is 0 after
    // anything but a glyph, so only neighbouring glyphs are kerned.
    int lineStart = 0, breakAt = -1;
    float pen = 0;
    uint32_t prev = 0;
    auto closeLine = [&](int first, int last) { lines.push_back({first, last}); };
    auto kernFor = [&](int i) {
        const Item& it = items[i];
        return it.kind == ItemKind::Glyph && prev ? font.Kerning(prev, it.codepoint) * it.size
                                                  : 0.f;
    };
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i];
        if (it.kind == ItemKind::Newline) {
            x[i] = pen;
            closeLine(lineStart, i + 1);
            lineStart = i + 1;
            pen = 0;
            breakAt = -1;
            prev = 0;
            continue;
        }
        float kern = kernFor(i);
        // Spaces never cause a wrap, and a line's first item stays however wide it is, so each
        // line takes at least one item. With width 100, glyphs of 20 and spaces of 10, "aa bb cc"
        // reaches 100 after its second space; the next glyph would end at 120, so the line closes
        // there, measuring 90.
        if (s.wrap && it.kind != ItemKind::Space && i > lineStart &&
            pen + kern + it.advance > width + 1e-3f) {
            if (breakAt > lineStart) {
                closeLine(lineStart, breakAt);
                lineStart = breakAt;
                pen = 0;
                prev = 0;
                // The part of the word already placed moves to the new line, so its offsets are
                // worked out again from 0. It holds no space, or breakAt would lie further on.
                for (int j = breakAt; j < i; ++j) {
                    float k = kernFor(j);
                    x[j] = pen + k;
                    pen = x[j] + items[j].advance;
                    prev = items[j].kind == ItemKind::Glyph ? items[j].codepoint : 0;
                }
                breakAt = -1;
                kern = kernFor(i);
                // A word longer than the line still breaks, between characters.
                if (i > lineStart && pen + kern + it.advance > width + 1e-3f) {
                    closeLine(lineStart, i);
                    lineStart = i;
                    pen = 0;
                    prev = 0;
                    kern = 0;
                    block.brokeWord = true;
                }
            } else {
                closeLine(lineStart, i);
                lineStart = i;
                pen = 0;
                prev = 0;
                kern = 0;
                block.brokeWord = true;
            }
        }
        x[i] = pen + kern;
        pen = x[i] + it.advance;
        if (it.kind == ItemKind::Space) breakAt = i + 1;
        prev = it.kind == ItemKind::Glyph ? it.codepoint : 0;
    }
    // A text ending in a newline gets an extra empty line, and an empty text gets one line. The
    // test of lines.empty() must come before items.back(), as an empty text has no last item.
    if (lineStart < n || lines.empty() || items.back().kind == ItemKind::Newline)
        closeLine(lineStart, n);

    for (Line& line : lines) {
        float size = 0;
        for (int i = line.first; i < line.last; ++i) {
            const Item& it = items[i];
            // A newline sets the height only of a line it has to itself; after other items its
            // size is ignored.
            if (it.kind != ItemKind::Newline || line.last - line.first == 1)
                size = std::max(size, it.size);
            if (it.kind != ItemKind::Space && it.kind != ItemKind::Newline)
                line.width = std::max(line.width, x[i] + it.advance);
        }
        if (size <= 0) size = s.fontSize * scale;
        line.ascent = size * font.ascent();
        line.descent = size * font.descent();
        line.height = size * font.lineHeight() * s.lineSpacing;
        block.height += line.height;
        block.width = std::max(block.width, line.width);
    }
    return block;
}

// A broken word counts as not fitting even inside the rectangle, so the search prefers a smaller
// size to a split word.
bool Fits(const Block& block, const UiRect& rect) {
    return !block.brokeWord && block.width <= rect.width + 1e-3f &&
           block.height <= rect.height + 1e-3f;
}

// Keeps the lines that fit in the rectangle (at least one) and cuts the last one kept where it
// and an ellipsis fit its width. False when nothing had to be cut.
bool CutWithEllipsis(Font& font, const TextLayoutSettings& s, std::vector<Item>& items,
                     std::vector<float>& x, std::vector<Line>& lines, Block& block) {
    size_t kept = 0;
    float height = 0;
    while (kept < lines.size() &&
           (kept == 0 || height + lines[kept].height <= s.rect.height + 1e-3f)) {
        height += lines[kept].height;
        ++kept;
    }
    Line& last = lines[kept - 1];
    if (kept == lines.size() && last.width <= s.rect.width + 1e-3f) return false;

    // The ellipsis takes the look of the text it follows.
    Item dot = items[static_cast<size_t>(std::max(last.first, last.last - 1))];
    dot.kind = ItemKind::Glyph;
    dot.sprite = -1;
    // Without an ellipsis glyph, three full stops stand in. Their room is set aside first: in a
    // width of 200 with stops of 10, the text may reach 170.
    const bool single = font.Glyph(kEllipsis).present;
    dot.codepoint = single ? kEllipsis : '.';
    dot.advance = (font.Glyph(dot.codepoint).advance + (dot.bold ? kBoldExtra : 0.f)) * dot.size;
    const int dots = single ? 1 : 3;
    const float room = s.rect.width - dot.advance * dots;

    int cut = last.first;
    for (int i = last.first; i < last.last; ++i) {
        const Item& it = items[i];
        if (it.kind == ItemKind::Newline || x[i] + it.advance > room + 1e-3f) break;
        cut = i + 1;
    }
    // No space is left hanging before the ellipsis.
    while (cut > last.first && items[cut - 1].kind == ItemKind::Space) --cut;
    float pen = cut > last.first ? x[cut - 1] + items[cut - 1].advance : 0.f;
    // This drops the items of the later lines too, so cutting has to come after the final Arrange.
    items.resize(static_cast<size_t>(cut));
    x.resize(static_cast<size_t>(cut));
    for (int d = 0; d < dots; ++d) {
        items.push_back(dot);
        x.push_back(pen);
        pen += dot.advance;
    }
    last.last = static_cast<int>(items.size());
    last.width = pen;
    lines.resize(kept);
    block.height = height;
    block.width = 0;
    for (const Line& line : lines) block.width = std::max(block.width, line.width);
    return true;
}

}  // namespace

// Uses the layout's own parser, so an unknown tag survives here as it does on screen. Sprites
// vanish, tabs become spaces and carriage returns are lost.
std::string StripRichText(const std::string& text) {
    std::vector<Item> items;
    std::vector<std::string> links;
    Parse(text, true, 1.f, false, items, links);
    std::string out;
    for (const Item& it : items) {
        if (it.kind == ItemKind::Newline) out += '\n';
        if (it.kind == ItemKind::Glyph || it.kind == ItemKind::Space) EncodeUtf8(it.codepoint, out);
    }
    return out;
}

// Shrinking and cutting need a positive minFontSize; otherwise an overflowing text runs past the
// rectangle. Link ids are gathered while parsing, so an id stays listed even when its text is cut
// away.
void LayoutText(Font& font, const std::string& text, const TextLayoutSettings& s,
                TextLayoutResult& out) {
    out.quads.clear();
    out.linkIds.clear();
    out.linkAreas.clear();
    out.size = {0, 0};
    out.lineCount = 0;
    out.fontScale = 1;
    out.truncated = false;
    auto& items = t_items;
    auto& x = t_x;
    auto& lines = t_lines;
    items.clear();
    Parse(text, s.richText, s.fontSize, s.bold, items, out.linkIds);

    float scale = 1;
    Block block = Arrange(font, s, scale, items, x, lines);
    if (s.minFontSize > 0 && s.fontSize > 0 && !Fits(block, s.rect)) {
        // The largest size that fits, between the smallest allowed and the text's own; below
        // that the text keeps its smallest size and is cut.
        float lo = std::min(1.f, s.minFontSize / s.fontSize), hi = 1;
        // Inside the loop lo is a scale that fits and hi one that does not. From size 40 with a
        // minimum of 20 the range is 0.5 to 1; eight halvings leave 0.5/256, about 0.08 units of
        // size.
        if (Fits(Arrange(font, s, lo, items, x, lines), s.rect)) {
            for (int step = 0; step < kFitSteps; ++step) {
                const float mid = (lo + hi) * 0.5f;
                if (Fits(Arrange(font, s, mid, items, x, lines), s.rect))
                    lo = mid;
                else
                    hi = mid;
            }
        }
        scale = lo;
        // Each trial overwrites the arrays and the last one may have failed, so the chosen scale
        // is arranged once more.
        block = Arrange(font, s, scale, items, x, lines);
        if (!Fits(block, s.rect)) out.truncated = CutWithEllipsis(font, s, items, x, lines, block);
    }
    out.fontScale = scale;
    out.size = {block.width, block.height};
    out.lineCount = static_cast<int>(lines.size());

    const InlineSpriteSet* set = s.sprites;
    // Relies on the order of TextAnchor, three columns to a row. MiddleRight is 5: column 2 and
    // row 1, so hx is 1 and vy 0.5.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    const float hx = column * 0.5f, vy = row * 0.5f;
    // The upper edge of the current line. A block 40 high, centred in a rectangle 100 high, starts
    // 30 below its top; a block taller than the rectangle sticks out evenly at both ends.
    float top = s.rect.y + s.rect.height - (s.rect.height - block.height) * vy;
    for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
        const Line& line = lines[li];
        float baseline = top - line.ascent;
        float left = s.rect.x + (s.rect.width - line.width) * hx;
        int areaLink = -1;
        UiRect area;
        auto flushArea = [&] {
            if (areaLink >= 0) out.linkAreas.push_back({areaLink, area});
            areaLink = -1;
        };
        for (int i = line.first; i < line.last; ++i) {
            const Item& it = items[i];
            if (it.kind == ItemKind::Newline) continue;
            glm::vec2 origin{left + x[i], baseline};
            if (it.link != areaLink) flushArea();
            // Comes before spaces are skipped, so the gap between two words of a link belongs to
            // its area. A link that wraps gets an area on each line.
            if (it.link >= 0) {
                UiRect box{origin.x, baseline + line.descent, it.advance,
                           line.ascent - line.descent};
                if (areaLink < 0) {
                    areaLink = it.link;
                    area = box;
                } else {
                    area = area.Union(box);
                }
            }
            TextQuad q;
            q.origin = origin;
            q.size = it.size;
            q.bold = it.bold;
            q.hasColor = it.hasColor;
            q.color = it.color;
            q.link = it.link;
            q.line = li;
            if (it.kind == ItemKind::Sprite) {
                if (it.sprite < 0) continue;
                float h = kSpriteHeight * it.size;
                float w = h * set->sprites[it.sprite]->aspect();
                q.sprite = it.sprite;
                q.min = {origin.x + kSpriteGap * 0.5f * it.size, baseline - kSpriteDrop * it.size};
                q.max = q.min + glm::vec2(w, h);
                out.quads.push_back(q);
                continue;
            }
            if (it.kind == ItemKind::Space) continue;
            const Font::GlyphMetrics& m = font.Glyph(it.codepoint);
            // A glyph the font lacks makes no quad but keeps its advance.
            if (!m.present) continue;
            q.codepoint = it.codepoint;
            q.min = origin + m.min * it.size;
            q.max = origin + m.max * it.size;
            out.quads.push_back(q);
        }
        flushArea();
        top -= line.height;
    }
}

}  // namespace engine
