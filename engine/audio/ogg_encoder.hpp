#pragma once
// Encodes sound into Ogg Vorbis: our synthesised songs at build time, and a player's own songs
// when they are imported.

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

struct OggTags {
    std::string title;
    std::string artist;
    uint32_t serial = 1;  // fixed per file, so the bytes are the same on every encode
};

// Writes `frames` frames of one channel (`right` null) or two, at `rate`, onto `out`. `quality`
// is Vorbis's -0.1 to 1. False, with `error` set, when the encoder refuses its settings or a write
// fails.
bool EncodeOggVorbis(std::FILE* out, const float* left, const float* right, size_t frames, int rate,
                     const OggTags& tags, float quality, std::string& error);

}  // namespace engine
