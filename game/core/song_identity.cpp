/*
 * Converts between a song's id, its file's hash and its text name. Id ranges decide the kind of
 * song, and ParseSongName reads back what SongNameText writes, so the two must change together or
 * stored keys stop matching.
 */
#include "game/core/song_identity.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace {

// The hash bits an imported song's id keeps: all but the two top bits of the value.
constexpr uint32_t kImportedHashMask = 0x3FFFFFFFu;
constexpr size_t kHexDigits = 8;

}  // namespace

bool IsCatalogueSong(MusicID id) {
    const int32_t v = static_cast<int32_t>(id);
    return v >= 0 && v < kMusicIdCount;
}

bool IsImportedSong(MusicID id) {
    return static_cast<int32_t>(id) >= kFirstImportedSong;
}

MusicID ImportedSongId(uint64_t fileHash) {
    // Folding the high half in keeps every bit of the hash in play.
    const auto folded = static_cast<uint32_t>(fileHash ^ (fileHash >> 32));
    // The masked hash stays below bit 30, so the OR cannot disturb it. A hash of
    // 0x0000000100000003 folds to 2 and gives 0x40000002, named "MY_40000002".
    return static_cast<MusicID>(kFirstImportedSong |
                                static_cast<int32_t>(folded & kImportedHashMask));
}

std::string SongName(MusicID id) {
    return std::string(SongNameText(id).view());
}

SongNameText::SongNameText(MusicID id) {
    const auto result =
        IsCatalogueSong(id)  ? fmt::format_to_n(chars_, sizeof chars_, "{}", EnumName(id))
        : IsImportedSong(id) ? fmt::format_to_n(chars_, sizeof chars_, "{}{:08X}",
                                                kImportedSongPrefix, static_cast<uint32_t>(id))
                             : fmt::format_to_n(chars_, sizeof chars_, "");
    // The formatter reports the full length even when it had to cut the text, so the size is
    // capped at the buffer.
    size_ = std::min(result.size, sizeof chars_);
}

std::optional<MusicID> ParseSongName(std::string_view name) {
    if (auto catalogue = ParseMusicID(name)) return catalogue;
    if (name.size() != kImportedSongPrefix.size() + kHexDigits ||
        name.substr(0, kImportedSongPrefix.size()) != kImportedSongPrefix)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : name.substr(kImportedSongPrefix.size())) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // A larger value would turn negative in the signed cast.
    if (value > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
    const auto id = static_cast<MusicID>(static_cast<int32_t>(value));
    // "MY_00000005" has the right form, but 5 lies below the imported range, so it names no song.
    if (!IsImportedSong(id)) return std::nullopt;
    return id;
}
