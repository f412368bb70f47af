/*
 * Turns a component's settings and playback calls into requests to the audio system, which starts,
 * pauses and stops the sound. Starting needs a registered, enabled source, while stopping and
 * pausing do nothing without a system. Queries ask the output for the voice's state, except while
 * a negative start waits, when paused_ answers instead.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    if (system_) system_->Unregister(this);
}

void AudioSource::Awake() {
    AudioSystem::Of(Runtime::Current()).Register(this);
}

// OnDisable stops everything, so enabling again plays the clip from its start.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (system_) system_->Unregister(this);
}

VoiceSettings AudioSource::CurrentSettings(float volumeScale, float pitchScale) const {
    VoiceSettings s;
    // Only volume is clamped to 1: a volume of 1 with a scale of 2 gives a gain of 2.
    s.gain = mute ? 0.f : std::clamp(volume, 0.f, 1.f) * std::max(volumeScale, 0.f);
    s.pitch = std::max(pitch * pitchScale, 0.f);
    s.loop = loop;
    return s;
}

bool AudioSource::Usable(const char* what) const {
    if (system_ && isActiveAndEnabled()) return true;
    Log::Warning(std::string("Cannot ") + what + " an audio source that is disabled or inactive" +
                 (HasGameObject() ? " (" + gameObject().name() + ")" : std::string()));
    return false;
}

void AudioSource::Play() {
    PlayFrom(0);
}

void AudioSource::PlayFrom(double clipSeconds) {
    if (!Usable("play")) return;
    if (!clip) return;
    // Seconds become sample frames, so -0.5 s of a 44100 Hz clip is frame -22050, a start that
    // waits.
    system_->StartMain(*this, clipSeconds * clip->frequency());
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale, float pitchScale) {
    if (!Usable("play")) return;
    if (!oneShot) return;
    system_->StartOneShot(*this, oneShot, volumeScale, pitchScale);
}

void AudioSource::Stop() {
    if (system_) system_->StopAll(*this);
}

void AudioSource::Pause() {
    if (system_) system_->PauseAll(*this, true);
}

void AudioSource::UnPause() {
    if (system_) system_->PauseAll(*this, false);
}

bool AudioSource::MainVoicePlaying() const {
    // A voice still holding an earlier clip does not count once clip is reassigned.
    if (voice_ < 0 || playing_ != clip) return false;
    // The voice is silent during the wait, so its own state cannot tell.
    if (waitingFrame_) return !paused_;
    return system_->output().State(voice_) == VoiceState::Playing;
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    return MainVoicePlaying() || system_->OneShotPlaying(*this);
}

bool AudioSource::isPaused() const {
    if (!system_ || voice_ < 0 || playing_ != clip) return false;
    if (waitingFrame_) return paused_;
    return system_->output().State(voice_) == VoiceState::Paused;
}

int AudioSource::timeSamples() const {
    if (!system_ || voice_ < 0 || playing_ != clip || waitingFrame_) return 0;
    if (system_->output().State(voice_) == VoiceState::Stopped) return 0;
    return static_cast<int>(system_->output().FrameOffset(voice_));
}

float AudioSource::time() const {
    if (!clip) return 0.f;
    // Frame 22050 of a 44100 Hz clip reads as 0.5 s.
    return static_cast<float>(static_cast<double>(timeSamples()) / clip->frequency());
}

}  // namespace engine
