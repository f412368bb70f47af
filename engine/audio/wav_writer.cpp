/*
 * Streams 16-bit PCM to a WAV file. Opening writes a header with zero sizes to hold its place,
 * each write appends frames and counts them, and finishing goes back to the start to put in the
 * real sizes. The destructor finishes too, but its result is then lost to the caller, so call
 * Finish to learn whether the file is complete.
 */
#include "engine/audio/wav_writer.hpp"

#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// The RIFF size fields are 32 bits; a WAV stops growing there rather than wrapping.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

void Header(uint8_t* h, int channels, int frequency, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 is 36, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<uint32_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(frequency));
    Put32(h + 28, static_cast<uint32_t>(frequency * channels * 2));
    Put16(h + 32, static_cast<uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
    Finish();
}

bool WavWriter::Open(const std::string& path, int channels, int frequency) {
    // Completes a file still open from before, so one writer can serve several files in turn.
    Finish();
    path_ = path;
    channels_ = channels;
    frequency_ = frequency;
    frames_ = 0;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::Error("Error: cannot create the WAV file " + path + ": " + std::strerror(errno));
        return false;
    }
    uint8_t header[44];
    Header(header, channels, frequency, 0);
    std::fwrite(header, 1, sizeof header, file_);
    return true;
}

void WavWriter::Write(const int16_t* samples, size_t frames) {
    if (!file_ || failed_ || frames == 0) return;
    const uint64_t bytesNow = frames_ * channels_ * 2;
    // Whole frames that still fit; channels_ must be at least 1 here. Frames beyond the limit are
    // dropped without marking a failure.
    const uint64_t room = (kMaxDataBytes - bytesNow) / (channels_ * 2);
    if (frames > room) frames = static_cast<size_t>(room);
    if (std::fwrite(samples, sizeof(int16_t) * channels_, frames, file_) != frames) {
        // Stops later writes, and makes Finish close the file without rewriting the header.
        failed_ = true;
        Log::Error("Error: writing the WAV file " + path_ + " failed: " + std::strerror(errno));
        return;
    }
    frames_ += frames;
}

bool WavWriter::Finish() {
    if (!file_) return !failed_;
    uint8_t header[44];
    Header(header, channels_, frequency_, static_cast<uint32_t>(frames_ * channels_ * 2));
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof header, file_) == sizeof header;
    // fclose comes first in the test so the file is closed even after a failure; buffered data
    // that cannot be written also shows up here.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok && !failed_) Log::Error("Error: finishing the WAV file " + path_ + " failed");
    failed_ = failed_ || !ok;
    return ok;
}

}  // namespace engine
