/*
 * Runs scene loads, camera fades and short tweens frame by frame and checks their order and
 * timing. The fixture builds the audio, analytics and transition managers under an object that
 * survives scene loads, and captures the engine's events. Log lines are fed into the same capture,
 * so Trace can give screen views, banner calls, sounds and finished loads in one order. A derived
 * fixture adds the loading screen and samples its bar and title on each frame it is visible. Time
 * moves only through rt.Frame, so durations turn into frame counts at 60 a second.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/scenes/camera_fade.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/transition_overlay.hpp"

using Floatwell::Core::SceneLoadingConfig;
using Floatwell::Core::ScenesTransitionsManager;
using Floatwell::Utils::CameraFade;
using Floatwell::Utils::ShortTween;

namespace {

// The list is optional and must be emplaced before anything is pushed, since using an empty
// optional is undefined. The single clip is the one behind the "sound UI_TRANSITION" entries in
// Trace.
std::shared_ptr<ScriptableSounds> TransitionSound() {
    auto sounds = std::make_shared<ScriptableSounds>();
    sounds->sounds.emplace();
    std::vector<int16_t> pcm(4410, 1000);
    sounds->sounds->push_back(SoundInfo{SoundID::UI_TRANSITION, std::make_shared<engine::AudioClip>("whoosh", 1, 44100, pcm)});
    return sounds;
}

class TransitionsTest : public ::testing::Test {
protected:
    // The scenes are registered before any load can ask for them. Overlay, scene configurations
    // and loading screen are all in place before the transitions manager's Init runs.
    void SetUp() override {
        engine::InstallAudio(rt, engine::AudioOutputKind::Null);
        for (const char* name : {"Core", "MainMenu", "GamePruebaLoop", "FinalLevel", "PrivacyScene"}) {
            // The name is captured by value: the pointer is to a string literal, which outlives
            // the loop and the registered callback.
            rt.scenes().RegisterScene(name, [name](engine::Scene&) { engine::GameObject::Create(std::string(name) + "Root"); });
        }
        managers = engine::GameObject::Create("Managers");
        // Single loads replace the scene, and the managers must outlast them to finish the
        // transition.
        engine::DontDestroyOnLoad(managers);
        auto* audio = engine::GameObject::Create("AudioManager", managers)->AddComponent<AudioManager>();
        audio->soundsAsset = TransitionSound();
        audio->musicAsset = std::make_shared<ScriptableMusic>();
        audio->Init();
        analytics = engine::GameObject::Create("AnalyticsManager", managers)->AddComponent<AnalyticsManager>();
        analytics->Init();
        auto* go = engine::GameObject::Create("ScenesTransitionsManager", managers);
        world::MakeTransitionOverlay(go);
        scenes = go->AddComponent<ScenesTransitionsManager>();
        for (const char* name : {"Core", "MainMenu", "GamePruebaLoop", "FinalLevel"})
            scenes->scenesLoadingConfig.push_back({name, engine::LoadSceneMode::Single, false});
        scenes->scenesLoadingConfig.push_back({"PrivacyScene", engine::LoadSceneMode::Additive, false});
        if (withLoadingScreen) scenes->loaderScreenObject = world::BuildLoaderTemplate();
        scenes->Init();
    }
    // Runs while the runtime and the managers still exist, before the fixture's members are
    // destroyed. The analytics permission is static and would otherwise carry over into the next
    // test.
    void TearDown() override {
        for (auto* m : managers->GetComponentsInChildren<Floatwell::Utils::InitializableBehaviour>(true)) m->Clear();
        AnalyticsManager::analyticsAllowed = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1 / 60.f);
    }
    // Runs frames until `done` holds (at most ten seconds of frames).
    template <class F>
    void Until(F done) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Running out of frames is no failure in itself; the expectations after the call have to
        // notice it.
        for (int i = 0; i < 600 && !done(); ++i) rt.Frame(1 / 60.f);
    }
    // The order of what a load reported: screen views, banner calls and sounds.
    std::vector<std::string> Trace() {
        // Rebuilt from all captured events on each call, so it only grows during a test. Just two
        // log texts are let through; any other log line would otherwise break the exact
        // comparisons.
        std::vector<std::string> out;
        for (auto& e : events.Events()) {
            std::string kind = e.value("kind", "");
            if (kind == "analytics") out.push_back("screen " + e["params"].value("sceneName", ""));
            if (kind == "sound") out.push_back("sound " + e.value("id", ""));
            if (kind == "scene" && e.value("event", "") == "loaded") out.push_back("loaded " + e.value("name", ""));
            if (kind == "log") {
                std::string text = e.value("text", "");
                if (text == "AdsManager is null" || text == "ShowingBanner") out.push_back(text);
            }
        }
        return out;
    }
    bool Active(const char* name) {
        auto* s = rt.scenes().GetActiveScene();
        return s && s->name() == name;
    }

    engine::Runtime rt;
    engine::events::Capture events;
    // Turns log lines into events to place them in order among the others. Declared after the
    // runtime and the capture, it is destroyed first and stops listening while both still exist.
    struct LogBridge : engine::LogSink {
        LogBridge() { engine::Log::AddSink(this); }
        ~LogBridge() override { engine::Log::RemoveSink(this); }
        void Write(engine::LogLevel, std::string_view text) override {
            engine::events::Event(engine::events::EventKind::LOG).Field("text", text).Emit();
        }
    } bridge;
    engine::GameObject* managers = nullptr;
    AnalyticsManager* analytics = nullptr;
    ScenesTransitionsManager* scenes = nullptr;
    // Read once in SetUp, so a derived fixture has to set it before calling the base version.
    bool withLoadingScreen = false;
};

// With the game's own loading screen, as the boot builds it.
class LoadingScreenTest : public TransitionsTest {
protected:
    void SetUp() override {
        withLoadingScreen = true;
        TransitionsTest::SetUp();
    }
    float TitleScale() const { return scenes->titleImg->transform().localScale().x; }
    // One load with the loading screen: the bar and the title on every frame the screen shows.
    struct Seen {
        std::vector<float> bar, title;
    };
    // Starts a load and samples each frame on which the screen is visible, including the one in
    // which the load is reported. The vectors stay empty if the screen never shows, so callers
    // check that before using front().
    Seen LoadWithScreen(const char* scene) {
        Seen seen;
        bool loaded = false;
        scenes->OnSceneLoaded.push_back([&](const SceneLoadingConfig&) { loaded = true; });
        scenes->StartRoutine(scenes->LoadScene(scenes->Config(scene)));
        for (int i = 0; i < 600 && !loaded; ++i) {
            rt.Frame(1 / 60.f);
            if (scenes->loaderScreen->activeInHierarchy()) {
                seen.bar.push_back(scenes->loadProgress->value);
                seen.title.push_back(TitleScale());
            }
        }
        // The callback refers to a local variable and must be gone before this returns, also after
        // a timeout. Taking off the last entry is right only while nothing else adds a callback
        // during the load.
        scenes->OnSceneLoaded.pop_back();
        return seen;
    }
};

TEST_F(TransitionsTest, AGameLoadReportsHidesCoversLoadsUncoversThenShowsTheBanner) {
    scenes->StartRoutine(scenes->LoadScene(scenes->Config("GamePruebaLoop")));
    Until([&] { return Trace().size() >= 7; });
    // The wait ends at the seventh entry; five more frames give a surplus eighth the chance to
    // appear and fail the comparison.
    Frames(5);
    // The fixture has no ads manager, so both banner calls leave "AdsManager is null": the hiding
    // one before the cover, the showing one at the very end.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"screen GamePruebaLoop", "AdsManager is null", "sound UI_TRANSITION",
                                                 "loaded GamePruebaLoop", "sound UI_TRANSITION", "ShowingBanner",
                                                 "AdsManager is null"}));
    ASSERT_TRUE(scenes->CurrentScene);
    EXPECT_EQ(scenes->CurrentScene->sceneName, "GamePruebaLoop");
    EXPECT_FALSE(scenes->PreviousScene) << "nothing came before the first load";
}

TEST_F(TransitionsTest, AnAnnouncedLoadRefusesEveryOtherUntilItIsReleased) {
    // The reservation is shared by its copies: the manager stays busy after the first reset and is
    // free only after the second. Being reserved counts as busy but not as loading.
    auto reservation = scenes->ReserveLoad();
    auto second = reservation;  // copies hold it as one
    EXPECT_TRUE(scenes->IsBusy());
    EXPECT_FALSE(scenes->IsLoading());
    scenes->StartRoutine(scenes->LoadScene(scenes->Config("FinalLevel")));
    scenes->StartRoutine(
        scenes->LoadAdditiveSceneForTransition(scenes->Config("MainMenu"), scenes->Config("Core")));
    // Two seconds of frames, in which both requests would have left a trace. They are refused, not
    // queued: once the reservation is gone the manager is not busy.
    Frames(120);
    EXPECT_TRUE(Trace().empty()) << "nothing reported, covered or loaded";
    reservation.reset();
    EXPECT_TRUE(scenes->IsBusy());
    second.reset();
    EXPECT_FALSE(scenes->IsBusy());
    scenes->StartRoutine(scenes->LoadScene(scenes->Config("GamePruebaLoop")));
    EXPECT_TRUE(scenes->IsBusy());
    Until([&] { return Active("GamePruebaLoop"); });
    EXPECT_TRUE(Active("GamePruebaLoop"));
}

TEST_F(TransitionsTest, WithoutTransitionTheBannerComesRightAfterTheLoad) {
    Floatwell::Core::SceneLoadOptions options;
    options.hasTransition = false;
    scenes->StartRoutine(scenes->LoadScene(scenes->Config("GamePruebaLoop"), options));
    // The wait stops at four entries although five are expected and no frame follows, so both
    // banner lines have to be there by the end of the same frame.
    Until([&] { return Trace().size() >= 4; });
    EXPECT_EQ(Trace(), (std::vector<std::string>{"screen GamePruebaLoop", "AdsManager is null", "loaded GamePruebaLoop",
                                                 "ShowingBanner", "AdsManager is null"}));
}

TEST_F(TransitionsTest, NoLoaderScreenMeansBlackAtOnceAndAFadeBackAfterTheLoad) {
    int loadedCalls = 0;
    scenes->OnSceneLoaded.push_back([&](const SceneLoadingConfig&) { ++loadedCalls; });
    Floatwell::Core::SceneLoadOptions options;
    options.showLoaderObj = false;
    options.hasTransition = false;
    scenes->StartRoutine(scenes->LoadScene(scenes->Config("FinalLevel"), options));
    CameraFade& fade = CameraFade::Instance();
    // No frame has run yet: StartRoutine carries the load as far as the black overlay before it
    // returns.
    EXPECT_TRUE(fade.overlayCanvas->enabled());
    EXPECT_EQ(fade.currentImg->color, engine::Color::Black());
    Until([&] { return loadedCalls > 0; });
    EXPECT_EQ(loadedCalls, 1);
    Frames(40);  // 0.5 s of fade and a little more
    EXPECT_FLOAT_EQ(fade.currentImg->color.a, 0.f);
    EXPECT_FALSE(fade.overlayCanvas->enabled());
}

TEST_F(TransitionsTest, TheBootsLoadUnloadsCoreOnlyOnceMainMenuIsActive) {
    // Core is loaded through the scene system directly and not through the transitions manager,
    // which therefore has no previous scene to report at the end.
    auto core = rt.scenes().LoadSceneAsync("Core", engine::LoadSceneMode::Single);
    Frames(5);
    ASSERT_TRUE(Active("Core"));
    bool coreGoneBeforeActive = false;
    // Looks at the active scene at the moment of unloading; checking after the load could not tell
    // which of the two came first.
    rt.scenes().sceneUnloaded.push_back([&](const std::string& name) {
        if (name == "Core" && !Active("MainMenu")) coreGoneBeforeActive = true;
    });
    bool firstHalfDone = false;
    Floatwell::Core::SceneLoadOptions options;
    options.loadMode = engine::LoadSceneMode::Additive;
    options.afterFirstTransition = [&] { firstHalfDone = true; };
    scenes->StartRoutine(scenes->LoadAdditiveSceneForTransition(scenes->Config("MainMenu"),
                                                                scenes->Config("Core"), options));
    Until([&] { return rt.scenes().GetSceneByName("Core") == nullptr; });
    EXPECT_TRUE(firstHalfDone);
    EXPECT_TRUE(Active("MainMenu"));
    EXPECT_FALSE(coreGoneBeforeActive);
    EXPECT_EQ(scenes->PreviousScene, std::nullopt);
}

TEST_F(TransitionsTest, FadesRunOnRealTimeAndNeedTheSceneManager) {
    rt.time().timeScale = 0;
    CameraFade::StartFade(engine::Color::Black(), 0.5f, 99, nullptr);
    // 40 frames are about 0.67 s, enough for the 0.5 s fade if it follows real time; on game time,
    // stopped here, it would never end.
    Frames(40);
    EXPECT_EQ(CameraFade::Instance().currentImg->color, engine::Color::Black()) << "a paused game still fades";
    CameraFade::StartFade(engine::Color::Clear(), 0.5f, 99, nullptr);
    Frames(40);
    EXPECT_FALSE(CameraFade::Instance().overlayCanvas->enabled());

    scenes->Clear();
    CameraFade::StartFade(engine::Color::Black(), 0.f, 99, nullptr);
    EXPECT_FALSE(CameraFade::Instance().overlayCanvas->enabled()) << "no scene manager, no fade";
}

// The end time is written only after the tween has finished, so a caller's -1 means it is still
// running. Both references are used after the call has returned and must live as long as a frame
// can resume the routine.
engine::Routine Collect(float duration, std::vector<float>& values, double& endedAt) {
    co_await ShortTween::Play(duration, [&](float v) { values.push_back(v); });
    endedAt = engine::Time::unscaledTimeAsDouble();
}

TEST_F(TransitionsTest, ShortTweensFollowGameTime) {
    struct Case {
        float scale;
        double realSeconds;
    };
    // At scale 1.326 the tween of 0.3 s takes about 0.226 s of real time. The tolerance of 1.5
    // frames is 0.025 s, less than the 0.074 s between the two cases, so a tween that ignored the
    // scale would fail.
    for (Case c : {Case{1.f, 0.3}, Case{1.326f, 0.3 / 1.326}}) {
        rt.time().timeScale = c.scale;
        std::vector<float> values;
        double start = engine::Time::unscaledTimeAsDouble(), ended = -1;
        scenes->StartRoutine(Collect(0.3f, values, ended));
        Frames(40);
        // An assertion, since front() and back() below need a tween that has run.
        ASSERT_GT(ended, 0) << c.scale;
        EXPECT_NEAR(ended - start, c.realSeconds, 1.5 / 60) << c.scale;
        EXPECT_FLOAT_EQ(values.front(), 0.f);
        EXPECT_FLOAT_EQ(values.back(), 1.f);
        for (float v : values) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
        }
    }
    rt.time().timeScale = 0;
    std::vector<float> frozen;
    double ended = -1;
    scenes->StartRoutine(Collect(0.3f, frozen, ended));
    Frames(60);
    EXPECT_LT(ended, 0) << "a paused game holds a short tween";
    std::vector<float> instant;
    scenes->StartRoutine(Collect(0.f, instant, ended));
    // No frame runs between start and check, so a tween without duration has to deliver its value
    // within StartRoutine itself.
    EXPECT_EQ(instant, std::vector<float>{1.f}) << "no duration: the end value once";
}

TEST_F(LoadingScreenTest, TwoLoadsInARowEachStartTheirBarAtZeroAndShowTheWholeTitle) {
    ASSERT_TRUE(scenes->titleImg && scenes->loadProgress && scenes->titleText)
        << "the parts are found by name";
    EXPECT_EQ(scenes->titleImg->gameObject().name(), ScenesTransitionsManager::kLoaderTitleImage);
    // Each load but the first begins with a bar and a title left over from the one before, which
    // is what the checks for a fresh start need.
    for (const char* scene : {"GamePruebaLoop", "MainMenu", "FinalLevel"}) {
        const Seen seen = LoadWithScreen(scene);
        ASSERT_FALSE(seen.bar.empty()) << scene << ": the loading screen showed";
        EXPECT_LT(seen.bar.front(), 0.1f)
            << scene << ": the bar starts empty, not at the last load's value";
        for (size_t i = 1; i < seen.bar.size(); ++i)
            EXPECT_GE(seen.bar[i], seen.bar[i - 1])
                << scene << ": the bar never dips (frame " << i << ")";
        EXPECT_FLOAT_EQ(seen.title.front(), 0.f) << scene << ": the title pops in from nothing";
        // A quick load hides the screen long before the 2.5 s pop-in is over; it finishes anyway.
        Frames(200);
        // 200 frames are about 3.3 s, longer than the pop-in. The title must reach full size
        // although its screen is already hidden.
        EXPECT_FALSE(scenes->loaderScreen->activeInHierarchy());
        EXPECT_FLOAT_EQ(TitleScale(), 1.f) << scene << ": the pop-in ends at full size";
    }
}

TEST_F(LoadingScreenTest, ThePopInRunsOnRealTime) {
    rt.time().timeScale = 0;
    LoadWithScreen("FinalLevel");
    // 100 frames are about 1.7 s, so the pop-in may still be under way. The upper bound lies above
    // 1, which leaves room for an overshoot; the next 100 frames bring the title to exactly 1.
    Frames(100);
    EXPECT_LT(TitleScale(), 1.2f);
    EXPECT_GT(TitleScale(), 0.5f) << "a paused game still pops the title in";
    Frames(100);
    EXPECT_FLOAT_EQ(TitleScale(), 1.f);
    rt.time().timeScale = 1;
}

}  // namespace
