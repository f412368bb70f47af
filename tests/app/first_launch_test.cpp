// Whole runs of the app, headless, on a real save file: what a player's first launches do.

#include "game/audio/audio_manager.hpp"
#include "game/scenes/options.hpp"
#include "tests/app/app_run.hpp"

namespace {

// Each test passes Run a JSON script of waits and presses and checks the exit code, the log and
// the events afterwards. The save outlives a Run, so a second Run in the same test acts as the
// player's next launch.
class FirstLaunchTest : public AppRunTest {
protected:
    // Keeps the order in which the events came. An event without a name is skipped, while a
    // screen_view without a sceneName gives an empty string, so it still shows up in a comparison.
    std::vector<std::string> ScreenViews() const {
        std::vector<std::string> out;
        for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS))
            if (e.value("name", "") == "screen_view")
                out.push_back(e["params"].value("sceneName", ""));
        return out;
    }
};

constexpr const char* kFirstLaunch = kAcceptPrivacy;

TEST_F(FirstLaunchTest, AcceptingThePrivacyNoticeLeadsToTheMenuAndIsRemembered) {
    ASSERT_EQ(Run(kFirstLaunch), 0);
    EXPECT_EQ(LoadedScenes(),
              (std::vector<std::string>{"Splash", "Core", "PrivacyScene", "MainMenu"}));
    // Splash and Core were loaded too, but the exact comparison fails if either reports a screen
    // view.
    EXPECT_EQ(ScreenViews(), (std::vector<std::string>{"PrivacyScene", "MainMenu"}));
    EXPECT_TRUE(log.Contains("Loading"));
    EXPECT_EQ(Stored("PRIVACY_POLICY_SHOWN"), 1);
    EXPECT_EQ(Stored("SUNNY_SPLASH_EASY_PURCHASED"), 1);

    // The second launch goes straight to the menu; a script waiting for the notice would time out.
    ASSERT_EQ(Run(R"([{"wait_scene": "MainMenu"}, {"wait_frames": 10}])"), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Splash", "Core", "MainMenu"}));
}

TEST_F(FirstLaunchTest, TheMenuOpensTheSettingsAndTheirSwitchTurnsTheMusicOff) {
    // openAtEnd starts true so that the check below fails if the hook never runs; sawOpen latches,
    // as the options are closed again before the script ends.
    bool sawOpen = false, openAtEnd = true;
    afterFrame = [&] {
        openAtEnd = Options::IsOpen();
        sawOpen = sawOpen || openAtEnd;
    };
    ASSERT_EQ(
        Run(R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "MainMenu"},
                      {"wait_frames": 20}, {"press": "foldingButton"}, {"wait_frames": 30},
                      {"press": "settingsButton"}, {"wait_frames": 30},
                      {"press": "MusicToggle"}, {"wait_frames": 5}, {"press": "CloseOptionsButton"},
                      {"wait_frames": 30}])"),
        0);
    EXPECT_TRUE(sawOpen);
    EXPECT_FALSE(openAtEnd);
    EXPECT_FALSE(AudioManager::musicEnabled);
}

TEST_F(FirstLaunchTest, AStepThatNeverHappensTimesOut) {
    EXPECT_EQ(Run(R"([{"wait_scene": "NoSuchScene", "timeout_frames": 30}])"), 3);
}

TEST_F(FirstLaunchTest, TwoCoinEntriesOfOneNameStopStartUpNamingTheFileAndField) {
    const std::string content = (dir / "content").string();
    std::filesystem::copy(FLOATWELL_SOURCE_DIR "/content", content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "content" / "coins.json")
        << R"({"coinsData": [{"name": "COIN", "amount": 1}, {"name": "COIN", "amount": 3}]})";
    // The script is empty, so the 1 can only come from start-up. Entries count from 0, which makes
    // the second COIN coinsData[1].
    EXPECT_EQ(Run("[]", [&](AppOptions& o) { o.content = content; }), 1);
    EXPECT_EQ(log.Count("Error: " + (dir / "content" / "coins.json").string() +
                        ": field coinsData[1].name: \"COIN\" is listed twice"),
              1);
}

}  // namespace
