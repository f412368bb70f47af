/*
 * Sets up what an audio manager test needs: song files in a temporary folder, sound and music
 * assets, log and event captures, and a runtime with null audio output. The manager itself doesn't
 * exist until a test calls Boot, which lets a test prepare other objects first or do without one.
 * Time passes only as a test steps frames through Run or the runtime, so fades and song ends can
 * be checked at chosen moments.
 */
#pragma once
// A booted audio manager over the null output, with two songs on disk (level 0: a 3 s song,
// level 1: a 2 s song, level 2: a song whose file is missing) and a few sounds made in memory.

#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/resources.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "test_clips.hpp"

class AudioManagerFixture : public ::testing::Test {
protected:
    AudioManagerFixture() {
        engine::Log::SetConsoleEnabled(false);
        // Both switches are static and outlive a test, so one that turned them off would silence
        // the next.
        AudioManager::soundEnabled = true;
        AudioManager::musicEnabled = true;
        engine::Resources::SetResourcesDir(dir.path());
        audiotest::WriteWav(dir.File("Audio/Songs/song_a.wav"), audiotest::Sine(3.0, 330), 1,
                            44100);
        audiotest::WriteWav(dir.File("Audio/Songs/song_b.wav"), audiotest::Sine(2.0, 550), 1,
                            44100);
        // The position in this list is the level number that LoadSong takes.
        music->music = {
            {MusicID::SUNNY_SPLASH, BlockDifficulty::EASY, "Sunny Splash", "song_a", false, 0, {}},
            {MusicID::TIDE_POOL_TANGO,
             BlockDifficulty::EASY,
             "Tide Pool Tango",
             "song_b",
             false,
             100,
             {}},
            {MusicID::LAZY_RIVER,
             BlockDifficulty::EASY,
             "Lazy River",
             "missing_song",
             true,
             150,
             {}},
        };
        std::vector<std::optional<SoundInfo>> list;
        // Each clip lasts 1 s and bears its id's name. Ids left out here, such as UI_ZOOM_IN, have
        // no clip.
        for (SoundID id :
             {SoundID::UI_CLICK, SoundID::UI_BACK, SoundID::UI_TRANSITION, SoundID::UI_LEVEL_UP,
              SoundID::PUF, SoundID::CHEERING, SoundID::UI_COUNTDOWN, SoundID::POOL_SPLASH})
            list.push_back(SoundInfo{id, audiotest::SineClip(std::string(EnumName(id)), 1.0)});
        sounds->sounds = std::move(list);
    }
    ~AudioManagerFixture() override {
        // Runs before the members are destroyed, so the runtime and the assets still exist. The
        // pointer is null when a test never booted.
        if (manager) manager->Clear();
        engine::Resources::SetResourcesDir(previousResources);
    }

    AudioManager* Boot() {
        auto* object = engine::GameObject::Create("AudioManager");
        manager = object->AddComponent<AudioManager>();
        // Both assets must be set before Init, which fills the sound table from them.
        manager->soundsAsset = sounds;
        manager->musicAsset = music;
        manager->Init();
        return manager;
    }

    void Run(double seconds, float dt = 1 / 60.f) {
        // Rounds because 1/60 as a float is slightly too large: 0.3 s comes to just under 18
        // frames, and truncation would run 17.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) rt.Frame(dt);
    }

    float MusicVolume() const { return manager->musicAudioSource->volume; }
    std::string MusicClip() const {
        const auto& clip = manager->musicAudioSource->clip;
        return clip ? clip->name() : "";
    }

    audiotest::TempDir dir;
    // Member initialisers run before the constructor's body, so this holds the folder from before
    // the body changes it.
    std::string previousResources = engine::Resources::ResourcesDir();
    engine::LogCapture log;
    engine::events::Capture events;
    // Declared after the captures and before the audio system that is installed into it, so it is
    // built in between and the captures outlive it.
    engine::Runtime rt;
    engine::AudioSystem& audio = engine::InstallAudio(rt, engine::AudioOutputKind::Null);
    std::shared_ptr<ScriptableSounds> sounds = std::make_shared<ScriptableSounds>();
    std::shared_ptr<ScriptableMusic> music = std::make_shared<ScriptableMusic>();
    AudioManager* manager = nullptr;
};
