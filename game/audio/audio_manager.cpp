/*
 * Turns sound and music requests into clips on engine sources, and reports to the event log what
 * actually starts, pauses and stops. The static entry points find the singleton and pass to its
 * members, which look the clip up in the id maps. Init builds the sources and fills the sound map;
 * LoadSong then puts one song in the music map, and must come before PlayMusic, which does nothing
 * without a clip. Volume changes run as routines over several frames, numbered from one shared
 * counter so overlapping fades of a source can be ranked.
 */
#include "game/audio/audio_manager.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/resources.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/core/song_identity.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"

namespace {

constexpr int kFadeSteps = 100;
constexpr double kFadeStepSeconds = 0.6 / kFadeSteps;
constexpr float kSoundFadeSeconds = 0.1f;
constexpr float kStopSoundsSeconds = 0.5f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Climbs to the topmost ancestor, or returns the object itself when it has no parent. The argument
// must not be null.
engine::GameObject* RootOf(engine::GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

void EmitSound(SoundID id) {
    engine::events::Event(engine::events::EventKind::SOUND).Field("id", EnumName(id)).Emit();
}

void EmitMusic(std::string_view event, MusicID id, float pitch) {
    engine::events::Event(engine::events::EventKind::MUSIC)
        .Field("event", event)
        .Field("id", SongNameText(id).view())
        .Field("pitch", pitch)
        .Emit();
}

void EmitSound(SoundID id, float pitch) {
    engine::events::Event(engine::events::EventKind::SOUND)
        .Field("id", EnumName(id))
        .Field("pitch", pitch)
        .Emit();
}

}  // namespace

// --- SoundsData ------------------------------------------------------------------------------

AudioManager::SoundsData::SoundsData(AudioManager* manager, engine::AudioSource* source, SoundID id)
    : audioManager(manager), audioSource(source), soundID(id) {
    // An id missing from the sound map leaves the source with a null clip. The clip is set here
    // once; FadeIn just plays it.
    if (audioSource) audioSource->clip = manager->GetAudioBySoundId(id);
}

void AudioManager::SoundsData::FadeIn() {
    // A second call during a running fade-in changes nothing, so the volume does not jump back to
    // 0.
    if (isFadeIn || !audioSource) return;
    float start = 0;
    if (isFadeOut) {
        engine::Log::Info("FADEOUT");
        // The fade-out has to be stopped first: left running, it would stop the source and erase
        // this entry at its end. The clip plays on, so there is no new Play and no new event, and
        // the rise begins at the volume reached so far.
        audioManager->StopRoutine(fadeOutRoutine);
        isFadeOut = false;
        start = audioSource->volume;
    } else {
        // Silent from its first sample: the source may still hold the last sound's volume.
        audioSource->volume = 0;
        audioSource->Play();
        if (audioSource->isPlaying()) EmitSound(soundID);
        engine::Log::Info("FADEIN");
    }
    // Set before the routine starts, because the routine clears it when the fade is done.
    isFadeIn = true;
    fadeInRoutine = audioManager->StartRoutine(SpecificSoundFade(
        audioManager, soundID, audioSource, start, audioManager->maxVolume, true));
}

void AudioManager::SoundsData::FadeOut() {
    if (isFadeOut || !audioSource) return;
    float start = 1;
    // Turning round in the middle of a fade-in starts from the volume reached, say 0.4, instead of
    // jumping to 1 first.
    if (isFadeIn) {
        audioManager->StopRoutine(fadeInRoutine);
        isFadeIn = false;
        start = audioSource->volume;
    }
    isFadeOut = true;
    fadeOutRoutine = audioManager->StartRoutine(
        SpecificSoundFade(audioManager, soundID, audioSource, start, 0.f, false));
}

// Takes the id and the source, not the SoundsData, since the map entry may be erased while this is
// suspended. The entry is looked up again when the fade has ended.
engine::Routine AudioManager::SpecificSoundFade(AudioManager* manager, SoundID id,
                                                engine::Ref<engine::AudioSource> source, float from,
                                                float to, bool fadingIn) {
    co_await Floatwell::Utils::ShortTween::Play(kSoundFadeSeconds, from, to, [source](float v) {
        if (source) source->volume = v;
    });
    // After a fade-in the sound keeps playing and its entry stays in the map, so FadeOutSound can
    // still find it. A fade-out goes on to stop the source, which returns it to the pool.
    if (fadingIn) {
        auto it = manager->specificAudioSources.find(id);
        if (it != manager->specificAudioSources.end()) it->second->isFadeIn = false;
        co_return;
    }
    if (source) source->Stop();
    // Removes the sound's entry, which owns nothing this routine still needs.
    manager->StopSpecificAudioSource(id);
}

// --- static entry points ---------------------------------------------------------------------

bool AudioManager::IsInitialized() {
    const AudioManager* m = Instance();
    // False both before an instance exists and while its Init has not finished.
    return m && m->initialized;
}

void AudioManager::PlaySound(SoundID _id, bool /*canPlayWithExternalPanel*/) {
    if (!IsInitialized()) {
        engine::Log::Warning("AudioManager is not initialized");
        return;
    }
    Instance()->CustomPlaySound(_id);
}

void AudioManager::PlaySoundInTune(SoundID _id, float pitch) {
    if (!IsInitialized()) {
        engine::Log::Warning("AudioManager is not initialized");
        return;
    }
    AudioManager* m = Instance();
    // With the music at pitch 1.2, a sound asked for at 1.5 plays at 1.8. Without a music source
    // the factor is 1.
    const float inTune = pitch * (m->musicAudioSource ? m->musicAudioSource->pitch : 1.f);
    if (m->StartSound(_id, inTune)) EmitSound(_id, inTune);
}

void AudioManager::PlaySoundFadeIn(SoundID _id, bool /*_loop*/, bool /*_fadeIn*/,
                                   float /*_fadeInTime*/) {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("AudioManager is null");
        return;
    }
    if (!soundEnabled) return;
    // Needs an idle source in the pool and no entry for this id; otherwise the request is dropped
    // without a log line.
    if (!m->ThereAreSpecificAudioSources() || m->specificAudioSources.contains(_id)) return;
    engine::AudioSource* source = m->FindSpecificAudioSource();
    auto data = std::make_unique<SoundsData>(m, source, _id);
    SoundsData* raw = data.get();
    // The entry goes into the map before the fade starts, because the routine finds it there by id
    // to clear isFadeIn. `raw` stays valid after the move, as the map now owns the same object.
    m->specificAudioSources[_id] = std::move(data);
    raw->FadeIn();
}

