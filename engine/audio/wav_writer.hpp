#pragma once
// Writes 16-bit PCM into a WAV file as it is produced; the header's sizes are filled in by
// Finish, so a render can stream minutes of sound without holding it.

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with an error line, when the file cannot be created.
    bool Open(const std::string& path, int channels, int frequency);
    // `frames` interleaved frames of `channels` samples.
    void Write(const int16_t* samples, size_t frames);
    // Completes the header and closes the file; later calls do nothing.
    bool Finish();

    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    int frequency_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
