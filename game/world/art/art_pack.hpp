#pragma once
// The file the painted art is baked into: textures by name (size, filtering, wrapping, RGBA8
// pixels), behind a header that names the fingerprint of the painters they were painted from.
//
//   "FWARTPK1", u32 fingerprint length, fingerprint, u32 count,
//   count x (u16 name length, name, u32 width, u32 height, u8 filter, u8 wrap, u64 offset),
//   then the pixels of each texture (width x height x 4 bytes, bottom row first) at its offset.
//
// Numbers are little-endian. A reader checks everything against the file's length before it
// trusts it, so a cut or damaged file is refused as a whole, never half read.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace art {

// Writes the textures and the fingerprint to `path` (through a temporary file, so a reader never
// sees half of it); false with `why`, naming the file, when it cannot.
bool WriteArtPack(const std::string& path, std::string_view fingerprint,
                  const std::map<std::string, engine::TexturePtr, std::less<>>& textures,
                  std::string& why);

class ArtPack {
public:
    // Opens `path` and reads its index. Null with `why` when the file is missing, damaged or
    // painted from other sources than `fingerprint` (`stale` then says which of these it was).
    static std::unique_ptr<ArtPack> Open(const std::string& path, std::string_view fingerprint,
                                         std::string& why, bool& stale);

    bool Has(std::string_view name) const { return index_.count(name) > 0; }
    // The texture's pixels read from the file; null when it has no such texture or the read
    // fails.
    engine::MutableTexturePtr Load(std::string_view name);
    std::vector<std::string> Names() const;

private:
    struct Entry {
        int width = 0, height = 0;
        engine::FilterMode filter = engine::FilterMode::Bilinear;
        engine::WrapMode wrap = engine::WrapMode::Clamp;
        uint64_t offset = 0;
    };
    std::ifstream file_;
    std::map<std::string, Entry, std::less<>> index_;
};

}  // namespace art
