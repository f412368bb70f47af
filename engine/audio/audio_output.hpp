#pragma once
// Where the sources' sound goes. An output has a fixed set of voices made when it opens; the
// audio system hands them to sources and drives them once per frame.
//
// Outputs: OpenAL Soft on the default device, an OpenAL loopback device that renders each frame's
// samples into a WAV file, and the null output of headless runs, which only keeps time.

#include <cstdint>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class AudioOutputKind { Device, Null, Wave };

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool operator==(const VoiceSettings&) const = default;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual const char* Name() const = 0;
    virtual int VoiceCount() const = 0;
    // Frames per second of the mix.
    virtual int OutputRate() const = 0;

    // Plays `clip` on `voice` from sample frame `startFrame`, replacing what it played.
    virtual void Start(int voice, const AudioClipPtr& clip, int64_t startFrame,
                       const VoiceSettings& settings) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Apply(int voice, const VoiceSettings& settings) = 0;
    // A voice whose clip ran out (and does not loop) reads as stopped.
    virtual VoiceState State(int voice) const = 0;
    // Sample frames into the clip.
    virtual int64_t FrameOffset(int voice) const = 0;

    // Once per frame after the sources were driven, with the frame's real time in seconds.
    virtual void Advance(double seconds) = 0;

    // Seconds from a voice's sample position to the speaker: what the device still holds after
    // the mix. 0 for an output that cannot tell, and for the file writer, whose samples land
    // exactly where the position says.
    virtual double LatencySeconds() const { return 0; }

    // The newest `count` samples of one channel of the real mix, oldest first. False when the
    // output cannot see its mix (a device plays it on its own).
    virtual bool RecentOutput(int /*channel*/, float* /*out*/, int /*count*/) const {
        return false;
    }

    // Completes any file the output writes. Also done when the output is destroyed.
    virtual void Finish() {}
};

}  // namespace engine
