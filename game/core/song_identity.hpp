#pragma once
// Which song a MusicID names, and the name it goes by in save keys, analytics and the event log.
//
// The catalogue's 25 songs are MusicID 0 to 24 and go by their enumerator's name ("SUNNY_SPLASH").
// A player's own songs (imported from their music files) are songs too, outside the catalogue:
// MusicID values from kFirstImportedSong up, made from a hash of the song's file, so the same
// file always comes back as the same song with its best scores, and no file name ever leaves the
// player's machine. They go by "MY_" and the id in eight hexadecimal digits ("MY_5F2E3D4C"), so
// their keys ("MY_5F2E3D4C_EASY_MAX_SCORE") and analytics ("Level": "MY_5F2E3D4C") take the
// same form as a catalogue song's, and no name of one kind can ever be a name of the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/music_id.hpp"

// Bit 30 set, bit 31 clear: far above the catalogue, and never negative.
inline constexpr int32_t kFirstImportedSong = 0x40000000;
inline constexpr std::string_view kImportedSongPrefix = "MY_";

bool IsCatalogueSong(MusicID id);
bool IsImportedSong(MusicID id);
// The imported song made from a file whose hash is `fileHash`.
MusicID ImportedSongId(uint64_t fileHash);

// "SUNNY_SPLASH", "MY_5F2E3D4C"; empty for a value that names no song.
std::string SongName(MusicID id);

// The same name held in place, for what must not allocate while a run plays (the event log).
class SongNameText {
public:
    explicit SongNameText(MusicID id);
    std::string_view view() const { return {chars_, size_}; }

private:
    // The longest catalogue name, or "MY_" and eight digits.
    char chars_[24];
    size_t size_ = 0;
};
// The song a name names: a catalogue name or "MY_" and eight upper-case hexadecimal digits of an
// imported song's id.
std::optional<MusicID> ParseSongName(std::string_view name);
