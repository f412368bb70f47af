#pragma once
// A decoded sound: interleaved 16-bit PCM held in memory, shared by every source that plays it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `pcm` holds `channels` interleaved samples per frame; a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return samples_; }
    // Seconds at pitch 1.
    float length() const { return length_; }
    const std::vector<int16_t>& data() const { return data_; }

    // One channel's sample at a frame, as -1..1; a mono clip answers for every channel.
    float SampleAt(int frame, int channel) const {
        const int c = channel < channels_ ? channel : 0;
        return static_cast<float>(data_[static_cast<size_t>(frame) * channels_ + c]) *
               (1.f / 32768.f);
    }

private:
    std::string name_;
    int channels_;
    int frequency_;
    int samples_;
    float length_;
    std::vector<int16_t> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
