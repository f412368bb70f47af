#pragma once
// The output of headless runs: no sound, but voices keep time (frame time × pitch) so a clip
// ends when it would have ended and song time reads as it would on a device.

#include <array>

#include "engine/audio/audio_output.hpp"

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    static constexpr int kVoices = 64;
    static constexpr int kRate = 44100;

    const char* Name() const override { return "null"; }
    int VoiceCount() const override { return kVoices; }
    int OutputRate() const override { return kRate; }
    void Start(int voice, const AudioClipPtr& clip, int64_t startFrame,
               const VoiceSettings& settings) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void Apply(int voice, const VoiceSettings& settings) override;
    VoiceState State(int voice) const override;
    int64_t FrameOffset(int voice) const override;
    void Advance(double seconds) override;

    // What a voice was last told, for tests that check what reached the output.
    const VoiceSettings& Settings(int voice) const { return voices_[Index(voice)].settings; }

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // sample frames into the clip
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
    };
    static size_t Index(int voice) { return static_cast<size_t>(voice) % kVoices; }
    std::array<Voice, kVoices> voices_{};
};

}  // namespace engine
