// A run of the whole app, headless: the level chosen as the song list would choose it, a drag
// to start, and the character left to slide straight on until its run ends.

#include <optional>
#include <regex>

#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"
#include "tests/app/app_run.hpp"
#include "tests/support/player_controller_test_api.hpp"

namespace {

class RunTest : public AppRunTest {
protected:
    // Level 0 as --level picks it, a drag to start, then hands off until the finish screen.
    int Ride() {
        afterFrame = [this] {
            if (PlayerController* player = Floatwell::Core::CurrentRun().player.Get();
                invincible && player)
                PlayerControllerTestApi::Tuning(*player).invincible = true;
        };
        return Run(kDragAndRide, [](AppOptions& o) { o.level = 0; });
    }

    static constexpr const char* kDragAndRide = R"([{"wait_scene": "PrivacyScene"},
        {"press": "AcceptButton"}, {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 30},
        {"drag": {"from": [540, 600], "to": [620, 600], "seconds": 0.5}},
        {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 5},
        {"dump": "scene"}])";

    bool invincible = false;  // rides through obstacles: the whole song to the pool
};

// What the finish screen's crash ribbon says, or nothing while it is hidden.
std::optional<std::string> CrashRibbonText(const engine::events::Capture& events) {
    const auto dumps = events.OfKind(engine::events::EventKind::DUMP);
    if (dumps.empty()) return std::nullopt;
    bool shown = false;
    std::string text;
    for (const auto& o : dumps.back()["objects"]) {
        const std::string path = o.value("path", "");
        if (path.ends_with("/crashedRibbon")) shown = o.value("active", false);
        if (path.ends_with("/crashedText")) text = o.value("text", "");
    }
    return shown ? std::optional<std::string>(text) : std::nullopt;
}

std::vector<std::string> AnalyticsNames(const engine::events::Capture& events) {
    std::vector<std::string> names;
    for (const auto& e : events.OfKind(engine::events::EventKind::ANALYTICS))
        if (e.value("name", "") != "screen_view") names.push_back(e.value("name", ""));
    return names;
}

TEST_F(RunTest, ADragStartsTheRunAndItEndsInTheFinishScene) {
    const int code = Ride();
    if (code != 0)
        for (const auto& e : events->Events())
            if (e.value("kind", "") != "sound") ADD_FAILURE() << e.dump();
    ASSERT_EQ(code, 0);
    bool started = false, placed = false, ended = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        if (e.value("name", "") == "START_LEVEL") started = true;
        if (e.value("name", "") == "DIE_LEVEL" || e.value("name", "") == "END_LEVEL") ended = true;
    }
    EXPECT_TRUE(ended);
    for (const auto& e : events->OfKind(engine::events::EventKind::BLOCK))
        if (e.value("event", "") == "placed") placed = true;
    EXPECT_TRUE(started);
    EXPECT_TRUE(placed);
    EXPECT_FALSE(events->OfKind(engine::events::EventKind::PICKUP).empty());
    bool moved = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::PLAYER))
        if (e.value("flag", "") == "canMove" && e.value("value", false)) moved = true;
    EXPECT_TRUE(moved);
}

TEST_F(RunTest, ARiderStoppedByAnObstacleIsToldHowFarTheRunGot) {
    // Level 60 (hard) ridden straight on from a small drag soon meets an obstacle.
    constexpr const char* kRideIntoAnObstacle = R"([{"wait_scene": "PrivacyScene"},
        {"press": "AcceptButton"}, {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 120},
        {"drag": {"from": [270, 300], "to": [300, 300], "seconds": 0.3}},
        {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 5},
        {"dump": "scene"}])";
    ASSERT_EQ(Run(kRideIntoAnObstacle, [](AppOptions& o) { o.level = 60; }), 0);
    ASSERT_EQ(AnalyticsNames(*events), (std::vector<std::string>{"START_LEVEL", "DIE_LEVEL"}));
    const auto ribbon = CrashRibbonText(*events);
    ASSERT_TRUE(ribbon);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*ribbon, m, std::regex("Crashed!  (\\d+) %"))) << *ribbon;
    // The share of the song played when the hit came.
    int playFrame = -1, hitFrame = -1;
    float pitch = 1.f;
    for (const auto& e : events->Events()) {
        if (e.value("kind", "") == "music" && e.value("event", "") == "play" && playFrame < 0) {
            playFrame = e.value("frame", 0);
            pitch = e.value("pitch", 1.f);
        }
        if (e.value("kind", "") == "analytics" && e.value("name", "") == "DIE_LEVEL")
            hitFrame = e.value("frame", 0);
    }
    ASSERT_GE(playFrame, 0);
    ASSERT_GT(hitFrame, playFrame);
    const double songSeconds = 121.818;  // SEAGULL_SWING
    const double played = (hitFrame - playFrame) / 60.0 * pitch / songSeconds * 100;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_NEAR(std::stoi(m[1]), played, 1.5);
}

TEST_F(RunTest, AnInvincibleRiderReachesThePoolAndTheFinish) {
    invincible = true;
    ASSERT_EQ(Ride(), 0);
    EXPECT_EQ(AnalyticsNames(*events), (std::vector<std::string>{"START_LEVEL", "END_LEVEL"}));
    std::vector<std::pair<std::string, bool>> flags;
    for (const auto& e : events->OfKind(engine::events::EventKind::PLAYER))
        if (e.value("flag", "") != "canMove") flags.push_back({e["flag"], e["value"]});
    // Level 0 rides a jump, a loop, a jump and a vertical loop (its climax) before the pool; the
    // spawner clears the pool jump 4 s after it, when the finish is already on its way.
    EXPECT_EQ(flags, (std::vector<std::pair<std::string, bool>>{{"onJumpingBlock", true},
                                                                {"onJumpingBlock", false},
                                                                {"onLoopingBlock", true},
                                                                {"onLoopingBlock", false},
                                                                {"onJumpingBlock", true},
                                                                {"onJumpingBlock", false},
                                                                {"onVerticalLoopBlock", true},
                                                                {"onVerticalLoopBlock", false},
                                                                {"onJumpingPool", true},
                                                                {"poolReached", true}}));
    EXPECT_EQ(log.Count("Exit jump"), 2);
    EXPECT_FALSE(CrashRibbonText(*events)) << "a song played to its end is no crash";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, PlayerController::kPoolDiveMissing));
}

}  // namespace
