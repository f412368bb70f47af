/*
 * Reads a font file through stb_truetype and serves it in em units, so one set of numbers fits
 * each text size. Layout goes through Glyph and Kerning, which cache what they compute and do not
 * touch the atlas. Drawing goes through AtlasEntry, which makes sure the atlas exists, has
 * Rasterise pack the glyph into it and remembers the outcome. A font without impl_ still answers
 * these calls, with box metrics, no kerning and empty atlas entries.
 */
#include "engine/ui/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"

namespace engine {

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes instead of a copy, so they must stay alive
    // and unresized for as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1.f;  // font units to em
};

// Needs i below s.size(). Each call moves i by at least one byte, even on malformed input, so a
// loop over a string ends.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the number of continuation bytes: 0xC3 gives 1, 0xE2 gives 2,
    // 0xF0 gives 3. A stray continuation byte such as 0x80 gives -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: five, four or three. For C3 A9, 0xC3 leaves 3, then
    // (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Skips only the lead byte, so a valid character that interrupts a broken sequence is
            // still decoded by the next call.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Error: cannot read the font " + path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Index 0 is the only face of a plain font file, or the first one of a collection.
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.empty() || offset < 0 ||
        !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("Error: " + path + " is not a font this game can read");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Font> font(new Font());
    // This is one over the face's units per em. With 1000 units per em the scale is 0.001, and an
    // ascent of 880 becomes 0.88.
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * impl->emScale;
    font->descent_ = static_cast<float>(descent) * impl->emScale;
    font->lineGap_ = static_cast<float>(gap) * impl->emScale;
    font->name_ = path;
    // Moved last, because the lines above still read through the local pointer.
    font->impl_ = std::move(impl);
    return font;
}

const std::vector<std::string>& Font::DefaultSearchPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return paths;
}

// Chosen once, on first use, and shared from then on. The result is never null, so callers need no
// check.
const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        for (const std::string& path : DefaultSearchPaths()) {
            // Load logs an error for a file it cannot open; probing first lets an uninstalled face
            // be passed over silently.
            std::ifstream probe(path, std::ios::binary);
            if (!probe) continue;
            if (auto f = Load(path)) return f;
        }
        Log::Error(
            "Error: no interface font found (install fonts-comfortaa or fonts-dejavu-core); texts "
            "will not show");
        // Without impl_ this font keeps the header's default ascent and descent, and Glyph
        // supplies box metrics.
        std::shared_ptr<Font> box(new Font());
        box->name_ = "fallback";
        return box;
    }();
    return font;
}

// The reference stays valid while further glyphs are added, since unordered_map does not move its
// elements on insertion.
const Font::GlyphMetrics& Font::Glyph(uint32_t codepoint) {
    auto it = metrics_.find(codepoint);
    if (it != metrics_.end()) return it->second;
    GlyphMetrics m;
    if (!impl_) {
        m.advance = codepoint == ' ' ? 0.3f : 0.55f;
        m.min = {0.05f, 0.f};
        m.max = {0.5f, 0.7f};
        m.present = codepoint != ' ';
    } else {
        int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
        // A character the face lacks is measured as '?', the same substitute Rasterise draws, so
        // layout and picture agree.
        if (index == 0 && codepoint != ' ') index = stbtt_FindGlyphIndex(&impl_->info, '?');
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A blank glyph such as a space has an advance but no outline, so it counts as not
        // present.
        m.present = stbtt_GetGlyphBox(&impl_->info, index, &x0, &y0, &x1, &y1) != 0 &&
                    !stbtt_IsGlyphEmpty(&impl_->info, index);
        float s = impl_->emScale;
        m.advance = static_cast<float>(advance) * s;
        m.min = {static_cast<float>(x0) * s, static_cast<float>(y0) * s};
        m.max = {static_cast<float>(x1) * s, static_cast<float>(y1) * s};
    }
    return metrics_.emplace(codepoint, m).first->second;
}

float Font::Kerning(uint32_t left, uint32_t right) {
    if (!impl_) return 0.f;
    // The order of the pair matters: 'A' then 'V' is 65 in the high half and 86 in the low half.
    // The cast must precede the shift, as a 32-bit value cannot be shifted by 32.
    uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                               static_cast<int>(right))) *
              impl_->emScale;
    kerning_.emplace(key, k);
    return k;
}

