/*
 * Builds a complete 16-bit stereo WAV in memory, a 44-byte header and then interleaved samples,
 * and writes it in one call. The Put helpers store the low byte first, as RIFF requires, whatever
 * the machine's byte order.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/platform/replace_file.hpp"
#include "tools/songsynth/io/audio_files.hpp"

namespace songsynth {

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const StereoBuffer& audio, std::string& error) {
    // Two channels of two bytes make 4 bytes per frame.
    const uint32_t dataBytes = static_cast<uint32_t>(audio.Frames() * 4);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) bytes.push_back(static_cast<uint8_t>(c));
    // Counts what follows this field, 44 - 8 header bytes plus data: 10 frames give 36 + 40 = 76.
    Put32(bytes, 36 + dataBytes);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        bytes.push_back(static_cast<uint8_t>(c));
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 2);
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * 4);
    Put16(bytes, 4);
    Put16(bytes, 16);
    for (char c : {'d', 'a', 't', 'a'}) bytes.push_back(static_cast<uint8_t>(c));
    Put32(bytes, dataBytes);
    for (size_t n = 0; n < audio.Frames(); ++n) {
        for (float v : {audio.left[n], audio.right[n]}) {
            // Clamped first, since a peak above 1.0 would not fit in 16 bits.
            auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            Put16(bytes, static_cast<uint16_t>(s));
        }
    }
    return engine::ReplaceFile(
        file,
        [&](std::FILE* out, std::string&) {
            return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        },
        error);
}

}  // namespace songsynth
