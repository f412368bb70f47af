/*
 * Stores painted textures in one file and reads them back one at a time. The file holds the magic,
 * the length-prefixed fingerprint, the texture count, an index and then the raw pixels.
 * WriteArtPack writes it through ReplaceFile; Open checks the header and index without reading
 * pixels and keeps the stream open, and Load later seeks in it to an entry's offset. The writer's
 * Put calls and the reader's Number and Text calls must keep the same order and widths.
 */
#include "game/world/art/art_pack.hpp"

#include <cstdio>
#include <filesystem>

#include "engine/platform/replace_file.hpp"

namespace art {

namespace {

constexpr std::string_view kMagic = "FWARTPK1";
// Bounds a damaged header cannot get past: far above anything the painters make.
constexpr uint32_t kMaxFingerprint = 256;
constexpr uint32_t kMaxTextures = 4096;
constexpr uint32_t kMaxName = 256;
constexpr uint32_t kMaxSide = 8192;

// Lowest byte first: 300 in 2 bytes becomes 0x2C, 0x01.
void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads little-endian numbers and texts from the header, remembering the first failure.
class HeaderReader {
public:
    explicit HeaderReader(std::ifstream& in) : in_(in) {}
    // Takes at most 8 bytes. A short read clears ok_ for good, so several fields can be read
    // before one check.
    uint64_t Number(int bytes) {
        unsigned char b[8] = {};
        if (!in_.read(reinterpret_cast<char*>(b), bytes)) ok_ = false;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
        return v;
    }
    // Allocates before reading, so a length taken from the file must be bounded first.
    std::string Text(uint64_t length) {
        std::string s(length, '\0');
        if (!in_.read(s.data(), static_cast<std::streamsize>(length))) ok_ = false;
        return s;
    }
    bool ok() const { return ok_; }

private:
    std::ifstream& in_;
    bool ok_ = true;
};

}  // namespace

bool WriteArtPack(const std::string& path, std::string_view fingerprint,
                  const std::map<std::string, engine::TexturePtr, std::less<>>& textures,
                  std::string& why) {
    std::string header(kMagic);
    Put(header, fingerprint.size(), 4);
    header += fingerprint;
    Put(header, textures.size(), 4);
    size_t indexSize = 0;
    // Must match the Put calls below, since pixel offsets start after the index: an entry is 20
    // bytes plus its name. With a 10-byte fingerprint and one texture "logo", the header so far is
    // 26 bytes and the index 24, so the pixels start at 50.
    for (const auto& [name, t] : textures) indexSize += 2 + name.size() + 4 + 4 + 1 + 1 + 8;
    uint64_t offset = header.size() + indexSize;
    for (const auto& [name, t] : textures) {
        Put(header, name.size(), 2);
        header += name;
        Put(header, static_cast<uint64_t>(t->width()), 4);
        Put(header, static_cast<uint64_t>(t->height()), 4);
        Put(header, static_cast<uint64_t>(t->filter), 1);
        Put(header, static_cast<uint64_t>(t->wrap), 1);
        Put(header, offset, 8);
        offset += t->pixels().size() * sizeof(engine::Rgba8);
    }
    return engine::ReplaceFile(
        path,
        [&](std::FILE* out, std::string&) {
            bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();
            // Pixels go out in the map's order, the one the offsets were counted in.
            for (const auto& [name, t] : textures)
                ok = ok && std::fwrite(t->pixels().data(), sizeof(engine::Rgba8),
                                       t->pixels().size(), out) == t->pixels().size();
            return ok;
        },
        why);
}

std::unique_ptr<ArtPack> ArtPack::Open(const std::string& path, std::string_view fingerprint,
                                       std::string& why, bool& stale) {
    stale = false;
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(path, error);
    auto pack = std::unique_ptr<ArtPack>(new ArtPack);
    pack->file_.open(path, std::ios::binary);
    if (error || !pack->file_) {
        why = "it is missing";
        return nullptr;
    }
    HeaderReader in(pack->file_);
    if (in.Text(kMagic.size()) != kMagic || !in.ok()) {
        why = "it is not a file of baked art";
        return nullptr;
    }
    const uint64_t fingerprintLength = in.Number(4);
    if (!in.ok() || fingerprintLength > kMaxFingerprint) {
        why = "its header is damaged";
        return nullptr;
    }
    // A fingerprint that differs or is cut short sets stale; the other failures leave it false.
    if (in.Text(fingerprintLength) != fingerprint || !in.ok()) {
        why = "it was painted from other sources than this game's";
        stale = true;
        return nullptr;
    }
    const uint64_t count = in.Number(4);
    if (!in.ok() || count > kMaxTextures) {
        why = "its header is damaged";
        return nullptr;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t nameLength = in.Number(2);
        // Leaves the index short of count, which the check after the loop reports.
        if (!in.ok() || nameLength == 0 || nameLength > kMaxName) break;
        std::string name = in.Text(nameLength);
        Entry e;
        const uint64_t w = in.Number(4), h = in.Number(4), filter = in.Number(1),
                       wrap = in.Number(1);
        e.offset = in.Number(8);
        // The offset is compared with length before the subtraction, which is unsigned and would
        // wrap for an offset past the end. Sides up to 8192 keep w * h at 67,108,864 or less, far
        // inside 64 bits.
        if (!in.ok() || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
            filter > static_cast<uint64_t>(engine::FilterMode::Mipmapped) ||
            wrap > static_cast<uint64_t>(engine::WrapMode::Repeat) || e.offset > length ||
            length - e.offset < w * h * sizeof(engine::Rgba8)) {
            why = "texture " + std::to_string(i + 1) + " of its index is damaged";
            return nullptr;
        }
        e.width = static_cast<int>(w);
        e.height = static_cast<int>(h);
        e.filter = static_cast<engine::FilterMode>(filter);
        e.wrap = static_cast<engine::WrapMode>(wrap);
        pack->index_[std::move(name)] = e;
    }
    // A repeated name overwrites its earlier entry, so duplicates also end here, with fewer
    // entries than count.
    if (!in.ok() || pack->index_.size() != count) {
        why = "its index is damaged";
        return nullptr;
    }
    return pack;
}

engine::MutableTexturePtr ArtPack::Load(std::string_view name) {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    const Entry& e = it->second;
    auto t = std::make_shared<engine::Texture>(e.width, e.height, std::string(name));
    t->filter = e.filter;
    t->wrap = e.wrap;
    // A failed read leaves the stream's error bits set, and without this the seek for a later
    // texture would fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(e.offset));
    if (!file_.read(reinterpret_cast<char*>(t->pixels().data()),
                    static_cast<std::streamsize>(t->pixels().size() * sizeof(engine::Rgba8))))
        return nullptr;
    t->MarkChanged();
    return t;
}

std::vector<std::string> ArtPack::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : index_) names.push_back(name);
    return names;
}

}  // namespace art