void AudioManager::FadeOutSound(SoundID _id, float /*_timeToFadeOut*/) {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("AudioManager is null");
        return;
    }
    // An id with no entry is ignored. The sound switch is not consulted, so a sound can still be
    // faded out after sounds were turned off.
    auto it = m->specificAudioSources.find(_id);
    if (it != m->specificAudioSources.end()) it->second->FadeOut();
}

void AudioManager::StopSounds() {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("Error: AudioManager instance is null");
        return;
    }
    if (!m->initialized) {
        engine::Log::Error("AudioManager is not initialized");
        return;
    }
    if (!soundEnabled) return;
    if (!m->soundAudioSource) {
        engine::Log::Error("SoundAudioSource is null");
        return;
    }
    m->CustomFadeOut();
}

void AudioManager::PlayMusic(MusicID _id, bool restart, double leadSeconds) {
    if (!IsInitialized()) {
        engine::Log::Warning("AudioManager is not initialized");
        return;
    }
    Instance()->CustomPlayMusic(_id, restart, leadSeconds);
}

double AudioManager::OutputLatencySeconds() {
    if (!engine::Runtime::HasCurrent()) return 0;
    return engine::AudioSystem::Of(engine::Runtime::Current()).OutputLatencySeconds();
}

void AudioManager::StopMusic() {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("Error: Audiomanager instance is null");
        return;
    }
    // Returns at once: the source keeps playing until the fade-out routine has finished and stops
    // it.
    m->StartRoutine(m->FadeOutMusic());
}

