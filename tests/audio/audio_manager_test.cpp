/*
 * Exercises the audio manager's music, one-shot sounds and fades as the game would drive them. A
 * typical test boots the manager, loads a level's song, calls the static entry points, steps
 * frames and then reads the audio sources, the log and the recorded events. A song must be loaded
 * with LoadSong before PlayMusic can play it. The timing checks rest on fades of 0.6 s for music
 * and 0.5 s for StopSounds, sampled half-way and just past their end.
 */
#include <gtest/gtest.h>

#include "audio_manager_fixture.hpp"
#include "engine/audio/null_output.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

using engine::LogLevel;

namespace {

// Joins each music event and its song into one string, such as "play SUNNY_SPLASH", so a test can
// compare the whole sequence, order included.
std::vector<std::string> MusicEvents(const engine::events::Capture& events) {
    std::vector<std::string> out;
    for (const auto& e : events.OfKind(engine::events::EventKind::MUSIC))
        out.push_back(e["event"].get<std::string>() + " " + e["id"].get<std::string>());
    return out;
}

class AudioManagerTest : public AudioManagerFixture {
protected:
    // The pitch of every voice playing now.
    std::vector<float> PlayingPitches() {
        // The cast holds because the fixture installs the null output; with another kind it would
        // be undefined behaviour.
        auto& out = static_cast<engine::NullAudioOutput&>(audio.output());
        std::vector<float> pitches;
        for (int v = 0; v < out.VoiceCount(); ++v)
            if (out.State(v) == engine::VoiceState::Playing)
                pitches.push_back(out.Settings(v).pitch);
        return pitches;
    }
};

TEST_F(AudioManagerTest, InitMakesTheSourcesAndTheSoundTable) {
    Boot();
    EXPECT_TRUE(manager->initialized);
    EXPECT_TRUE(AudioManager::IsInitialized());
    EXPECT_EQ(AudioManager::GetInstance(), manager);
    ASSERT_TRUE(manager->musicAudioSource && manager->soundAudioSource &&
                manager->otherAudioSource);
    EXPECT_EQ(manager->musicAudioSource->gameObject().name(), "Music");
    EXPECT_EQ(manager->soundAudioSource->gameObject().name(), "Sounds");
    EXPECT_EQ(manager->otherAudioSource->gameObject().name(), "Other");
    // These five are the pool for sounds that fade in on a source of their own; the limit shows
    // again when a sixth is asked for.
    EXPECT_EQ(manager->specificSounds.size(), 5u);
    EXPECT_EQ(manager->sounds.size(), 8u);
    // Booting loads the sounds but no song; that waits for LoadSong.
    EXPECT_TRUE(manager->music.empty());
}

TEST_F(AudioManagerTest, ASecondManagerStaysUnregisteredAndMakesNothing) {
    Boot();
    auto* second = engine::GameObject::Create("Other manager")->AddComponent<AudioManager>();
    second->soundsAsset = sounds;
    second->Init();
    EXPECT_FALSE(second->initialized);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is already a singleton for AudioManager!"));
    // The refused manager returns from Init without sources, and the first stays the registered
    // one.
    EXPECT_FALSE(second->musicAudioSource);
    EXPECT_EQ(AudioManager::Instance(), manager);
}

TEST_F(AudioManagerTest, SwitchedOffNothingPlays) {
    Boot();
    // The song is loaded first, so the silence below comes from the switches and not from a
    // missing clip.
    manager->LoadSong(0);
    AudioManager::soundEnabled = false;
    AudioManager::musicEnabled = false;
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    AudioManager::PlaySoundFadeIn(SoundID::PUF, false, true, 0.1f);
    AudioManager::StopSounds();
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    EXPECT_FALSE(manager->soundAudioSource->isPlaying());
    EXPECT_TRUE(manager->specificAudioSources.empty());
    // With sound switched off, StopSounds doesn't start a fade either.
    EXPECT_FALSE(manager->isFadingOut);
    EXPECT_FALSE(manager->musicAudioSource->isPlaying());
    EXPECT_TRUE(events.OfKind(engine::events::EventKind::SOUND).empty());
    EXPECT_TRUE(events.OfKind(engine::events::EventKind::MUSIC).empty());
}

TEST_F(AudioManagerTest, SoundsPlayOnceOnTheirSourceAndAreLogged) {
    Boot();
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    AudioManager::PlaySound(SoundID::UI_BACK, true);
    EXPECT_TRUE(manager->soundAudioSource->isPlaying());
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_FALSE(manager->otherAudioSource->isPlaying());
    // The transition sound goes to the "Other" source, unlike the click and back sounds, so the
    // two can be told apart.
    AudioManager::PlaySound(SoundID::UI_TRANSITION, false);
    EXPECT_TRUE(manager->otherAudioSource->isPlaying());
    AudioManager::PlaySound(SoundID::UI_ZOOM_IN, false);  // no clip for it: nothing
    std::vector<std::string> ids;
    for (const auto& e : events.OfKind(engine::events::EventKind::SOUND)) ids.push_back(e["id"]);
    // UI_ZOOM_IN is absent: a sound without a clip leaves no event.
    EXPECT_EQ(ids, (std::vector<std::string>{"UI_CLICK", "UI_BACK", "UI_TRANSITION"}));
    // The clips last 1 s, so every source has run out by now.
    Run(1.1);
    EXPECT_FALSE(manager->IsPlaying());
}

TEST_F(AudioManagerTest, StopSoundsFadesTheSoundSourceOverHalfASecond) {
    Boot();
    AudioManager::PlaySound(SoundID::CHEERING, false);
    AudioManager::StopSounds();
    EXPECT_TRUE(manager->isFadingOut);
    // Fifteen frames, half of the 0.5 s fade, so the volume is near 0.5 and the sound still runs.
    Run(0.25);
    EXPECT_NEAR(manager->soundAudioSource->volume, 0.5f, 0.04f);
    EXPECT_TRUE(manager->soundAudioSource->isPlaying());
    // Sixteen more frames make 31, one past the 30 that the fade takes.
    Run(0.27);
    EXPECT_FALSE(manager->isFadingOut);
    EXPECT_FALSE(manager->soundAudioSource->isPlaying());
    // The volume is put back once the source has stopped; otherwise the next sound on it would be
    // silent.
    EXPECT_FLOAT_EQ(manager->soundAudioSource->volume, 1.f);
}

TEST_F(AudioManagerTest, ACrossFadeLetsTheOldSongFadeOutBeforeTheNewOneFadesIn) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(1.0);
    ASSERT_FLOAT_EQ(MusicVolume(), 1.f);
    manager->LoadSong(1);  // the next scene's song; the old one goes on playing meanwhile
    // With false as the second argument a playing song is faded out first, and the clip is swapped
    // only afterwards.
    AudioManager::PlayMusic(MusicID::TIDE_POOL_TANGO, false);
    Run(0.3);
    EXPECT_EQ(MusicClip(), "song_a");
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.03f);
    Run(0.35);  // past 0.606 s: the new song has started from silence
    EXPECT_EQ(MusicClip(), "song_b");
    // At 0.65 s the new song is about 0.044 s into its 0.6 s fade-in, a volume near 0.07.
    EXPECT_LT(MusicVolume(), 0.1f);
    // Brings the total to 1.25 s, about 0.64 s after the swap and so past the end of the fade-in.
    Run(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.f);
    // A cross-fade is recorded as a single "change", with no separate stop and play.
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "change TIDE_POOL_TANGO"}));
}

