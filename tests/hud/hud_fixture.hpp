/*
 * Boots a headless game for each test and gives it the means to step and inspect it. Time moves
 * only when a test asks for it, through helpers that run the runtime at a fixed frame length.
 * Widgets are looked up by object name at each call and scene loads are counted from captured
 * events, so neither goes stale when a scene changes. A derived fixture calls this SetUp first and
 * this TearDown last, because its own objects need the managers.
 */
#pragma once
// The managers a real boot makes (audio, analytics, save, scene transitions, score, levels,
// states, ads), a portrait 540 x 960 screen, a song list of eight levels, and a stand-in for the
// player whose fields the HUD reads. The HUD and the finish screen are the game's own builders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/ui/main_menu.hpp"
#include "game/world/art/art.hpp"
#include "game/world/scene_builders.hpp"
#include "tests/support/boot_managers.hpp"

namespace hud_test {

using namespace Floatwell::Core;
inline constexpr float kFrame = 1.f / 60.f;
inline constexpr int kLevels = 8;

class HudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        rt.app().screenWidth = 540;
        rt.app().screenHeight = 960;
        engine::InstallAudio(rt, engine::AudioOutputKind::Null);
        art::Install();
        // These scenes hold one root object each, enough for a load to complete and be counted.
        // The lambda keeps only the pointer to the name, which is fine for string literals as they
        // live as long as the program.
        for (const char* name : {"Core", "MainMenu", "GamePruebaLoop", "Customization"})
            rt.scenes().RegisterScene(name, [name](engine::Scene&) {
                engine::GameObject::Create(std::string(name) + "Root");
            });
        rt.scenes().RegisterScene("FinalLevel", world::BuildFinalLevelScene);
        managers = boot.root();
        auto songs = std::make_shared<ScriptableMusic>();
        // Ids run from 0 to 7, all EASY at a price of 100; only song 6 is marked as unlocked by a
        // rewarded video flag.
        for (int i = 0; i < kLevels; ++i) {
            MusicInfo info;
            info.id = static_cast<MusicID>(i);
            info.difficulty = BlockDifficulty::EASY;
            info.songName = "Song " + std::to_string(i);
            info.price = 100;
            info.unlockedByVR = i == 6;
            songs->music.push_back(info);
        }
        audio = boot.Audio(songs);
        boot.Analytics();
        save = boot.Save(songs.get());
        scenes = boot.Scenes({"Core", "MainMenu", "GamePruebaLoop", "FinalLevel", "Customization"});
        score = boot.Score({{"COIN", 1}});
        levels = boot.Levels();
        states = boot.States();
        // Ads also fills in adService, through which tests send the answers of the ad service.
        ads = boot.Ads(adService);
        Frames(1);
    }
    // The run, the ad listeners and the time scale are shared by all tests in the process, so what
    // one test leaves there would reach the next.
    void TearDown() override {
        Floatwell::Core::CurrentRun().player.Reset();
        AdsManager::onVRLoaded.RemoveAllListeners();
        engine::Time::SetTimeScale(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Rounds to the nearest frame, so 0.2 s is 12 frames even if the division lands just below 12.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Tests done before each frame, so it returns 0 if the condition already holds. A result equal
    // to limit usually means it never came true, and no failure is raised here: the caller has to
    // check.
    template <class F>
    int FramesUntil(F done, int limit = 1200) {
        int n = 0;
        while (!done() && n < limit) {
            rt.Frame(kFrame);
            ++n;
        }
        return n;
    }
    // Loads a scene straight away (no transition) and waits until this load has completed.
    void LoadNow(const std::string& name) {
        // Counts earlier loads of the same scene first, so that only a new one ends the wait.
        const int before = LoadsOf(name);
        rt.scenes().LoadScene(name, engine::LoadSceneMode::Single);
        FramesUntil([&] { return LoadsOf(name) > before; });
        Frames(2);
    }
    int LoadsOf(const std::string& name) const {
        int n = 0;
        for (const auto& e : events.OfKind(engine::events::EventKind::SCENE))
            n += e.value("event", "") == "loaded" && e.value("name", "") == name;
        return n;
    }
    template <class T = engine::Component>
    T* Widget(const std::string& name) const {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::Button* ButtonNamed(const std::string& name) const {
        return Widget<engine::Button>(name);
    }
    // The marker tells a missing widget from one whose text is empty.
    std::string TextOf(const std::string& name) const {
        auto* t = Widget<engine::Text>(name);
        return t ? t->text : std::string("<none>");
    }
    // Calls the button directly, with no touch on the screen. A missing button fails the test, but
    // the assertion only leaves this function and the test body goes on.
    void Press(const std::string& name) {
        engine::Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
    }

    // Declared first and so destroyed last, after the managers' helper and both captures.
    engine::Runtime rt;
    test_support::BootManagers boot;
    engine::LogCapture log;
    engine::events::Capture events;
    engine::GameObject* managers = nullptr;
    AudioManager* audio = nullptr;
    SaveDataManager* save = nullptr;
    ScenesTransitionsManager* scenes = nullptr;
    ScoreManager* score = nullptr;
    BlockLevelsManager* levels = nullptr;
    StateManager* states = nullptr;
    AdsManager* ads = nullptr;
    LocalAdService* adService = nullptr;
};

}  // namespace hud_test