void AudioManager::WindDownMusic() {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("Error: Audiomanager instance is null");
        return;
    }
    // A paused or finished song is left as it is.
    if (!m->musicAudioSource || !m->musicAudioSource->isPlaying()) return;
    // MayWriteVolume arbitrates volume but not pitch, so an earlier wind-down must be stopped or
    // both would write the pitch.
    m->StopRoutine(m->windDown_);
    m->windDown_ = m->StartRoutine(m->MusicWindDown(m->nextFade_++));
}

engine::Routine AudioManager::MusicWindDown(uint64_t fade) {
    // The source is used without a check here; WindDownMusic has made sure that it exists.
    engine::Ref<engine::AudioSource> source = musicAudioSource;
    const float startPitch = source->pitch, startVolume = source->volume;
    if (song_) EmitMusic("wind_down", *song_, startPitch);
    // The lambda may capture by reference because the captured locals live in this routine's
    // frame, which stays suspended until the tween is over.
    co_await Floatwell::Utils::ShortTween::Play(kWindDownSeconds, [&](float v) {
        if (!source) return;
        // Quick to sag at first, then groaning down to a crawl.
        const float sag = v * (2.f - v);
        // Halfway, v = 0.5 gives sag = 0.5 × 1.5 = 0.75, so the pitch is already down to 1 - 0.65
        // × 0.75 = 0.5125 of its start.
        source->pitch = startPitch * Lerp(1.f, kWindDownPitch, sag);
        // The pitch is written regardless, but the volume gives way to a fade with a higher number
        // that has written in this frame.
        if (MayWriteVolume(musicFades_, fade))
            source->volume = startVolume * Lerp(1.f, kWindDownVolume, sag);
    });
}

void AudioManager::PauseMusic() {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("Error: Audiomanager instance is null");
        return;
    }
    if (!m->musicAudioSource) return;
    // Read before Pause changes the state, so pausing an already silent source logs nothing.
    const bool wasPlaying = m->musicAudioSource->isPlaying();
    m->musicAudioSource->Pause();
    if (wasPlaying && m->song_) EmitMusic("pause", *m->song_, m->musicAudioSource->pitch);
}

void AudioManager::ResumeMusic() {
    AudioManager* m = Instance();
    if (!m) {
        engine::Log::Error("Error: Audiomanager instance is null");
        return;
    }
    if (!m->musicAudioSource) return;
    // Likewise read before UnPause, so a song that was not paused logs no "resume".
    const bool wasPaused = m->musicAudioSource->isPaused();
    m->musicAudioSource->UnPause();
    if (wasPaused && m->song_) EmitMusic("resume", *m->song_, m->musicAudioSource->pitch);
}

// --- set-up ----------------------------------------------------------------------------------

void AudioManager::Init() {
    // When Register refuses, no sources are made and `initialized` is not set.
    if (!Register()) return;
    // The whole hierarchy is kept from its root, since this object may sit below a parent.
    engine::DontDestroyOnLoad(RootOf(&gameObject()));

    auto makeSource = [this](const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name, &gameObject());
        return child->AddComponent<engine::AudioSource>();
    };
    musicAudioSource = makeSource("Music");
    musicAudioSource->loop = false;
    soundAudioSource = makeSource("Sounds");
    soundAudioSource->volume = maxVolume;
    otherAudioSource = makeSource("Other");
    otherAudioSource->loop = false;
    otherAudioSource->volume = maxVolume;
    clickTrackSource = makeSource("ClickTrack");
    clickTrackSource->loop = true;
    clickTrackSource->volume = maxVolume;

    specificAudioSources.clear();
    specificSounds.clear();
    // The size of this pool limits how many sounds can fade on their own source at once; with all
    // of them playing, PlaySoundFadeIn drops the request.
    for (int i = 0; i < maxSpecificSounds; ++i)
        specificSounds.emplace_back(gameObject().AddComponent<engine::AudioSource>());

    LoadMusic();
    LoadSounds();
    // Set last, so play requests are refused until sources and sounds are in place. It is set even
    // if LoadSounds found no asset; lookups then give null and those sounds stay silent.
    initialized = true;
}