TEST_F(AudioManagerTest, AChangeDuringAFadeInStartsFromFullVolume) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(0.2);
    // 0.2 s of a 0.6 s fade-in gives a third of full volume.
    ASSERT_NEAR(MusicVolume(), 0.33f, 0.05f) << "still fading in";
    manager->LoadSong(1);
    AudioManager::PlayMusic(MusicID::TIDE_POOL_TANGO, false);
    // The change's fade-out runs from full volume, not from where the fade-in had got to, and
    // the fade-in no longer writes the volume.
    EXPECT_FLOAT_EQ(MusicVolume(), 1.f);
    Run(0.1);
    // 0.1 s into the fade-out leaves about 0.83. If the old fade-in still wrote the volume, it
    // would be pulling the value elsewhere.
    EXPECT_NEAR(MusicVolume(), 1.f - 0.1f / 0.6f, 0.04f);
    Run(0.2);
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.04f);
    EXPECT_EQ(MusicClip(), "song_a");
    Run(0.35);
    EXPECT_EQ(MusicClip(), "song_b");
    Run(0.7);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.f);
}

TEST_F(AudioManagerTest, ARestartStopsTheOldSongAtOnceAndFadesTheNewOneIn) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(1.0);
    manager->LoadSong(1);
    // With true the old song isn't faded: the clip changes within the call, the volume starts at
    // 0, and the events show a stop followed by a play.
    AudioManager::PlayMusic(MusicID::TIDE_POOL_TANGO, true);
    EXPECT_EQ(MusicClip(), "song_b");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.f);
    Run(0.3);
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.03f);
    // Nineteen frames after the first eighteen make about 0.617 s, just past the 0.6 s fade.
    Run(0.32);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.f);
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "stop SUNNY_SPLASH",
                                        "play TIDE_POOL_TANGO"}));
}

