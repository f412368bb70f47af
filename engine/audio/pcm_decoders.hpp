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

// The sample rates a clip may have; a header claiming any other is damaged, not a clip to play.
inline constexpr uint32_t kMinClipSampleRate = 1000;
inline constexpr uint32_t kMaxClipSampleRate = 384000;

// RIFF WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string name,
                                     std::string& error);

// Ogg Vorbis, mono or stereo, at a sample rate in the range above; the page structure is checked
// first so a file that was cut off mid-way is refused rather than played short.
std::shared_ptr<AudioClip> DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::string name,
                                           std::string& error);

}  // namespace engine