// No song is loaded at set-up: the map stays empty until LoadSong fills it.
void AudioManager::LoadMusic() {
    music.clear();
}

void AudioManager::CleanSounds() {
    sounds.clear();
}

// Rebuilds the map from nothing. Bad entries are logged and skipped one by one, so one of them
// does not cost the rest of the list.
void AudioManager::LoadSounds() {
    CleanSounds();
    if (!soundsAsset) {
        engine::Log::Error("Error: SoundAndMusic Scriptable is null");
        return;
    }
    if (!soundsAsset->sounds) {
        engine::Log::Error("Error: sounds in soundAndMuisc Scriptable is null");
        return;
    }
    const auto& list = *soundsAsset->sounds;
    if (list.empty()) {
        engine::Log::Warning("Warning: sounds in soundAndMuisc Scriptable is empty");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            engine::Log::Error(fmt::format("Error: Sound[{0}] is null", i));
            continue;
        }
        const SoundInfo& info = *list[i];
        // The first usable entry for an id wins. An entry without a clip is never stored, so if
        // the first UI_CLICK has no clip and a second one does, the second is taken.
        if (sounds.contains(info.id)) {
            engine::Log::Warning(
                fmt::format("Warning: {0} already in sounds Dictionary", EnumName(info.id)));
            continue;
        }
        if (!info.clip) {
            engine::Log::Error(
                fmt::format("Error: clip sound in SoundAndMusic.sounds[{0}] is null", i));
            continue;
        }
        sounds[info.id] = info.clip;
    }
}

void AudioManager::LoadSong(int _levelIndex) {
    // Cleared before the index is checked, so a bad index leaves no song held rather than the
    // previous one.
    music.clear();
    if (!musicAsset || _levelIndex < 0 ||
        _levelIndex >= static_cast<int>(musicAsset->music.size())) {
        engine::Log::Error(fmt::format("Error: level {0} is not in the song list", _levelIndex));
        return;
    }
    const MusicInfo& info = musicAsset->music[static_cast<size_t>(_levelIndex)];
    // A non-empty songFile is used as the path as it stands and loaded with LoadAudioFile;
    // otherwise fileName is looked up among the resources.
    const std::string path = info.songFile.empty() ? "Audio/Songs/" + info.fileName : info.songFile;
    engine::AudioClipPtr clip = info.songFile.empty() ? engine::Resources::LoadAudioClip(path)
                                                      : engine::Resources::LoadAudioFile(path);
    // Stored even when loading failed: CurrentSongKey can still read the id, while users of the
    // clip have to check for null.
    music[info.id] = clip;
    if (!clip) engine::Log::Error("Music cant be found at path: " + path);
}

// --- sounds ----------------------------------------------------------------------------------

engine::AudioClipPtr AudioManager::GetAudioBySoundId(SoundID _id) const {
    // A miss gives null, which callers treat as "no such sound"; `find` keeps the lookup from
    // adding an empty entry.
    auto it = sounds.find(_id);
    return it == sounds.end() ? nullptr : it->second;
}

engine::AudioClipPtr AudioManager::GetAudioByMusicId(MusicID _id) const {
    auto it = music.find(_id);
    return it == music.end() ? nullptr : it->second;
}

void AudioManager::CustomPlaySound(SoundID _id) {
    if (StartSound(_id, 1.f)) EmitSound(_id);
}

// Returns false for a switched-off, unknown or sourceless sound, and the callers then log no
// event.
bool AudioManager::StartSound(SoundID _id, float pitch) {
    if (!soundEnabled) return false;
    engine::AudioClipPtr clip = GetAudioBySoundId(_id);
    if (!clip) return false;
    // These two go to the "Other" source, so StopSounds, which fades and stops the "Sounds"
    // source, does not cut them off.
    const bool other = _id == SoundID::UI_LEVEL_UP || _id == SoundID::UI_TRANSITION;
    engine::AudioSource* source = other ? otherAudioSource.Get() : soundAudioSource.Get();
    if (!source) return false;
    source->PlayOneShot(clip, 1.f, pitch);
    return source->isPlaying();
}