uint64_t Font::AtlasKey() const {
    // FNV-1a over the face, then the settings the distance field is made with.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](unsigned char b) { h = (h ^ b) * 1099511628211ull; };
    if (impl_)
        for (unsigned char b : impl_->data) mix(b);
    // Changing one of these constants changes the key, so an atlas baked with the old settings is
    // refused. Bytes are mixed lowest first, whatever the machine's byte order.
    for (int v : {kAtlasSize, static_cast<int>(kAtlasEmPixels), kSdfPadding})
        for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    return h;
}

void Font::EnsureAtlas() {
    if (atlas_) return;
    if (!bakedAtlasPath_.empty()) {
        std::string why;
        // On success the glyph table and the shelf position come from the file too, so later
        // glyphs are packed after the baked ones.
        if (AdoptAtlas(bakedAtlasPath_, why)) return;
        Log::Info("Rasterising the font: the baked atlas " + bakedAtlasPath_ +
                  " is not used: " + why);
    }
    // Must be set before the loop below: AtlasEntry calls EnsureAtlas again, and only a non-null
    // atlas_ stops the recursion.
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, "font atlas " + name_);
    atlas_->Fill({255, 255, 255, 0});
    atlas_->filter = FilterMode::Bilinear;
    // The usual characters go in at once, so the atlas is uploaded once in a normal session.
    for (uint32_t cp = 33; cp < 127; ++cp) AtlasEntry(cp);
}

TexturePtr Font::atlas() {
    EnsureAtlas();
    return atlas_;
}

// Needs atlas_ to exist. On false, out is left untouched and therefore still marked empty.
bool Font::Rasterise(uint32_t codepoint, AtlasGlyph& out) {
    if (!impl_) return false;
    int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    if (index == 0) index = stbtt_FindGlyphIndex(&impl_->info, '?');
    if (stbtt_IsGlyphEmpty(&impl_->info, index)) return false;
    float pxScale = impl_->emScale * kAtlasEmPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline's edge is stored as 128 and each pixel of distance changes it by 128 / 6, about
    // 21.3. Three pixels outside gives 64, and at six pixels, the padding's width, the value
    // reaches 0.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&impl_->info, pxScale, index, kSdfPadding, 128,
                          128.f / static_cast<float>(kSdfPadding), &w, &h, &xoff, &yoff);
    if (!sdf) return false;
    // Glyphs fill rows from left to right with one texel between them. At shelfX_ 1000 a glyph 30
    // wide would need 1031 of 1024 texels, so a new row starts above the tallest glyph of this
    // one.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!atlasFull_) Log::Warning("The font atlas is full; further characters will not show");
        atlasFull_ = true;
        return false;
    }
    int x0 = shelfX_, y0 = shelfY_;
    auto& px = atlas_->pixels();
    // The distance field comes top row first; the atlas keeps row 0 at the bottom.
    for (int r = 0; r < h; ++r) {
        int ty = y0 + (h - 1 - r);
        for (int c = 0; c < w; ++c)
            px[static_cast<size_t>(ty) * kAtlasSize + x0 + c].a = sdf[r * w + c];
    }
    stbtt_FreeSDF(sdf, nullptr);
    atlas_->MarkChanged();
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    const float inv = 1.f / static_cast<float>(kAtlasSize);
    out.uv = {x0 * inv, y0 * inv, (x0 + w) * inv, (y0 + h) * inv};
    // yoff counts downwards from the baseline to the top row, hence the negation and the swap of
    // ends. With yoff -40 and h 46 the quad runs from -0.125 to 0.833 em.
    out.min = {static_cast<float>(xoff) / kAtlasEmPixels,
               -static_cast<float>(yoff + h) / kAtlasEmPixels};
    out.max = {static_cast<float>(xoff + w) / kAtlasEmPixels,
               -static_cast<float>(yoff) / kAtlasEmPixels};
    out.empty = false;
    return true;
}

const Font::AtlasGlyph& Font::AtlasEntry(uint32_t codepoint) {
    auto it = atlasGlyphs_.find(codepoint);
    if (it != atlasGlyphs_.end()) return it->second;
    EnsureAtlas();
    AtlasGlyph g;
    // A failure is stored as well, as an empty entry, so a blank or unplaceable character is not
    // rasterised again on each request.
    Rasterise(codepoint, g);
    return atlasGlyphs_.emplace(codepoint, g).first->second;
}

}  // namespace engine
