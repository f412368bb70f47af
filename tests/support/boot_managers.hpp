#pragma once
// The managers a real boot makes, built by hand under one "Managers" object kept across scene
// loads, for the suites that drive screens and states on them. Each manager is its own call, in
// boot order, so a fixture makes only those its screen needs and seeds them first.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/world/scene_run.hpp"
#include "game/world/transition_overlay.hpp"

namespace test_support {

class BootManagers {
public:
    // Made on first use, so a fixture holding this beside its runtime sets the runtime up first.
    // As at a real boot, the run reaches the game scene's objects.
    engine::GameObject* root() {
        if (!root_) {
            world::UseSceneRun(engine::Runtime::Current());
            root_ = engine::GameObject::Create("Managers");
            engine::DontDestroyOnLoad(root_);
        }
        return root_;
    }

    template <class T>
    T* Add(const char* name) {
        return engine::GameObject::Create(name, root())->AddComponent<T>();
    }

    // Silent: no sounds; the song list is `songs` (none when null).
    AudioManager* Audio(std::shared_ptr<ScriptableMusic> songs = nullptr) {
        auto* audio = Add<AudioManager>("AudioManager");
        audio->soundsAsset = std::make_shared<ScriptableSounds>();
        audio->musicAsset = songs ? std::move(songs) : std::make_shared<ScriptableMusic>();
        audio->Init();
        return audio;
    }
    void Analytics() { Add<AnalyticsManager>("AnalyticsManager")->Init(); }
    // The save's levels are the audio manager's songs, in their order.
    SaveDataManager* Save(const ScriptableMusic* songs = nullptr) {
        auto* save = Add<SaveDataManager>("SaveDataManager");
        if (songs)
            for (const MusicInfo& m : songs->music)
                save->normalMusicScriptable.push_back({m.id, m.difficulty});
        save->Init();
        return save;
    }
    // Every named scene loads alone; `additive` ones load over the current one.
    Floatwell::Core::ScenesTransitionsManager* Scenes(
        std::initializer_list<const char*> single,
        std::initializer_list<const char*> additive = {}) {
        auto* go = engine::GameObject::Create("ScenesTransitionsManager", root());
        world::MakeTransitionOverlay(go);
        auto* scenes = go->AddComponent<Floatwell::Core::ScenesTransitionsManager>();
        for (const char* name : single)
            scenes->scenesLoadingConfig.push_back({name, engine::LoadSceneMode::Single, false});
        for (const char* name : additive)
            scenes->scenesLoadingConfig.push_back({name, engine::LoadSceneMode::Additive, false});
        scenes->Init();
        return scenes;
    }
    Floatwell::Core::ScoreManager* Score(std::vector<Floatwell::Core::CoinsData> coinsData) {
        auto* score = Add<Floatwell::Core::ScoreManager>("ScoreManager");
        score->coinsData = std::move(coinsData);
        score->Init();
        score->AfterManagersInit();
        return score;
    }
    // One block level of each difficulty, the easy one current.
    BlockLevelsManager* Levels() {
        auto* levels = Add<BlockLevelsManager>("BlockLevelsManager");
        levels->Init();
        for (BlockDifficulty d :
             {BlockDifficulty::EASY, BlockDifficulty::MEDIUM, BlockDifficulty::HARD}) {
            auto level = std::make_shared<BlockLevel>();
            level->blockDifficulty = d;
            levels->blockLevels.push_back(level);
        }
        levels->currentLevelIndex = 0;
        return levels;
    }
    // The shipped power-up: smashing obstacles for 10 s, 2 in stock, 50 coins each.
    Floatwell::Core::StateManager* States() {
        auto* states = Add<Floatwell::Core::StateManager>("StateManager");
        states->powerUpsData = {
            {Floatwell::Core::PowerUpType::DESTROY_OBJECTS, 10, "power_up", 2, 50}};
        states->Init();
        states->AfterManagersInit();
        return states;
    }
    // A fresh scripted ad service: nothing fills until the test says so.
    AdsManager* Ads(LocalAdService*& service) {
        SetAdService(nullptr);
        auto* ads = Add<AdsManager>("AdsManager");
        service = LocalAdService::Current();
        return ads;
    }

private:
    engine::GameObject* root_ = nullptr;
};

}  // namespace test_support