TEST_F(AudioManagerTest, StopMusicFadesFromTheCurrentVolumeThenStops) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(0.3);  // half-way up
    // Read back instead of assumed, since the fade-out has to scale from this very value: from
    // about 0.5 it should be near 0.25 half-way through.
    const float start = MusicVolume();
    AudioManager::StopMusic();
    Run(0.3);
    // The fade started later wins over the fade-in that is still running.
    EXPECT_NEAR(MusicVolume(), start * 0.5f, 0.03f);
    Run(0.32);
    EXPECT_FALSE(manager->musicAudioSource->isPlaying());
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "stop SUNNY_SPLASH"}));
}

TEST_F(AudioManagerTest, CurrentSongLengthFollowsPlayAndChange) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, false);
    // With nothing playing before, the length is set at once, even though the second argument is
    // false.
    EXPECT_FLOAT_EQ(manager->CurrentSongLength, 3.f);
    Run(1.0);
    manager->LoadSong(1);
    AudioManager::PlayMusic(MusicID::TIDE_POOL_TANGO, false);
    Run(0.8);  // the new song plays, its fade-in is not over
    EXPECT_EQ(MusicClip(), "song_b");
    // The length lags behind the clip: at 0.8 s song_b already plays, yet the old 3 s stands until
    // the fade-in ends at about 1.2 s. Code that reads the length during a change gets the old
    // song's.
    EXPECT_FLOAT_EQ(manager->CurrentSongLength, 3.f);
    Run(0.5);
    EXPECT_FLOAT_EQ(manager->CurrentSongLength, 2.f);
}

TEST_F(AudioManagerTest, PitchReachesTheMusicSourceAndShortensTheSong) {
    Boot();
    manager->LoadSong(0);
    // The caller sets the pitch on the source before PlayMusic, which leaves it alone and records
    // it in the play event.
    manager->musicAudioSource->pitch = 1.326f;
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(PlayingPitches(), (std::vector<float>{1.326f}));
    ASSERT_EQ(events.OfKind(engine::events::EventKind::MUSIC).size(), 1u);
    EXPECT_FLOAT_EQ(events.OfKind(engine::events::EventKind::MUSIC)[0]["pitch"].get<float>(),
                    1.326f);
    // Starts at 1 because one frame has already run.
    int frames = 1;
    // The bound makes a song that never ends fail the check below instead of hanging the test.
    while (manager->musicAudioSource->isPlaying() && frames < 1000) {
        rt.Frame(1 / 60.f);
        ++frames;
    }
    // At pitch 1.326 the 3 s song lasts about 2.26 s, or 136 frames; one frame of slack covers the
    // rounding to whole frames.
    EXPECT_NEAR(frames / 60.0, 3.0 / 1.326, 1 / 60.0);
    rt.Frame(1 / 60.f);
    // A song that runs out by itself is recorded as a stop too, though StopMusic was never called.
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "stop SUNNY_SPLASH"}));
}

TEST_F(AudioManagerTest, ASoundInTuneFollowsTheMusicsPitchAndIsLoggedWithIt) {
    Boot();
    // No song is loaded or playing; the sound takes the pitch straight from the music source.
    manager->musicAudioSource->pitch = 1.1087f;  // a medium song
    AudioManager::PlaySoundInTune(SoundID::PUF, 1.5f);
    rt.Frame(1 / 60.f);
    const std::vector<float> pitches = PlayingPitches();
    ASSERT_EQ(pitches.size(), 1u);
    // The given pitch is multiplied by the music's, here about 1.663, and the event records the
    // product, not the 1.5 passed in.
    EXPECT_FLOAT_EQ(pitches[0], 1.5f * 1.1087f);
    const auto sounds = events.OfKind(engine::events::EventKind::SOUND);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["id"], "PUF");
    EXPECT_FLOAT_EQ(sounds[0]["pitch"].get<float>(), 1.5f * 1.1087f);
}

