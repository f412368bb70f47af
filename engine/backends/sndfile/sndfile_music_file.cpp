// Music files through libsndfile, which reads WAV, AIFF, FLAC, OGG Vorbis and Opus, and (from 1.1)
// MP3. It only reads here; the original file is never opened for writing.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/audio/music_file.hpp"

namespace engine {

namespace {

// Frames per read: a second at 48 kHz, so a long song is read in a few hundred calls.
constexpr sf_count_t kChunkFrames = 48000;
// Channels a player's file may have; more is not music we can fold to stereo sensibly.
constexpr int kMostChannels = 8;
// A file that yields less than this share of the frames its header promises was cut off or is
// damaged. MP3 headers estimate their length, so some slack is normal.
constexpr double kLeastShareDecoded = 0.97;
// Twenty minutes at 48 kHz.
constexpr sf_count_t kMostFramesReserved = 48000 * 60 * 20;

class OpenFile {
public:
    explicit OpenFile(const std::string& path) { file_ = sf_open(path.c_str(), SFM_READ, &info_); }
    ~OpenFile() {
        if (file_) sf_close(file_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    SNDFILE* get() const { return file_; }
    const SF_INFO& info() const { return info_; }

private:
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

// Whether the file starts as a kind of audio we read does: RIFF or RF64 (WAV), FORM (AIFF), FLAC,
// Ogg, an ID3 tag or an MPEG frame (MP3). Anything else is refused before the library sees it:
// handed a file it cannot place, it tries MPEG last, and the MPEG decoder prints its complaints
// on the console.
bool StartsWith(const std::string& path, const char* magic) {
    char head[4] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, magic, 4) == 0;
}

bool LooksLikeAudio(const std::string& path) {
    unsigned char head[4] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // sf_open says why it cannot be opened
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head) return false;
    auto is = [&](const char* magic) { return std::memcmp(head, magic, 4) == 0; };
    const bool mpegFrame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    return is("RIFF") || is("RIFX") || is("RF64") || is("FORM") || is("fLaC") || is("OggS") ||
           std::memcmp(head, "ID3", 3) == 0 || mpegFrame;
}

// Why a file would not open: not audio at all, audio whose header is damaged, or no file.
std::string WhyNotOpened() {
    switch (sf_error(nullptr)) {
        case SF_ERR_MALFORMED_FILE:
            return "is damaged: its header does not hold together";
        case SF_ERR_SYSTEM:
            return "cannot be opened";
        default:
            return "is not audio the game can read";
    }
}

bool Usable(const std::string& path, const SF_INFO& info, std::string& error) {
    if (info.channels < 1 || info.channels > kMostChannels) {
        error = "has " + std::to_string(info.channels) + " channels; music has 1 to " +
                std::to_string(kMostChannels);
        return false;
    }
    if (info.samplerate < 8000 || info.samplerate > 384000) {
        error = "claims a sample rate of " + std::to_string(info.samplerate) + " Hz";
        return false;
    }
    if (info.frames <= 0) {
        error = "holds no sound";
        return false;
    }
    // An Ogg stream always tells its length in its last page: without one it was cut off or is
    // damaged. Other files may just not say (a FLAC written as a stream).
    if (info.frames == SF_COUNT_MAX && StartsWith(path, "OggS")) {
        error = "is damaged: its length cannot be read (was it cut short?)";
        return false;
    }
    return true;
}

}  // namespace

std::vector<float> DecodedMusic::Mono() const {
    std::vector<float> mono(Frames(), 0.f);
    const auto n = static_cast<size_t>(channels);
    for (size_t i = 0; i < mono.size(); ++i) {
        for (size_t c = 0; c < n; ++c) mono[i] += samples[i * n + c];
        mono[i] /= static_cast<float>(n);
    }
    return mono;
}

std::optional<MusicFileInfo> ProbeMusicFile(const std::string& path, std::string& error) {
    if (!LooksLikeAudio(path)) {
        error = "is not audio the game can read";
        return std::nullopt;
    }
    OpenFile file(path);
    if (!file.get()) {
        error = WhyNotOpened();
        return std::nullopt;
    }
    if (!Usable(path, file.info(), error)) return std::nullopt;
    MusicFileInfo out;
    out.channels = file.info().channels;
    out.rate = file.info().samplerate;
    out.frames = file.info().frames == SF_COUNT_MAX ? -1 : file.info().frames;
    if (const char* title = sf_get_string(file.get(), SF_STR_TITLE)) out.title = title;
    return out;
}

bool DecodeMusicFile(const std::string& path, int64_t maxFrames, DecodedMusic& out,
                     std::string& error) {
    if (!LooksLikeAudio(path)) {
        error = "is not audio the game can read";
        return false;
    }
    OpenFile file(path);
    if (!file.get()) {
        error = WhyNotOpened();
        return false;
    }
    const SF_INFO& info = file.info();
    if (!Usable(path, info, error)) return false;
    const bool known = info.frames != SF_COUNT_MAX;
    // Sound is read as floats from -1 to 1 whatever the file stores.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    const sf_count_t wanted =
        maxFrames >= 0 ? std::min<sf_count_t>(maxFrames, info.frames) : info.frames;
    // Decoding a file of unknown length stops at its end.
    out.channels = info.channels;
    out.rate = info.samplerate;
    out.samples.clear();
    // A header may claim any length; room is made for what a long song needs, and more only as
    // the sound really comes.
    out.samples.reserve(static_cast<size_t>(std::min(wanted, kMostFramesReserved)) *
                        static_cast<size_t>(info.channels));
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) *
                             static_cast<size_t>(info.channels));
    sf_count_t got = 0;
    while (got < wanted) {
        const sf_count_t n =
            sf_readf_float(file.get(), chunk.data(), std::min(kChunkFrames, wanted - got));
        if (n <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<long>(n * info.channels));
        got += n;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = std::string("is damaged: ") + sf_strerror(file.get());
        return false;
    }
    if (known && static_cast<double>(got) < kLeastShareDecoded * static_cast<double>(wanted)) {
        error = "is damaged: its sound stops early";
        return false;
    }
    // A damaged stream can decode into numbers that are not sound at all.
    for (float& v : out.samples) {
        if (!std::isfinite(v)) {
            error = "is damaged: it decodes to numbers that are not samples";
            return false;
        }
        v = std::clamp(v, -1.f, 1.f);
    }
    return true;
}

}  // namespace engine
