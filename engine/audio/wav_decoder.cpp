/*
 * Decodes a WAV held in memory into 16-bit samples. It walks the RIFF chunks in file order,
 * remembers the fields of the format chunk, skips chunks it does not know, and returns from the
 * first data chunk with either a clip or an error. The format must therefore come before the data,
 * and its fields are judged only once the data is reached. Samples already in 16 bits are copied
 * in one go; other sizes are converted one by one.
 */
#include <cstring>

#include "engine/audio/pcm_decoders.hpp"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Brings one sample to 16 bits. Bytes are little-endian, so 24-bit and 32-bit integers keep their
// top two bytes and drop the rest. The caller has already limited bits to 8, 16, 24 or 32, and to
// 32 for float.
int16_t ToInt16(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN fails both comparisons of the clamp below and would reach the integer cast, where
        // its result is undefined.
        if (!(f == f)) f = 0;  // NaN
        f = f > 1.f ? 1.f : (f < -1.f ? -1.f : f);
        // The cast cuts towards zero: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16383.
        return static_cast<int16_t>(f * 32767.f);
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24:
            return static_cast<int16_t>(U16(p + 1));
        default:
            return static_cast<int16_t>(U16(p + 2));
    }
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string name,
                                     std::string& error) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // Room for a whole 8-byte chunk header is required, which also keeps size - body from
    // wrapping.
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the claimed size and the bytes really present must cover the 16 bytes read
            // below.
            if (chunkSize < 16 || available < 16) {
                error = "truncated: the format chunk is cut short";
                return nullptr;
            }
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            if (format == kFormatExtensible && chunkSize >= 40 && available >= 40)
                format = U16(b + body + 24);  // the sub-format GUID starts with the plain code
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return nullptr;
            }
            const bool isFloat = format == kFormatFloat;
            if (format != kFormatPcm && !(isFloat && bits == 32)) {
                error = "unsupported sample format " + std::to_string(format) + " (" +
                        std::to_string(bits) + " bits)";
                return nullptr;
            }
            if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
                error = "unsupported sample size of " + std::to_string(bits) + " bits";
                return nullptr;
            }
            if (channels < 1 || channels > 2) {
                error = std::to_string(channels) + " channels (only mono and stereo play)";
                return nullptr;
            }
            if (rate < kMinClipSampleRate || rate > kMaxClipSampleRate) {
                error = "implausible sample rate " + std::to_string(rate);
                return nullptr;
            }
            const size_t bytesPerSample = bits / 8;
            // Samples must be packed without padding: 24-bit stereo needs a block of 6 bytes, so
            // the same samples stored in 4-byte slots, with a block of 8, are refused. The bit
            // check above keeps bytesPerSample from being zero for the division below.
            if (blockAlign != bytesPerSample * channels) {
                error = "inconsistent block size";
                return nullptr;
            }
            if (chunkSize > available) {
                error = "truncated: the data chunk holds " + std::to_string(chunkSize) +
                        " bytes but only " + std::to_string(available) + " are there";
                return nullptr;
            }
            // Counts samples over both channels, not frames: 400 bytes of 16-bit stereo give 200.
            const size_t count = chunkSize / bytesPerSample;
            if (count < channels) {
                error = "the data chunk holds no samples";
                return nullptr;
            }
            std::vector<int16_t> pcm(count);
            if (bits == 16) {
                // An empty data chunk leaves pcm.data() null, which memcpy may not be given.
                if (count > 0) std::memcpy(pcm.data(), b + body, count * 2);  // little-endian
            } else {
                for (size_t i = 0; i < count; ++i)
                    pcm[i] = ToInt16(b + body + i * bytesPerSample, bits, isFloat);
            }
            return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate),
                                               std::move(pcm));
        }
        // A chunk that claims more than the file holds leaves no next chunk to find; the error
        // after the loop names what was still missing.
        if (chunkSize > available) break;
        // RIFF pads odd-sized chunks to an even length: a 5-byte chunk whose body starts at 20 is
        // followed by one at 26.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    error = haveFormat ? "truncated: no data chunk" : "truncated: no format chunk";
    return nullptr;
}

}  // namespace engine