TEST_F(AudioManagerTest, AWindDownSagsTheSongsPitchAndANewSongPlaysAtItsOwn) {
    Boot();
    manager->LoadSong(0);
    manager->musicAudioSource->pitch = 1.326f;
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(0.7);  // faded in
    AudioManager::WindDownMusic();
    // Half-way the pitch must lie strictly between its start and its final value, which shows a
    // gradual slide and not a jump.
    Run(AudioManager::kWindDownSeconds / 2);
    const float halfway = manager->musicAudioSource->pitch;
    EXPECT_LT(halfway, 1.326f);
    EXPECT_GT(halfway, 1.326f * AudioManager::kWindDownPitch);
    Run(AudioManager::kWindDownSeconds / 2 + 0.1);
    // The constant is a factor on the song's own pitch, while the wind-down volume checked next is
    // an absolute level.
    EXPECT_FLOAT_EQ(manager->musicAudioSource->pitch, 1.326f * AudioManager::kWindDownPitch);
    EXPECT_NEAR(MusicVolume(), AudioManager::kWindDownVolume, 1e-4f);
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "wind_down SUNNY_SPLASH"}));

    // A new run sets its song's pitch; a wind-down still under way must not drag it down.
    AudioManager::WindDownMusic();
    Run(0.2);
    // Set before PlayMusic, as a new run would do. PlayMusic has to end the running wind-down, or
    // its next step would overwrite this value.
    manager->musicAudioSource->pitch = 1.f;
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(1.0);
    EXPECT_FLOAT_EQ(manager->musicAudioSource->pitch, 1.f);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.f);
}

TEST_F(AudioManagerTest, PauseAndResumeHoldTheSongsPlace) {
    Boot();
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    Run(1.0);
    AudioManager::PauseMusic();
    const float at = manager->musicAudioSource->time();
    // An unpaused song would move on by a second here without reaching its end at 3 s, so an equal
    // time can only mean it was held.
    Run(1.0);
    EXPECT_FLOAT_EQ(manager->musicAudioSource->time(), at);
    EXPECT_TRUE(manager->IsPlayingMusic(MusicID::SUNNY_SPLASH) == false);
    AudioManager::ResumeMusic();
    EXPECT_TRUE(manager->IsPlayingMusic(MusicID::SUNNY_SPLASH));
    EXPECT_EQ(MusicEvents(events),
              (std::vector<std::string>{"play SUNNY_SPLASH", "pause SUNNY_SPLASH",
                                        "resume SUNNY_SPLASH"}));
}

