// A run of the whole app, headless: the level chosen as the song list would choose it, a drag
// to start, and the character left to slide straight on until its run ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/ui/main_menu.hpp"

namespace fs = std::filesystem;

namespace {

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        dir = fs::temp_directory_path() / ("floatwell-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& script) {
        const fs::path scriptFile = dir / "script.json";
        std::ofstream(scriptFile) << script;
        AppOptions options;
        options.headless = true;
        options.seed = 7;
        options.content = FLOATWELL_SOURCE_DIR "/content";
        options.resources = FLOATWELL_BINARY_DIR "/resources";
        options.save = (dir / "save.db").string();
        options.script = scriptFile.string();
        GameApp app(options);
        if (auto code = app.Start()) return engine::ToInt(*code);
        bool chosen = false;
        size_t seen = 0;
        while (app.Frame(1 / 60.f)) {
            // The finish screen comes with a later part of the game: its load starting is the end.
            bool finishing = false;
            for (; seen < events.Events().size(); ++seen) {
                const auto& e = events.Events()[seen];
                if (e.value("name", "") == "screen_view" &&
                    e["params"].value("sceneName", "") == "FinalLevel")
                    finishing = true;
            }
            if (finishing) return 0;
            if (invincible && PlayerController::instance)
                PlayerController::instance->invincible = true;
            auto& scenes = app.runtime().scenes();
            if (!chosen && scenes.GetActiveScene() &&
                scenes.GetActiveScene()->name() == "MainMenu") {
                chosen = true;
                ChooseLevel(0);
            }
        }
        return engine::ToInt(app.ExitCode());
    }
    // What a tap on the level's row does.
    static void ChooseLevel(int index) {
        Floatwell::Monos::MainMenu::levelIndexSelected = index;
        auto* transitions = Floatwell::Core::ScenesTransitionsManager::Instance();
        ASSERT_NE(transitions, nullptr);
        auto game = transitions->Config("GamePruebaLoop");
        transitions->StartRoutine(transitions->LoadScene(game));
    }

    bool invincible = false;  // rides through obstacles: the whole song to the pool
    fs::path dir;
    engine::events::Capture events;
    engine::LogCapture log;
};

constexpr const char* kDragAndRide = R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
        {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 30},
        {"drag": {"from": [540, 600], "to": [620, 600], "seconds": 0.5}},
        {"wait_frames": 300},
        {"wait_frames": 20000, "timeout_frames": 30000}])";

std::vector<std::string> AnalyticsNames(const engine::events::Capture& events) {
    std::vector<std::string> names;
    for (const auto& e : events.OfKind(engine::events::EventKind::ANALYTICS))
        if (e.value("name", "") != "screen_view") names.push_back(e.value("name", ""));
    return names;
}

TEST_F(RunTest, ADragStartsTheRunAndItEndsInTheFinishScene) {
    const int code = Run(kDragAndRide);
    if (code != 0)
        for (const auto& e : events.Events())
            if (e.value("kind", "") != "sound") ADD_FAILURE() << e.dump();
    ASSERT_EQ(code, 0);
    bool started = false, placed = false, ended = false;
    for (const auto& e : events.OfKind(engine::events::EventKind::ANALYTICS)) {
        if (e.value("name", "") == "START_LEVEL") started = true;
        if (e.value("name", "") == "DIE_LEVEL" || e.value("name", "") == "END_LEVEL") ended = true;
    }
    EXPECT_TRUE(ended);
    for (const auto& e : events.OfKind(engine::events::EventKind::BLOCK))
        if (e.value("event", "") == "placed") placed = true;
    EXPECT_TRUE(started);
    EXPECT_TRUE(placed);
    EXPECT_FALSE(events.OfKind(engine::events::EventKind::PICKUP).empty());
    bool moved = false;
    for (const auto& e : events.OfKind(engine::events::EventKind::PLAYER))
        if (e.value("flag", "") == "canMove" && e.value("value", false)) moved = true;
    EXPECT_TRUE(moved);
}

TEST_F(RunTest, AnInvincibleRiderReachesThePoolAndTheFinish) {
    invincible = true;
    ASSERT_EQ(Run(kDragAndRide), 0);
    EXPECT_EQ(AnalyticsNames(events), (std::vector<std::string>{"START_LEVEL", "END_LEVEL"}));
    std::vector<std::pair<std::string, bool>> flags;
    for (const auto& e : events.OfKind(engine::events::EventKind::PLAYER))
        if (e.value("flag", "") != "canMove") flags.push_back({e["flag"], e["value"]});
    // Level 0 rides two loops, two jumps and two vertical loops before the pool; the spawner
    // clears the pool jump 4 s after it, when the finish is already on its way.
    EXPECT_EQ(flags, (std::vector<std::pair<std::string, bool>>{{"onLoopingBlock", true},
                                                                {"onLoopingBlock", false},
                                                                {"onJumpingBlock", true},
                                                                {"onJumpingBlock", false},
                                                                {"onLoopingBlock", true},
                                                                {"onLoopingBlock", false},
                                                                {"onJumpingBlock", true},
                                                                {"onJumpingBlock", false},
                                                                {"onVerticalLoopBlock", true},
                                                                {"onVerticalLoopBlock", false},
                                                                {"onVerticalLoopBlock", true},
                                                                {"onVerticalLoopBlock", false},
                                                                {"onJumpingBlock", true},
                                                                {"onJumpingBlock", false},
                                                                {"onJumpingPool", true},
                                                                {"poolReached", true}}));
    EXPECT_EQ(log.Count("Exit jump"), 3);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, PlayerController::kPoolDiveMissing));
}

}  // namespace
