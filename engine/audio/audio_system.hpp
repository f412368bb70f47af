#pragma once
// The runtime's audio: one output, its voices, and every audio source. Each frame, after
// LateUpdate, it hands the sources' volume, pitch and loop to their voices, frees the voices of
// clips that ended, and lets the output advance by the frame's real time (the loopback output
// renders exactly that many samples).
//
// Song time comes from the output's sample positions (AudioSource::timeSamples), never from the
// wall clock: a device plays at its own pace.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/spectrum.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    AudioSystem(std::unique_ptr<AudioOutput> output, AudioOutputKind kind);
    ~AudioSystem() override;

    // The runtime's audio system; a headless one (null output) is installed when there is none,
    // so sources work in any runtime.
    static AudioSystem& Of(Runtime& runtime);

    // Replaces the output; everything playing stops.
    void SetOutput(std::unique_ptr<AudioOutput> output, AudioOutputKind kind);
    AudioOutputKind kind() const { return kind_; }
    AudioOutput& output() { return *output_; }

    void AfterLateUpdate() override;

    // Magnitudes of the newest `bands` output samples of `channel` (see SpectrumAnalyser);
    // zeros for a band count it cannot analyse. The loopback output gives its real mix; the
    // device and null outputs give the mix of what their voices are playing now.
    void GetOutputSpectrum(float* out, int bands = 1024, int channel = 0,
                           FFTWindow window = FFTWindow::Hanning);
    // The newest `count` (at most SpectrumAnalyser::kMaxBands) mixed samples of one channel.
    void RecentOutput(int channel, float* out, int count);

    // Completes the output's file, if it writes one.
    void Finish();

    // Voices in use right now (the clips of sources and one-shots).
    int BusyVoices() const;

    // Seconds between a source's position and the speaker (AudioOutput::LatencySeconds).
    double OutputLatencySeconds() const { return output_->LatencySeconds(); }

private:
    friend class AudioSource;
    struct OneShot {
        int voice = -1;
        AudioSource* owner = nullptr;
        AudioClipPtr clip;
        float volumeScale = 1;
        float pitchScale = 1;
        VoiceSettings applied;
    };

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    int AcquireVoice(const char* clipName);
    void ReleaseVoice(int voice);
    // `startFrame` in the clip's sample frames; a negative one waits (AudioSource::PlayFrom).
    void StartMain(AudioSource& source, double startFrame);
    // Starts a waiting source once the clip's time reaches 0, else moves its time on by the
    // frame about to be mixed.
    void DriveWaiting(AudioSource& source, double seconds);
    void StopAll(AudioSource& source);
    void PauseAll(AudioSource& source, bool paused);
    void StartOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                      float pitchScale);
    bool OneShotPlaying(const AudioSource& source) const;
    void ResetVoices();
    void MixVoice(const AudioClip& clip, int64_t offset, const VoiceSettings& s, int channel,
                  float* out, int count) const;

    std::unique_ptr<AudioOutput> output_;
    AudioOutputKind kind_;
    std::vector<int> freeVoices_;
    std::vector<AudioSource*> sources_;
    std::vector<OneShot> oneShots_;
    SpectrumAnalyser analyser_;
    std::vector<float> recent_;
};

// The app's one call: installs the runtime's audio system with the chosen output. A device that
// cannot be opened gives one warning line and the null output; a wave file that cannot be made
// gives an error line and the null output. The WAV is completed when the runtime shuts down.
AudioSystem& InstallAudio(Runtime& runtime, AudioOutputKind kind, const std::string& wavePath = {});

}  // namespace engine