TEST_F(AudioManagerTest, LoadSongHoldsOnlyTheCurrentLevelsSong) {
    Boot();
    manager->LoadSong(0);
    EXPECT_TRUE(manager->GetAudioByMusicId(MusicID::SUNNY_SPLASH));
    manager->LoadSong(1);
    // Loading a level drops the song of the one before, so lookups for it come back empty.
    EXPECT_FALSE(manager->GetAudioByMusicId(MusicID::SUNNY_SPLASH));
    EXPECT_TRUE(manager->GetAudioByMusicId(MusicID::TIDE_POOL_TANGO));
    manager->LoadSong(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Music cant be found at path: Audio/Songs/missing_song"));
    EXPECT_FALSE(manager->GetAudioByMusicId(MusicID::LAZY_RIVER));
    // The fixture's list has levels 0 to 2, so 3 is the first number past its end; it is reported
    // and nothing is loaded.
    manager->LoadSong(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: level 3 is not in the song list"));
    // The song is in the list but its file was never found, so there is no clip and playing does
    // nothing.
    AudioManager::PlayMusic(MusicID::LAZY_RIVER, true);
    EXPECT_FALSE(manager->musicAudioSource->isPlaying());
}

TEST_F(AudioManagerTest, TheSixthSpecificSoundIsIgnored) {
    Boot();
    const SoundID ids[] = {SoundID::UI_CLICK, SoundID::UI_BACK,      SoundID::PUF,
                           SoundID::CHEERING, SoundID::UI_COUNTDOWN, SoundID::POOL_SPLASH};
    // The first five calls use up the pool; the sixth finds no free source, is dropped and writes
    // no FADEIN line.
    for (SoundID id : ids) AudioManager::PlaySoundFadeIn(id, false, true, 0.1f);
    EXPECT_EQ(manager->specificAudioSources.size(), 5u);
    EXPECT_FALSE(manager->specificAudioSources.contains(SoundID::POOL_SPLASH));
    // This asks whether a source is still free, not whether one is in use: it is false with all
    // five taken and true again once PUF gives its source back.
    EXPECT_FALSE(manager->ThereAreSpecificAudioSources());
    EXPECT_EQ(manager->FindSpecificAudioSource(), nullptr);
    EXPECT_EQ(log.Count("FADEIN"), 5);
    // The same sound again while it has its source: nothing.
    AudioManager::FadeOutSound(SoundID::PUF, 0.1f);
    // PUF is still fading out and keeps its source until that ends, so the request is ignored
    // rather than reversing the fade.
    AudioManager::PlaySoundFadeIn(SoundID::PUF, false, true, 0.1f);
    EXPECT_EQ(log.Count("FADEIN"), 5);
    // Twice the length of the 0.1 s fade, after which PUF's source returns to the pool and
    // POOL_SPLASH can have it.
    Run(0.2);
    EXPECT_FALSE(manager->specificAudioSources.contains(SoundID::PUF));
    EXPECT_TRUE(manager->ThereAreSpecificAudioSources());
    AudioManager::PlaySoundFadeIn(SoundID::POOL_SPLASH, false, true, 0.1f);
    EXPECT_TRUE(manager->specificAudioSources.contains(SoundID::POOL_SPLASH));
}

TEST_F(AudioManagerTest, AFadeOutDuringAFadeInGoesOnFromTheCurrentVolume) {
    Boot();
    AudioManager::PlaySoundFadeIn(SoundID::PUF, false, true, 0.1f);
    // Fetched now because PUF's map entry is removed when the fade-out ends, while the checks
    // still read the source afterwards.
    engine::AudioSource* source = manager->specificAudioSources.at(SoundID::PUF)->audioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.f);
    // Three frames are 0.05 s, half of the 0.1 s fade-in.
    Run(3 / 60.0);
    const float reached = source->volume;
    EXPECT_NEAR(reached, 0.5f, 0.02f);
    AudioManager::FadeOutSound(SoundID::PUF, 0.1f);
    float previous = source->volume;
    EXPECT_FLOAT_EQ(previous, reached);
    // Six frames are the full 0.1 s of the fade-out. Checking each one catches a fade-in that
    // still writes the volume in between.
    for (int i = 0; i < 6; ++i) {
        rt.Frame(1 / 60.f);
        EXPECT_LE(source->volume, previous);  // never back up towards full volume
        previous = source->volume;
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(manager->specificAudioSources.contains(SoundID::PUF));
}

TEST_F(AudioManagerTest, SoundListProblemsAreReportedAsTheyLoad) {
    auto clip1 = audiotest::SineClip("puf_1", 0.2);
    auto clip2 = audiotest::SineClip("puf_2", 0.2);
    struct Case {
        const char* name;
        std::shared_ptr<ScriptableSounds> asset;
        LogLevel level;
        std::string line;
    };
    // Wraps entries in an asset. An asset with an empty list differs from one with no list at all,
    // and the two give different messages.
    auto list = [](std::vector<std::optional<SoundInfo>> entries) {
        auto a = std::make_shared<ScriptableSounds>();
        a->sounds = std::move(entries);
        return a;
    };
    const std::vector<Case> cases = {
        {"no asset", nullptr, LogLevel::Error, "Error: SoundAndMusic Scriptable is null"},
        {"no list", std::make_shared<ScriptableSounds>(), LogLevel::Error,
         "Error: sounds in soundAndMuisc Scriptable is null"},
        {"empty list", list({}), LogLevel::Warning,
         "Warning: sounds in soundAndMuisc Scriptable is empty"},
        {"duplicate", list({SoundInfo{SoundID::PUF, clip1}, SoundInfo{SoundID::PUF, clip2}}),
         LogLevel::Warning, "Warning: PUF already in sounds Dictionary"},
        {"missing entry", list({SoundInfo{SoundID::PUF, clip1}, std::nullopt}), LogLevel::Error,
         "Error: Sound[1] is null"},
        {"missing clip",
         list({SoundInfo{SoundID::PUF, clip1}, SoundInfo{SoundID::UI_BACK, nullptr}}),
         LogLevel::Error, "Error: clip sound in SoundAndMusic.sounds[1] is null"},
    };
    // Boots with the fixture's good list; each case then swaps the asset and calls LoadSounds
    // directly.
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        manager->soundsAsset = c.asset;
        manager->LoadSounds();
        EXPECT_TRUE(log.Contains(c.level, c.line));
        // Exactly one line, so a problem must not set off follow-up messages.
        EXPECT_EQ(log.Lines().size(), 1u);
        // The first three cases have no entries to look up. In the others PUF must be clip1, which
        // also shows that the clip loaded at boot was replaced.
        if (c.asset && c.asset->sounds && !c.asset->sounds->empty()) {
            EXPECT_EQ(manager->GetAudioBySoundId(SoundID::PUF), clip1);  // the first clip stays
        }
    }
}

// Boot is never called here, so each entry point must cope with having no instance: it logs one
// line and returns. The level and wording differ between entry points, and the table pins both.
TEST_F(AudioManagerTest, WithoutAManagerEveryEntryPointSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> call;
        LogLevel level;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"PlaySound", [] { AudioManager::PlaySound(SoundID::UI_CLICK, false); }, LogLevel::Warning,
         "AudioManager is not initialized"},
        {"PlayMusic", [] { AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true); },
         LogLevel::Warning, "AudioManager is not initialized"},
        {"PlaySoundFadeIn", [] { AudioManager::PlaySoundFadeIn(SoundID::PUF, false, true, 0.1f); },
         LogLevel::Error, "AudioManager is null"},
        {"FadeOutSound", [] { AudioManager::FadeOutSound(SoundID::PUF, 0.1f); }, LogLevel::Error,
         "AudioManager is null"},
        {"StopSounds", [] { AudioManager::StopSounds(); }, LogLevel::Error,
         "Error: AudioManager instance is null"},
        {"StopMusic", [] { AudioManager::StopMusic(); }, LogLevel::Error,
         "Error: Audiomanager instance is null"},
        {"PauseMusic", [] { AudioManager::PauseMusic(); }, LogLevel::Error,
         "Error: Audiomanager instance is null"},
        {"ResumeMusic", [] { AudioManager::ResumeMusic(); }, LogLevel::Error,
         "Error: Audiomanager instance is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.call();
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_FALSE(AudioManager::IsInitialized());
    EXPECT_EQ(AudioManager::GetInstance(), nullptr);
}

