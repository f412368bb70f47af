#pragma once
// Decoders from file bytes to clips. Each returns null and says why in `error` for a file that is
// not audio, is cut short or uses a layout we do not play (more than two channels, compressed
// WAV data).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// RIFF WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string name,
                                     std::string& error);

// Ogg Vorbis, mono or stereo; the page structure is checked first so a file that was cut off
// mid-way is refused rather than played short.
std::shared_ptr<AudioClip> DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::string name,
                                           std::string& error);

}  // namespace engine
