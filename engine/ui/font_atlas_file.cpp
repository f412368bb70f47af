// The font atlas on disk: the glyphs of the printable ASCII range as rasterised into the atlas,
// so a start-up reads them instead of rasterising them.
//
//   "FWFONTA1", u64 key, i32 shelf x, shelf y, shelf height, u32 glyph count,
//   count x (u32 code point, u8 empty, 8 x f32: uv, min, max),
//   then the alpha of the atlas's rows 0 .. shelf y + shelf height, kAtlasSize bytes a row.
//
// Little-endian. Checked against the file's length before anything is adopted.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/platform/replace_file.hpp"
#include "engine/ui/font.hpp"

namespace engine {

namespace {

constexpr std::string_view kMagic = "FWFONTA1";

struct Writer {
    std::string bytes;
    void Number(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Float(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        Number(u, 4);
    }
};

struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;
    uint64_t Number(int size) {
        if (at + static_cast<size_t>(size) > bytes.size()) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += static_cast<size_t>(size);
        return v;
    }
    float Float() {
        const auto u = static_cast<uint32_t>(Number(4));
        float f = 0;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
};

}  // namespace

bool Font::SaveAtlas(const std::string& path, std::string& why) {
    if (!impl_) {
        why = "the font has no outlines";
        return false;
    }
    EnsureAtlas();
    Writer w;
    w.bytes = kMagic;
    w.Number(AtlasKey(), 8);
    w.Number(static_cast<uint32_t>(shelfX_), 4);
    w.Number(static_cast<uint32_t>(shelfY_), 4);
    w.Number(static_cast<uint32_t>(shelfHeight_), 4);
    w.Number(atlasGlyphs_.size(), 4);
    // In code point order, so the same atlas always makes the same file.
    std::vector<std::pair<uint32_t, AtlasGlyph>> glyphs(atlasGlyphs_.begin(), atlasGlyphs_.end());
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [codepoint, g] : glyphs) {
        w.Number(codepoint, 4);
        w.Number(g.empty ? 1 : 0, 1);
        for (float f : {g.uv.x, g.uv.y, g.uv.z, g.uv.w, g.min.x, g.min.y, g.max.x, g.max.y})
            w.Float(f);
    }
    const int rows = std::min(kAtlasSize, shelfY_ + shelfHeight_ + 1);
    for (int i = 0; i < rows * kAtlasSize; ++i)
        w.bytes.push_back(static_cast<char>(atlas_->pixels()[static_cast<size_t>(i)].a));
    return ReplaceFile(
        path,
        [&](std::FILE* out, std::string&) {
            return std::fwrite(w.bytes.data(), 1, w.bytes.size(), out) == w.bytes.size();
        },
        why);
}

namespace {

struct AtlasFile {
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::unordered_map<uint32_t, Font::AtlasGlyph> glyphs;
    std::string alpha;  // rows 0 .. shelfY + shelfHeight of the atlas
};

// The file at `path` when it holds an atlas made under `key`; else nothing, with `why`.
std::optional<AtlasFile> ReadAtlasFile(const std::string& path, uint64_t key, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it is missing";
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.compare(0, kMagic.size(), kMagic) != 0) {
        why = "it is not a font atlas";
        return std::nullopt;
    }
    Reader r{bytes, kMagic.size()};
    if (r.Number(8) != key || !r.ok) {
        why = "it was made for another face";
        return std::nullopt;
    }
    AtlasFile file;
    file.shelfX = static_cast<int>(r.Number(4));
    file.shelfY = static_cast<int>(r.Number(4));
    file.shelfHeight = static_cast<int>(r.Number(4));
    const uint64_t count = r.Number(4);
    if (!r.ok || file.shelfX < 0 || file.shelfY < 0 || file.shelfHeight < 0 ||
        file.shelfX > Font::kAtlasSize || file.shelfY + file.shelfHeight > Font::kAtlasSize ||
        count > 0x10000) {
        why = "its header is damaged";
        return std::nullopt;
    }
    for (uint64_t i = 0; i < count && r.ok; ++i) {
        const auto codepoint = static_cast<uint32_t>(r.Number(4));
        Font::AtlasGlyph g;
        g.empty = r.Number(1) != 0;
        g.uv = {r.Float(), r.Float(), r.Float(), r.Float()};
        g.min = {r.Float(), r.Float()};
        g.max = {r.Float(), r.Float()};
        file.glyphs[codepoint] = g;
    }
    const int rows = std::min(Font::kAtlasSize, file.shelfY + file.shelfHeight + 1);
    if (!r.ok || file.glyphs.size() != count ||
        bytes.size() - r.at != static_cast<size_t>(rows) * Font::kAtlasSize) {
        why = "it is cut or damaged";
        return std::nullopt;
    }
    file.alpha = bytes.substr(r.at);
    return file;
}

}  // namespace

bool Font::FitsBakedAtlas(const std::string& path, std::string& why) const {
    return ReadAtlasFile(path, AtlasKey(), why).has_value();
}

bool Font::AdoptAtlas(const std::string& path, std::string& why) {
    std::optional<AtlasFile> file = ReadAtlasFile(path, AtlasKey(), why);
    if (!file) return false;
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, "font atlas " + name_);
    atlas_->Fill({255, 255, 255, 0});
    atlas_->filter = FilterMode::Bilinear;
    for (size_t i = 0; i < file->alpha.size(); ++i)
        atlas_->pixels()[i].a = static_cast<uint8_t>(file->alpha[i]);
    atlas_->MarkChanged();
    atlasGlyphs_ = std::move(file->glyphs);
    shelfX_ = file->shelfX;
    shelfY_ = file->shelfY;
    shelfHeight_ = file->shelfHeight;
    return true;
}

}  // namespace engine
