// The app's first scene: the splash plays its sequence and hands over to "Core" exactly once,
// also when the sequence is cut short; a tap skips it only once it has been seen whole.

#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/scenes/korvanti_splash.hpp"
#include "game/world/game_world.hpp"
#include "game/world/scene_builders.hpp"

namespace {

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        rt.scenes().RegisterScene(world::kSplashScene, world::BuildSplashScene);
        rt.scenes().RegisterScene(Floatwell::Core::SceneNames::Core, [this](engine::Scene&) {
            ++coreBuilds;
            coreBuiltAt = rt.time().time;
            engine::GameObject::Create("CoreRoot");
        });
        Launch();
    }
    // The app's start: the splash is its first scene.
    void Launch() { rt.scenes().LoadScene(world::kSplashScene, engine::LoadSceneMode::Single); }
    void Tap() {
        rt.input().PointerDown({270, 480});
        rt.Frame(1 / 60.f);
        rt.input().PointerUp({270, 480});
        rt.Frame(1 / 60.f);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) rt.Frame(1 / 60.f);
    }
    engine::Runtime rt;
    int coreBuilds = 0;
    double coreBuiltAt = -1;
};

TEST_F(SplashTest, CoreIsLoadedOnceAfterTheWholeSequence) {
    Seconds(6.3);
    EXPECT_EQ(coreBuilds, 0) << "not before the 6.5 s sequence ends";
    Seconds(4);
    EXPECT_EQ(coreBuilds, 1)
        << "the splash's own end (its objects go with the load) must not load it again";
    EXPECT_NEAR(coreBuiltAt, 6.5, 0.2);
}

TEST_F(SplashTest, ASequenceCutShortStillLoadsCoreOnce) {
    Seconds(1);
    auto* splash = engine::FindObjectOfType<Floatwell::Scenes::KorvantiSplash>();
    ASSERT_NE(splash, nullptr);
    engine::Destroy(&splash->gameObject());
    Seconds(1);
    EXPECT_EQ(coreBuilds, 1);
    Seconds(8);
    EXPECT_EQ(coreBuilds, 1);
}

TEST_F(SplashTest, ATapSkipsItOnlyOnceItHasBeenSeenWhole) {
    Seconds(1);
    Tap();
    Seconds(1);
    EXPECT_EQ(coreBuilds, 0) << "the first launch keeps the whole splash";
    EXPECT_FALSE(rt.store().Has(Floatwell::Scenes::KorvantiSplash::kSeenKey))
        << "not seen to the end yet";
    Seconds(5);
    ASSERT_EQ(coreBuilds, 1);
    EXPECT_EQ(rt.store().GetInt(Floatwell::Scenes::KorvantiSplash::kSeenKey), 1);

    // The next launch, on the same save.
    Launch();
    Seconds(0.5);
    const double tappedAt = rt.time().time;
    Tap();
    Seconds(0.1);
    EXPECT_EQ(coreBuilds, 2) << "a tap hands over to Core at once";
    EXPECT_NEAR(coreBuiltAt, tappedAt, 0.2);
    Tap();
    Seconds(8);
    EXPECT_EQ(coreBuilds, 2) << "once, whatever taps follow";
}

TEST_F(SplashTest, UntouchedItPlaysWholeOnEveryLaunch) {
    // Seen on an earlier launch; the splash reads the save on its first frame.
    rt.store().Set(Floatwell::Scenes::KorvantiSplash::kSeenKey, 1);
    Seconds(6.3);
    EXPECT_EQ(coreBuilds, 0);
    Seconds(1);
    EXPECT_EQ(coreBuilds, 1);
}

}  // namespace
