#pragma once
// Writing rendered audio: OGG Vorbis for the game, WAV for listening to a render closely.
// Both replace the target only once it is completely written (see
// engine/platform/replace_file.hpp).

#include <filesystem>
#include <string>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

struct OggTags {
    std::string title;
    uint32_t serial = 1;  // fixed per file so the bytes are the same on every render
};

bool WriteOgg(const std::filesystem::path& file, const StereoBuffer& audio, const OggTags& tags,
              float quality, std::string& error);

bool WriteWav(const std::filesystem::path& file, const StereoBuffer& audio, std::string& error);

}  // namespace songsynth
