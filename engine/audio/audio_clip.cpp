/*
 * Settles a clip's format and size once, at construction, with fallbacks that keep both divisors
 * positive.
 */
#include "engine/audio/audio_clip.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm)
    : name_(std::move(name)),
      channels_(channels > 0 ? channels : 1),
      frequency_(frequency > 0 ? frequency : 44100),
      data_(std::move(pcm)) {
    // Seven values in two channels make 3 frames, so the buffer is cut to 6.
    samples_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
    data_.resize(static_cast<size_t>(samples_) * channels_);
    length_ = static_cast<float>(static_cast<double>(samples_) / frequency_);
}

}  // namespace engine
