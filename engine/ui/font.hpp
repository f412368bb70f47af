#pragma once
// A TrueType font for the interface. Metrics come straight from the font file, so text lays out
// the same without a window (link hit tests, preferred sizes). Glyphs are drawn from a signed
// distance field atlas that is rasterised on first use, one glyph at a time; a distance field
// stays sharp at every size and makes bold a matter of where the edge is cut.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

class Font {
public:
    // Em units (1 = the font size), y up, relative to the pen on the baseline.
    struct GlyphMetrics {
        float advance = 0;
        glm::vec2 min{0}, max{0};
        bool present = false;
    };
    struct AtlasGlyph {
        glm::vec4 uv{0};           // u0, v0, u1, v1
        glm::vec2 min{0}, max{0};  // the quad, em units, padding included
        bool empty = true;
    };

    static constexpr int kAtlasSize = 1024;
    static constexpr float kAtlasEmPixels = 48.f;
    static constexpr int kSdfPadding = 6;

    // Null (with an error line) when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The game's rounded face (Comfortaa Bold), then DejaVu Sans; without either, a plain
    // fallback with box metrics that lays out but draws nothing.
    static const std::shared_ptr<Font>& Default();
    // The faces Default() tries, in order.
    static const std::vector<std::string>& DefaultSearchPaths();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    bool HasOutlines() const { return impl_ != nullptr; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    const GlyphMetrics& Glyph(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right);

    const AtlasGlyph& AtlasEntry(uint32_t codepoint);
    // The atlas page; created (with the printable ASCII range) on first call.
    TexturePtr atlas();

    // Where SaveAtlas (a build step) wrote the atlas of the printable ASCII range for exactly
    // this face and these field settings: read from there when the atlas is first needed,
    // instead of rasterising those glyphs, which takes a noticeable part of a second. A file that
    // is missing, damaged or made for another face is passed over with one info line, and the
    // glyphs are rasterised (font_atlas_file.cpp).
    void UseBakedAtlas(std::string path) { bakedAtlasPath_ = std::move(path); }
    bool SaveAtlas(const std::string& path, std::string& why);
    // Whether `path` holds an atlas made for this face; `why` says why not.
    bool FitsBakedAtlas(const std::string& path, std::string& why) const;

private:
    struct Impl;
    Font();
    void EnsureAtlas();
    bool Rasterise(uint32_t codepoint, AtlasGlyph& out);
    // What an atlas file is made for: the face's bytes and the distance field's settings.
    uint64_t AtlasKey() const;
    bool AdoptAtlas(const std::string& path, std::string& why);

    std::string name_;
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.f;
    std::unordered_map<uint32_t, GlyphMetrics> metrics_;
    std::unordered_map<uint64_t, float> kerning_;
    std::unordered_map<uint32_t, AtlasGlyph> atlasGlyphs_;
    MutableTexturePtr atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool atlasFull_ = false;
    std::string bakedAtlasPath_;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i);

}  // namespace engine
