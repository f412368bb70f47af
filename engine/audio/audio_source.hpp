#pragma once
// A component that plays clips through the runtime's audio system: one clip at a time with
// Play, any number of overlapping clips with PlayOneShot. Volume, pitch, loop and mute are read
// each frame, so a fade is just a routine that writes `volume`.
//
// Reassigning `clip` while it plays stops it (the voice plays the clip it was started with).
// Disabling the component or its object stops everything it plays.

#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    FLOATWELL_COPYABLE(AudioSource)
    AudioSource() = default;
    // A copy takes the settings, not what the original is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 2 is an octave up and twice as fast
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // Plays `clip` from its start, replacing what Play started before.
    void Play();
    // Plays `clip` as if it had started `clipSeconds` ago, counted in the clip's own time: a
    // positive value starts that far into it, a negative one starts it once that much of its
    // time has passed in silence (so a pitch of 2 halves the wait). While it waits the source
    // counts as playing, and a pause holds the wait.
    void PlayFrom(double clipSeconds);
    // Plays `oneShot` once over whatever plays, at volume × `volumeScale` and pitch ×
    // `pitchScale`: overlapping one-shots of one source can each sound at their own pitch.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1, float pitchScale = 1);
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();

    // The clip or a one-shot is playing (not paused).
    bool isPlaying() const;
    // The clip is paused and would go on with UnPause.
    bool isPaused() const;
    // Position in the clip, from the output's own sample position.
    float time() const;
    int timeSamples() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    VoiceSettings CurrentSettings(float volumeScale = 1, float pitchScale = 1) const;
    bool MainVoicePlaying() const;
    bool Usable(const char* what) const;

    AudioSystem* system_ = nullptr;
    int voice_ = -1;
    AudioClipPtr playing_;  // what voice_ was started with
    bool paused_ = false;
    // Where the clip's time stands, in sample frames, while a negative start waits; voice_ is
    // held silent meanwhile.
    std::optional<double> waitingFrame_;
    VoiceSettings applied_;
};

}  // namespace engine