MusicalKey AudioManager::CurrentSongKey() const {
    // A player's own song comes with no key we know of: its coins climb the clip's own C major.
    if (music.empty() || !IsCatalogueSong(music.begin()->first)) return MusicalKey{};
    // The enum value is the array index, so this relies on the IsCatalogueSong check above to turn
    // other ids away.
    return songKeys[static_cast<size_t>(music.begin()->first)];
}

AudioManager::SongClock AudioManager::RunSongClock(float runClock) const {
    // Starts from the fallbacks: the caller's clock and the length of the song last started. With
    // runClock at 12.0 and a source at 11.8, `played` becomes 11.8; a paused source counts too, as
    // its position still holds.
    SongClock clock{runClock, CurrentSongLength};
    // Only the run's song is ever held, and it is held whether the music is on or not.
    if (!music.empty() && music.begin()->second) clock.length = music.begin()->second->length();
    const engine::AudioSource* source = musicAudioSource.Get();
    if (source && source->clip && (source->isPlaying() || source->isPaused()))
        clock.played = source->time();
    return clock;
}

bool AudioManager::IsPlaying() const {
    return soundAudioSource && soundAudioSource->isPlaying();
}

bool AudioManager::IsPlayingSound(SoundID soundID) const {
    if (!soundAudioSource) {
        engine::Log::Error("Error: soundAudioSource is null");
        return false;
    }
    engine::AudioClipPtr clip = GetAudioBySoundId(soundID);
    return clip && soundAudioSource->clip == clip && soundAudioSource->isPlaying();
}

bool AudioManager::IsPlayingMusic(MusicID musicID) const {
    if (!soundAudioSource) {
        engine::Log::Error("Error: soundAudioSource is null");
        return false;
    }
    engine::AudioClipPtr clip = GetAudioByMusicId(musicID);
    return clip && musicAudioSource && musicAudioSource->clip == clip &&
           musicAudioSource->isPlaying();
}

bool AudioManager::ThereAreSpecificAudioSources() const {
    return FindSpecificAudioSource() != nullptr;
}

// Gives the first pooled source that is not playing, or null when all are busy. Nothing is
// reserved, so the caller must start it before asking again.
engine::AudioSource* AudioManager::FindSpecificAudioSource() const {
    for (const auto& source : specificSounds)
        if (source && !source->isPlaying()) return source.Get();
    return nullptr;
}

// Drops the bookkeeping without stopping the source; SpecificSoundFade stops it before calling
// this.
void AudioManager::StopSpecificAudioSource(SoundID _id) {
    specificAudioSources.erase(_id);
}

void AudioManager::CustomFadeOut() {
    if (!soundAudioSource) return;
    isFadingOut = true;
    StartRoutine(SoundSourceFadeOut(nextFade_++));
}

engine::Routine AudioManager::SoundSourceFadeOut(uint64_t fade) {
    engine::Ref<engine::AudioSource> source = soundAudioSource;
    const float start = source->volume;
    co_await Floatwell::Utils::ShortTween::Play(kStopSoundsSeconds, start, 0.f, [&](float v) {
        if (source && MayWriteVolume(soundFades_, fade)) source->volume = v;
    });
    if (source) {
        source->Stop();
        // The source is shared by later sounds, which would be silent if its volume stayed at 0.
        source->volume = maxVolume;
    }
    isFadingOut = false;
}

// --- music -----------------------------------------------------------------------------------

bool AudioManager::MayWriteVolume(FadeOrder& order, uint64_t fade) {
    const uint64_t frame = engine::Time::frameCount();
    if (order.frame != frame || fade >= order.writer) {
        order.frame = frame;
        order.writer = fade;
        return true;
    }
    return false;
}

