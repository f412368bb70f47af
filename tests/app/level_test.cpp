// --level: start-up as usual, then the level chosen as a tap on its song row would choose it.

#include "engine/core/runtime.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/ui/level_choice.hpp"
#include "tests/app/app_run.hpp"

namespace {

using Floatwell::Core::CurrentRun;
using Floatwell::Core::LevelChoice;
using Floatwell::Core::RunOwner;

// Runs the app with --level set and checks which level the run ends up with. SetUp plants an
// impossible choice, level -5, once the app has started, and a hook copies the current choice out
// after every frame, so the tests can compare it once Run has returned.
class LevelFlagTest : public AppRunTest {
protected:
    void SetUp() override {
        AppRunTest::SetUp();
        // The run scene is built by the game; where it is not registered yet, an empty stand-in
        // shows the load being asked for and made.
        afterStart = [this](GameApp& app) {
            auto& scenes = app.runtime().scenes();
            if (!scenes.IsRegistered("GamePruebaLoop"))
                scenes.RegisterScene("GamePruebaLoop", [](engine::Scene&) {});
            // A level no song row has, so a start that chooses nothing shows.
            RunOwner::Of(app.runtime()).Begin({-5, MusicID::SUNNY_SPLASH, BlockDifficulty::HARD});
        };
        // A test that sets its own afterFrame replaces this hook, so it has to copy the choice
        // itself or chosen goes stale.
        afterFrame = [this] { chosen = CurrentRun().choice; };
    }
    static std::function<void(AppOptions&)> Level(int n) {
        return [n](AppOptions& o) { o.level = n; };
    }
    // The run's level as the last frame left it.
    LevelChoice chosen;
};

// Run gives 0 only if the run scene is reached; the five further frames let the hook see the run
// after its scene has loaded.
constexpr const char* kUntilRun = R"([{"wait_scene": "GamePruebaLoop"}, {"wait_frames": 5}])";

TEST_F(LevelFlagTest, AnIndexOutsideTheSongListIsABadArgumentThatNamesIt) {
    // 75 is the first index past the end, since the list runs from 0 to 74; -1 shows that a
    // negative index is refused too, not taken as no level given.
    for (int bad : {75, 80, -1}) {
        ::testing::internal::CaptureStderr();
        // The message is read from the standard error stream, not from the log. Each capture is
        // ended before the next pass, because googletest allows only one at a time.
        EXPECT_EQ(Run(kUntilRun, Level(bad)), 2) << bad;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(
            err.find("--level " + std::to_string(bad) + ": the song list has 75 levels (0 to 74)"),
            std::string::npos)
            << err;
    }
    // Nothing was started: no save was written.
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db"));
}

TEST_F(LevelFlagTest, ThePrivacyNoticeStillComesFirstOnASaveThatHasNotAcceptedIt) {
    // The 120 frames at the notice give a level that did not wait for it time to load, which would
    // break the scene order expected below.
    ASSERT_EQ(
        Run(R"([{"wait_scene": "PrivacyScene"}, {"wait_frames": 120}, {"press": "AcceptButton"},
                      {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 5}])",
            Level(0)),
        0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Splash", "Core", "PrivacyScene",
                                                        "MainMenu", "GamePruebaLoop"}));
}

TEST_F(LevelFlagTest, TheLevelIsChosenAsItsRowWouldChooseItAndItsSongIsLoaded) {
    struct Case {
        int level;
        MusicID song;
        BlockDifficulty difficulty;
    };
    for (const Case& c : {Case{0, MusicID::SUNNY_SPLASH, BlockDifficulty::EASY},
                          Case{26, MusicID::TIDE_POOL_TANGO, BlockDifficulty::MEDIUM}}) {
        // Each case starts from a new save: the first run accepts the notice, so the run with
        // --level goes from Core straight to the menu.
        std::filesystem::remove(dir / "save.db");
        ASSERT_EQ(Run(kAcceptPrivacy), 0);
        bool songHeld = false;
        afterFrame = [&] {
            chosen = CurrentRun().choice;
            auto* active = engine::Runtime::Current().scenes().GetActiveScene();
            auto* audio = AudioManager::Instance();
            // Frames before the run scene, or without an audio manager, leave songHeld alone. In
            // the run scene it is set anew each frame, so the last such frame decides.
            if (active && active->name() == "GamePruebaLoop" && audio)
                songHeld = audio->music.count(c.song) == 1;
        };
        ASSERT_EQ(Run(kUntilRun, Level(c.level)), 0) << c.level;
        EXPECT_EQ(LoadedScenes(),
                  (std::vector<std::string>{"Splash", "Core", "MainMenu", "GamePruebaLoop"}));
        EXPECT_EQ(chosen.levelIndex, c.level);
        EXPECT_EQ(chosen.song, c.song) << c.level;
        EXPECT_EQ(chosen.difficulty, c.difficulty) << c.level;
        EXPECT_TRUE(songHeld) << c.level;
        EXPECT_TRUE(log.Contains("Choosing level " + std::to_string(c.level) + " (--level)"));
    }
}

TEST_F(LevelFlagTest, ASecondChoiceWhileTheFirstIsStartingChangesNothing) {
    ASSERT_EQ(Run(kAcceptPrivacy), 0);
    // Stays empty until the log shows level 0 being chosen, then holds the answer for level 5.
    // That limits the second choice to one call, and the has_value check proves the call was made.
    std::optional<bool> second;
    afterFrame = [&] {
        chosen = CurrentRun().choice;
        if (!second && log.Contains("Choosing level 0 (--level)"))
            second = Floatwell::Menus::ChooseLevel(5);
    };
    ASSERT_EQ(Run(kUntilRun, Level(0)), 0);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    EXPECT_EQ(chosen.levelIndex, 0);
    EXPECT_EQ(LoadedScenes(),
              (std::vector<std::string>{"Splash", "Core", "MainMenu", "GamePruebaLoop"}));
}

}  // namespace
