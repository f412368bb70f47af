#pragma once
// Clips made in code for the audio tests: sine tones as PCM, written as WAV or Ogg Vorbis into a
// temporary resources folder that the test owns.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace audiotest {

// `seconds` of a sine at `hz`, amplitude `level` (0..1), interleaved over `channels`.
std::vector<int16_t> Sine(double seconds, double hz, int rate = 44100, int channels = 1,
                          float level = 0.5f);
engine::AudioClipPtr SineClip(const std::string& name, double seconds, double hz = 440,
                              int rate = 44100, int channels = 1);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteWav(const std::string& path, const std::vector<int16_t>& pcm, int channels, int rate);
void WriteOgg(const std::string& path, const std::vector<int16_t>& pcm, int channels, int rate);

struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> pcm;
    size_t frames() const { return channels ? pcm.size() / channels : 0; }
};
// Reads back a 16-bit WAV through the game's own decoder.
WavData ReadWav(const std::string& path);
double Rms(const std::vector<int16_t>& pcm);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& relative) const;  // makes the parent folders

private:
    std::string path_;
};

}  // namespace audiotest
