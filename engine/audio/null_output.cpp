/*
 * Simulates playback with one position per voice: Start places it, Advance moves it by time, pitch
 * and clip rate, and at the clip's end it either wraps or the voice stops. A voice keeps its clip
 * only until it stops, so Advance can read the clip of each playing voice without a null check.
 */
#include "engine/audio/null_output.hpp"

#include <cmath>

namespace engine {

void NullAudioOutput::Start(int voice, const AudioClipPtr& clip, int64_t startFrame,
                            const VoiceSettings& settings) {
    Voice& v = voices_[Index(voice)];
    v.clip = clip;
    v.settings = settings;
    v.position = static_cast<double>(startFrame);
    v.state = clip && clip->samples() > 0 && startFrame < clip->samples() ? VoiceState::Playing
                                                                          : VoiceState::Stopped;
    if (v.state == VoiceState::Stopped) v.clip.reset();
}

void NullAudioOutput::Stop(int voice) {
    Voice& v = voices_[Index(voice)];
    v.state = VoiceState::Stopped;
    v.clip.reset();
    v.position = 0;
}

void NullAudioOutput::SetPaused(int voice, bool paused) {
    Voice& v = voices_[Index(voice)];
    // A stopped voice has no clip, so unpausing must not turn it to Playing, or Advance would
    // dereference null.
    if (v.state == VoiceState::Stopped) return;
    v.state = paused ? VoiceState::Paused : VoiceState::Playing;
}

void NullAudioOutput::Apply(int voice, const VoiceSettings& settings) {
    voices_[Index(voice)].settings = settings;
}

VoiceState NullAudioOutput::State(int voice) const {
    return voices_[Index(voice)].state;
}

int64_t NullAudioOutput::FrameOffset(int voice) const {
    return static_cast<int64_t>(voices_[Index(voice)].position);
}

void NullAudioOutput::Advance(double seconds) {
    for (Voice& v : voices_) {
        if (v.state != VoiceState::Playing) continue;
        const double length = v.clip->samples();
        v.position += seconds * v.settings.pitch * v.clip->frequency();
        if (v.position < length) continue;
        if (v.settings.loop) {
            // The overshoot is kept so that loops stay in time: position 1030 in a 1000-frame clip
            // goes on at 30.
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
            v.clip.reset();
        }
    }
}

}  // namespace engine
