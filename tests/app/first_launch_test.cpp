// Whole runs of the app, headless, on a real save file: what a player's first launches do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/scenes/options.hpp"

namespace fs = std::filesystem;

namespace {

class FirstLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("floatwell-app-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the app to the end of `script` and returns its exit code.
    int Run(const std::string& script) {
        events = std::make_unique<engine::events::Capture>();
        const fs::path scriptFile = dir / "script.json";
        std::ofstream(scriptFile) << script;
        AppOptions options;
        options.headless = true;
        options.seed = 7;
        options.content = content.empty() ? std::string(FLOATWELL_SOURCE_DIR "/content") : content;
        options.resources = FLOATWELL_BINARY_DIR "/resources";
        options.save = (dir / "save.db").string();
        options.script = scriptFile.string();
        GameApp app(options);
        if (auto code = app.Start()) return *code;
        while (app.Frame(1 / 60.f)) {
            if (afterFrame) afterFrame();
        }
        return app.ExitCode();
    }

    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> out;
        for (const auto& e : events->OfKind(engine::events::EventKind::SCENE))
            if (e.value("event", "") == "loaded") out.push_back(e.value("name", ""));
        return out;
    }
    std::vector<std::string> ScreenViews() const {
        std::vector<std::string> out;
        for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS))
            if (e.value("name", "") == "screen_view") out.push_back(e["params"].value("sceneName", ""));
        return out;
    }
    int Stored(const std::string& key) {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        return store ? store->GetInt(key, -1) : -1;
    }

    fs::path dir;
    std::string content;  // empty: the shipped content
    std::unique_ptr<engine::events::Capture> events;
    engine::LogCapture log;
    std::function<void()> afterFrame;
};

constexpr const char* kFirstLaunch = R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
                                         {"wait_scene": "MainMenu"}, {"wait_frames": 10}])";

TEST_F(FirstLaunchTest, AcceptingThePrivacyNoticeLeadsToTheMenuAndIsRemembered) {
    ASSERT_EQ(Run(kFirstLaunch), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Splash", "Core", "PrivacyScene", "MainMenu"}));
    EXPECT_EQ(ScreenViews(), (std::vector<std::string>{"PrivacyScene", "MainMenu"}));
    EXPECT_TRUE(log.Contains("Loading"));
    EXPECT_EQ(Stored("PRIVACY_POLICY_SHOWN"), 1);
    EXPECT_EQ(Stored("SUNNY_SPLASH_EASY_PURCHASED"), 1);

    // The second launch goes straight to the menu; a script waiting for the notice would time out.
    ASSERT_EQ(Run(R"([{"wait_scene": "MainMenu"}, {"wait_frames": 10}])"), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Splash", "Core", "MainMenu"}));
}

TEST_F(FirstLaunchTest, TheMenuOpensTheSettingsAndTheirSwitchTurnsTheMusicOff) {
    bool sawOpen = false, openAtEnd = true;
    afterFrame = [&] {
        openAtEnd = Options::IsOpen();
        sawOpen = sawOpen || openAtEnd;
    };
    ASSERT_EQ(Run(R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "MainMenu"},
                      {"wait_frames": 20}, {"press": "SettingsButton"}, {"wait_frames": 30},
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
    content = (dir / "content").string();
    fs::copy(FLOATWELL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    std::ofstream(dir / "content" / "coins.json")
        << R"({"coinsData": [{"name": "COIN", "amount": 1}, {"name": "COIN", "amount": 3}]})";
    EXPECT_EQ(Run("[]"), 1);
    EXPECT_EQ(log.Count("Error: " + (dir / "content" / "coins.json").string() +
                        ": field coinsData[1].name: \"COIN\" is listed twice"),
              1);
}

}  // namespace
