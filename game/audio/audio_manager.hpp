#pragma once
// The audio manager: sound effects by SoundID and one song at a time by MusicID, with short
// volume fades. It is booted with the other managers, survives every scene change and owns its
// sources: "Music", "Sounds" and "Other" children, and five sources of its own for sounds that
// fade in and out on their own source.
//
// The audio offset calibration has a click track of its own: the CALIBRATION_CLICK sound (one
// click and the silence up to the next) looped on the "ClickTrack" child, so the clicks keep
// the sample-exact beat of the output rather than the frame's.
//
// Song fades follow a path of 101 steps 0.006 s apart (0.6 s) sampled once per frame in game
// time, so the volume a frame sees is the one the stepped fade would have set by then. When two
// fades of one source overlap, the one started later wins at each step.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_assets.hpp"
#include "game/audio/musical_key.hpp"
#include "game/core/initializable.hpp"

class AudioManager : public Floatwell::Utils::InitializableSingleton<AudioManager> {
public:
    static constexpr std::string_view kTypeName = "AudioManager";

    // One sound played on one of the specific sources, with its own 0.1 s fades.
    class SoundsData {
    public:
        SoundsData(AudioManager* audioManager, engine::AudioSource* audioSource, SoundID soundID);

        AudioManager* audioManager;
        engine::Ref<engine::AudioSource> audioSource;
        SoundID soundID;
        bool isFadeIn = false;
        bool isFadeOut = false;
        engine::RoutineHandle fadeInRoutine;
        engine::RoutineHandle fadeOutRoutine;

        void FadeIn();
        void FadeOut();
    };

    // Authored.
    std::shared_ptr<const ScriptableSounds> soundsAsset;
    std::shared_ptr<const ScriptableMusic> musicAsset;

    bool isFadingOut = false;
    // On at program start; the boot sets them from the save and the settings panel switches
    // them (PlayerSettings keeps them).
    static inline bool soundEnabled = true;
    static inline bool musicEnabled = true;
    static bool SoundEnabled() { return soundEnabled; }
    static void SetSoundEnabled(bool value) { soundEnabled = value; }
    static bool MusicEnabled() { return musicEnabled; }
    static void SetMusicEnabled(bool value) { musicEnabled = value; }

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> otherAudioSource;
    engine::Ref<engine::AudioSource> clickTrackSource;
    std::vector<engine::Ref<engine::AudioSource>> specificSounds;

    std::map<SoundID, engine::AudioClipPtr> sounds;
    std::map<MusicID, engine::AudioClipPtr> music;
    // The key of every song, by MusicID (content/songs.json); authored.
    std::array<MusicalKey, kMusicIdCount> songKeys{};
    // The key of the song held for the run (C major while none is, or for a player's own song).
    MusicalKey CurrentSongKey() const;
    std::map<SoundID, std::unique_ptr<SoundsData>> specificAudioSources;

    float maxVolume = 1;
    int maxSpecificSounds = 5;
    // Seconds of the song last started (the HUD's progress and the power-up timing read it).
    float CurrentSongLength = 0;

    // How far the run's song has got, in the song's own seconds, and its whole length: for
    // timing what must not outlast it. The music source's position counts, as the device keeps
    // it; the frame clock may have run ahead (it counts twice during jumps) or behind. With no
    // song sounding (music switched off, or the song over) `runClock` stands in for it.
    struct SongClock {
        float played = 0;
        float length = 0;
    };
    SongClock RunSongClock(float runClock) const;
    // The sound source is playing.
    bool IsPlaying() const;