TEST_F(AudioManagerTest, AnimationEventsPlayTheNamedSound) {
    Boot();
    auto* player =
        engine::GameObject::Create("Panel")->AddComponent<SoundPlayerForAnimationEvents>();
    player->OnAnimationEvent("PlaySound", "UI_BACK");
    player->OnAnimationEvent("PlaySound", "NOT_A_SOUND");
    // Two calls but one event: the unknown name plays nothing and only gives a warning.
    ASSERT_EQ(events.OfKind(engine::events::EventKind::SOUND).size(), 1u);
    EXPECT_EQ(events.OfKind(engine::events::EventKind::SOUND)[0]["id"], "UI_BACK");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Warning: the animation event PlaySound names no sound: NOT_A_SOUND"));
}

}  // namespace

namespace {

// Uses the fixture directly, with a scene manager set up before the audio manager boots, which is
// the order in which the audio manager finds it and hooks into its load callbacks.
TEST_F(AudioManagerFixture, TheSceneManagersLoadStartStopsSoundsWhenItIsThereFirst) {
    auto* scenes = engine::GameObject::Create("Scenes")
                       ->AddComponent<Floatwell::Core::ScenesTransitionsManager>();
    scenes->Init();
    Boot();
    rt.Frame(1 / 60.f);
    // One callback means the audio manager has registered, and it allows the call by index below.
    ASSERT_EQ(scenes->onStartLoadingScene.size(), 1u);
    AudioManager::PlaySound(SoundID::CHEERING, false);
    // Invokes the callback by hand in place of a real scene load; the cheering then begins to fade
    // as it does after StopSounds.
    scenes->onStartLoadingScene[0]();
    EXPECT_TRUE(manager->isFadingOut);
    scenes->Clear();
}

}  // namespace
