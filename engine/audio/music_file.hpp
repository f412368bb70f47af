#pragma once
// Reading a music file a player brings (WAV, FLAC, OGG Vorbis, MP3: whatever the decoding library
// knows) into float samples, to import it as a song. The game's own clips come through
// pcm_decoders.hpp instead: those are files we made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct MusicFileInfo {
    int channels = 0;
    int rate = 0;
    // As the file's header tells (a damaged file may hold fewer); -1 when it does not say.
    int64_t frames = 0;
    // From the file's tags; empty when it has none.
    std::string title;
    bool LengthKnown() const { return frames >= 0; }
    double Seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
};

struct DecodedMusic {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, -1 to 1
    size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    // Every channel mixed into one, as the analysis hears it.
    std::vector<float> Mono() const;
};

// What the file holds; nothing, with the reason in `error` ("is not audio the game can read"),
// for anything else.
std::optional<MusicFileInfo> ProbeMusicFile(const std::string& path, std::string& error);

// Decodes up to `maxFrames` frames from the start (every frame when negative). False, with the
// reason, when the file cannot be opened or its audio is damaged. A file that does not tell its
// length is decoded up to its end or `maxFrames`.
bool DecodeMusicFile(const std::string& path, int64_t maxFrames, DecodedMusic& out,
                     std::string& error);

}  // namespace engine
