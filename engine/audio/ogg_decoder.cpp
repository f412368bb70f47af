#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/audio/pcm_decoders.hpp"

namespace engine {

namespace {

// Samples per channel a Vorbis byte stands for, far above any real stream (44.1 kHz at 8 kbit/s is
// about 44): the bound for what a file's length claim may reserve.
constexpr ogg_int64_t kMostFramesPerByte = 64;

struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t left = s->bytes->size() - s->pos;
    const size_t n = std::min(count, left / size);
    std::memcpy(out, s->bytes->data() + s->pos, n * size);
    s->pos += n * size;
    return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                            : size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

// Walks the Ogg pages: every page must be complete and the last one must close the stream, or
// the file was cut off (a copy that stopped, a download that broke).
bool CheckOggPages(const std::vector<uint8_t>& bytes, std::string& error) {
    size_t pos = 0;
    bool endOfStream = false;
    int pages = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 27 || std::memcmp(bytes.data() + pos, "OggS", 4) != 0) {
            error = pages == 0 ? "not an Ogg file" : "truncated: a page is cut short";
            return false;
        }
        const uint8_t headerType = bytes[pos + 5];
        const size_t segments = bytes[pos + 26];
        if (bytes.size() - pos < 27 + segments) {
            error = "truncated: a page is cut short";
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[pos + 27 + i];
        const size_t pageSize = 27 + segments + body;
        if (bytes.size() - pos < pageSize) {
            error = "truncated: a page is cut short";
            return false;
        }
        endOfStream = (headerType & 0x04) != 0;
        pos += pageSize;
        ++pages;
    }
    if (!endOfStream) {
        error = pages == 0 ? "empty file" : "truncated: the stream has no end page";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::string name,
                                           std::string& error) {
    if (!CheckOggPages(bytes, error)) return nullptr;
    MemoryStream stream{&bytes};
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        error = info ? std::to_string(info->channels) + " channels (only mono and stereo play)"
                     : "no stream information";
        ov_clear(&file);
        return nullptr;
    }
    // The identification header holds any 32-bit rate; the library only refuses 0.
    if (info->rate < static_cast<long>(kMinClipSampleRate) ||
        info->rate > static_cast<long>(kMaxClipSampleRate)) {
        error = "implausible sample rate " + std::to_string(info->rate);
        ov_clear(&file);
        return nullptr;
    }
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    std::vector<int16_t> pcm;
    try {
        // The length comes from the last page's granule position: a claim any file can make
        // (2^33 samples in a 20 KB sound). Reserve only what a file of this size can plausibly
        // decode to; an honest stream stays well inside it, and a longer one still grows.
        const ogg_int64_t claimed = ov_pcm_total(&file, -1);
        const ogg_int64_t plausible = static_cast<ogg_int64_t>(bytes.size()) * kMostFramesPerByte;
        const ogg_int64_t frames = std::min(claimed, plausible);
        if (frames > 0) pcm.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));

        char buffer[16384];
        int section = 0;
        while (true) {
            const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
            if (got == 0) break;
            if (got < 0) {
                error =
                    got == OV_HOLE ? "corrupt data in the stream" : "the stream cannot be decoded";
                ov_clear(&file);
                return nullptr;
            }
            const size_t count = static_cast<size_t>(got) / 2;
            const size_t at = pcm.size();
            pcm.resize(at + count);
            std::memcpy(pcm.data() + at, buffer, count * 2);
        }
    } catch (const std::exception&) {
        // bad_alloc or length_error: a clip too large for this machine is a clip that does not
        // load, not the end of the game.
        error = "not enough memory to decode it";
        ov_clear(&file);
        return nullptr;
    }
    ov_clear(&file);
    if (pcm.empty()) {
        error = "the stream holds no samples";
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(pcm));
}

}  // namespace engine