engine::Routine AudioManager::MusicVolumeSteps(uint64_t fade, float from, float to) {
    // Step i sets lerp(from, to, i / 100) at i × 0.006 s; the fade ends one step after the last.
    const double start = engine::Time::timeAsDouble();
    while (true) {
        const double elapsed = engine::Time::timeAsDouble() - start;
        // After 0.0167 s this is floor(2.78) = step 2, so t = 0.02. The small addend keeps a time
        // that lies on a step from rounding down to the one before.
        const int step = static_cast<int>(std::floor(elapsed / kFadeStepSeconds + 1e-6));
        // Capped at 100, so a long frame that jumps past the end still lands on `to` and not
        // beyond it.
        const float t = static_cast<float>(std::min(step, kFadeSteps)) / kFadeSteps;
        if (musicAudioSource && MayWriteVolume(musicFades_, fade))
            musicAudioSource->volume = Lerp(from, to, t);
        // Checked after the write, so the last pass sets the end volume before the routine
        // finishes.
        if (step > kFadeSteps) co_return;
        co_await engine::NextFrame{};
    }
}

// The music source must exist, since its pitch is read unchecked; callers get here just after
// playing it.
void AudioManager::SongStarted(MusicID id, std::string_view event) {
    song_ = id;
    EmitMusic(event, id, musicAudioSource->pitch);
}

void AudioManager::SongStopped() {
    // Restart, fade-out and Update can all report the same ending; clearing `song_` makes sure it
    // is logged once.
    if (!song_) return;
    const MusicID id = *song_;
    song_.reset();
    EmitMusic("stop", id, musicAudioSource ? musicAudioSource->pitch : 1.f);
}

void AudioManager::CustomPlayMusic(MusicID _id, bool restart, double leadSeconds) {
    if (!musicEnabled || !musicAudioSource) return;
    // Ended before anything else, or it would go on lowering the pitch under the new song.
    StopRoutine(windDown_);
    engine::AudioClipPtr clip = GetAudioByMusicId(_id);
    if (!clip) return;
    // Stopping here makes the isPlaying check below fail, so a restart takes the plain fade-in
    // path, even for the same song. Without it, a playing song is first faded out by MusicChange.
    if (restart) {
        musicAudioSource->Stop();
        SongStopped();
    }
    if (musicAudioSource->isPlaying()) {
        StartRoutine(MusicChange(_id, leadSeconds));
        return;
    }
    musicAudioSource->clip = clip;
    CurrentSongLength = clip->length();
    StartRoutine(MusicFadeIn(_id, leadSeconds));
}

// At pitch 1.5 a lead of 0.2 s becomes 0.3 s of song, and -0.2 s becomes -0.3 s. A negative pitch
// counts as 0 and gives no lead. The pitch must be set before this is called, as the lead is
// worked out once.
void AudioManager::StartSong(double leadSeconds) {
    // The song's own time runs at the source's pitch, so a lead of listening time is that much
    // more of the song.
    songLead_ = leadSeconds * std::max(musicAudioSource->pitch, 0.f);
    musicAudioSource->PlayFrom(songLead_);
}

engine::Routine AudioManager::MusicFadeIn(MusicID id, double leadSeconds) {
    const uint64_t fade = nextFade_++;
    // Silenced before playback starts, so the song's first samples are not heard at the old
    // volume.
    musicAudioSource->volume = 0;
    StartSong(leadSeconds);
    if (musicAudioSource->isPlaying()) SongStarted(id, "play");
    co_await MusicVolumeSteps(fade, 0.f, maxVolume);
}

engine::Routine AudioManager::FadeOutMusic() {
    // Stopped before the volume is read, so the fade continues from where the wind-down left it
    // and the pitch holds still.
    StopRoutine(windDown_);
    const uint64_t fade = nextFade_++;
    const float startVolume = musicAudioSource ? musicAudioSource->volume : 0.f;
    co_await MusicVolumeSteps(fade, startVolume, 0.f);
    // Checked again because the source may have gone during the fade.
    if (!musicAudioSource) co_return;
    musicAudioSource->Stop();
    SongStopped();
}