    // Static entry points.
    static void PlaySound(SoundID _id, bool canPlayWithExternalPanel);
    // Plays a sound once at `pitch` times the music's pitch: a sound pitched into the song's key
    // stays in tune when the difficulty plays the song faster. Logged with its pitch.
    static void PlaySoundInTune(SoundID _id, float pitch);
    static void PlaySoundFadeIn(SoundID _id, bool _loop, bool _fadeIn, float _fadeInTime);
    static void FadeOutSound(SoundID _id, float _timeToFadeOut);
    static void StopSounds();
    // `leadSeconds` starts the song that much listening time ahead (seeked forward at the
    // source's pitch); a negative lead holds it back as long.
    static void PlayMusic(MusicID _id, bool restart, double leadSeconds = 0);
    static void StopMusic();
    // A crash: the song winds down, its pitch sagging and its volume falling over
    // kWindDownSeconds, as a record player pulled from the wall. Stopping or starting music
    // ends it; the next song plays at the pitch its run sets.
    static void WindDownMusic();
    static constexpr float kWindDownSeconds = 1.5f;
    static constexpr float kWindDownPitch = 0.35f;   // of the pitch it started from
    static constexpr float kWindDownVolume = 0.45f;  // likewise
    static void PauseMusic();
    static void ResumeMusic();
    static bool IsInitialized();
    static AudioManager* GetInstance() { return Instance(); }
    // What the sound device reports between the sources and the speaker, in seconds; 0 headless.
    static double OutputLatencySeconds();
    // How far ahead of the run the current song was started, in seconds of the song: the run's
    // own second is the music's position less this.
    double MusicLeadSongSeconds() const { return songLead_; }

    // Manager phase.
    void Init() override;

    void LoadSong(int _levelIndex);
    void CustomPlaySound(SoundID _id);
    void CustomPlayMusic(MusicID _id, bool restart, double leadSeconds = 0);

    // The calibration's click track. It plays whatever the sound switch says: the player asked
    // for it, and a calibration nobody hears measures nothing.
    void PlayClickTrack();
    void StopClickTrack();
    // Seconds from one click to the next (the click sound's length); 0 without the sound.
    double ClickTrackBeatSeconds() const;
    // Seconds since the latest click reached the speaker (0 up to the beat), counting the
    // output's latency; none while the track is not playing.
    std::optional<double> SecondsSinceHeardClick() const;
    // Fades the sound source out over 0.5 s and stops it (what StopSounds does).
    void CustomFadeOut();
    engine::Routine FadeOutMusic();
    engine::AudioClipPtr GetAudioBySoundId(SoundID _id) const;
    engine::AudioClipPtr GetAudioByMusicId(MusicID _id) const;
    bool IsPlayingSound(SoundID soundID) const;
    bool IsPlayingMusic(MusicID musicID) const;
    void StopSpecificAudioSource(SoundID _id);
    bool ThereAreSpecificAudioSources() const;
    engine::AudioSource* FindSpecificAudioSource() const;
    void LoadSounds();
    void LoadMusic();
    void CleanSounds();

    // Subscribes StopSounds to the scene manager's start-of-loading list, when there is one.
    void Start() override;
    void Update() override;

private:
    // Who may write a source's volume this frame: the fade started last.
    struct FadeOrder {
        uint64_t frame = 0;
        uint64_t writer = 0;
    };

    // Plays a sound once at `pitch` over what plays; whether it sounds.
    bool StartSound(SoundID _id, float pitch);
    static engine::Routine SpecificSoundFade(AudioManager* manager, SoundID id,
                                             engine::Ref<engine::AudioSource> source, float from,
                                             float to, bool fadingIn);
    engine::Routine MusicFadeIn(MusicID id, double leadSeconds);
    engine::Routine MusicWindDown(uint64_t fade);
    engine::Routine MusicChange(MusicID id, double leadSeconds);
    void StartSong(double leadSeconds);
    double songLead_ = 0;
    engine::Routine MusicVolumeSteps(uint64_t fade, float from, float to);
    engine::Routine SoundSourceFadeOut(uint64_t fade);
    bool MayWriteVolume(FadeOrder& order, uint64_t fade);
    void SongStarted(MusicID id, std::string_view event);
    void SongStopped();

    FadeOrder musicFades_;
    engine::RoutineHandle windDown_;
    FadeOrder soundFades_;
    uint64_t nextFade_ = 1;
    // The song the music source is playing, for the event log.
    std::optional<MusicID> song_;
};

// Plays sounds from animation events of menu and finish-screen animations: an event
// "PlaySound" whose argument names a SoundID.
class SoundPlayerForAnimationEvents : public engine::Component,
                                      public engine::AnimationEventReceiver {
public:
    FLOATWELL_COPYABLE(SoundPlayerForAnimationEvents)
    void PlaySound(SoundID soundID);
    void OnAnimationEvent(const std::string& function, const std::string& argument) override;
};