engine::Routine AudioManager::MusicChange(MusicID id, double leadSeconds) {
    // One number serves both halves, so a fade started during the change outranks the rise as well
    // as the fall.
    const uint64_t fade = nextFade_++;
    co_await MusicVolumeSteps(fade, maxVolume, 0.f);
    if (!musicAudioSource) co_return;
    musicAudioSource->Stop();
    // Looked up after the fade-out, so it is the music map of this moment that counts. If the id
    // is no longer there the clip is null, and the old song is logged as stopped.
    engine::AudioClipPtr clip = GetAudioByMusicId(id);
    musicAudioSource->clip = clip;
    StartSong(leadSeconds);
    // Nothing suspends between Stop and here, so Update cannot see the silent source and log a
    // stop of its own in between.
    if (musicAudioSource->isPlaying())
        SongStarted(id, "change");
    else
        SongStopped();
    co_await MusicVolumeSteps(fade, 0.f, maxVolume);
    if (clip) CurrentSongLength = clip->length();
}

// --- the calibration's click track -----------------------------------------------------------

void AudioManager::PlayClickTrack() {
    if (!clickTrackSource) return;
    clickTrackSource->clip = GetAudioBySoundId(SoundID::CALIBRATION_CLICK);
    if (!clickTrackSource->clip) {
        engine::Log::Error("Error: there is no CALIBRATION_CLICK sound to calibrate with");
        return;
    }
    clickTrackSource->Play();
    if (clickTrackSource->isPlaying()) EmitSound(SoundID::CALIBRATION_CLICK);
}

void AudioManager::StopClickTrack() {
    if (clickTrackSource) clickTrackSource->Stop();
}

double AudioManager::ClickTrackBeatSeconds() const {
    engine::AudioClipPtr click = GetAudioBySoundId(SoundID::CALIBRATION_CLICK);
    // 24000 samples at 48000 Hz give 0.5 s. The cast keeps the division from dropping the
    // fraction.
    return click ? static_cast<double>(click->samples()) / click->frequency() : 0.0;
}

std::optional<double> AudioManager::SecondsSinceHeardClick() const {
    if (!clickTrackSource || !clickTrackSource->clip || !clickTrackSource->isPlaying())
        return std::nullopt;
    const engine::AudioClip& click = *clickTrackSource->clip;
    const double beat = static_cast<double>(click.samples()) / click.frequency();
    // A clip of no length has no beat, and fmod by zero would give NaN.
    if (beat <= 0) return std::nullopt;
    const double left = static_cast<double>(clickTrackSource->timeSamples()) / click.frequency();
    // With a beat of 0.5 s, a position of 0.05 s and a latency of 0.12 s, this is -0.07: the click
    // of this loop has not reached the speaker yet. fmod keeps the sign, so adding a beat gives
    // 0.43 s since the previous click.
    const double heard = std::fmod(left - OutputLatencySeconds(), beat);
    return heard < 0 ? heard + beat : heard;
}

// The callback captures nothing: StopSounds finds the current instance when a load starts. Without
// a scene manager nothing is subscribed.
void AudioManager::Start() {
    if (auto* scenes = Floatwell::Core::ScenesTransitionsManager::Instance())
        scenes->onStartLoadingScene.push_back([] { StopSounds(); });
}

// A paused song is not treated as over, so `song_` survives for ResumeMusic to log.
void AudioManager::Update() {
    // A song that ran to its end stops without anyone asking; the event log still hears of it.
    if (song_ && musicAudioSource && !musicAudioSource->isPlaying() &&
        !musicAudioSource->isPaused())
        SongStopped();
}

// --- animation events ------------------------------------------------------------------------

void SoundPlayerForAnimationEvents::PlaySound(SoundID soundID) {
    AudioManager::PlaySound(soundID, true);
}

void SoundPlayerForAnimationEvents::OnAnimationEvent(const std::string& function,
                                                     const std::string& argument) {
    // Events for other functions are ignored without a warning.
    if (function != "PlaySound") return;
    // The argument is the sound's name as text; one that does not parse plays nothing and is
    // logged.
    if (auto id = ParseSoundID(argument)) {
        PlaySound(*id);
    } else {
        engine::Log::Warning("Warning: the animation event PlaySound names no sound: " + argument);
    }
}
