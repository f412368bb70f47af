// Ads through the headless app: the ad manager is there once the managers are up, every event
// of the ad service is in the event log, and the script answers the ad on screen.

#include <regex>

#include "tests/app/app_run.hpp"

namespace {

// Into a run of level 0, a drag to start, and on to the finish screen (the rider, left alone,
// ends on an obstacle), where the coins have been counted up.
constexpr const char* kToFinish =
    R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "GamePruebaLoop"},
        {"wait_frames": 60}, {"drag": {"from": [270, 300], "to": [300, 300], "seconds": 0.5}},
        {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 120}, {"dump": "scene"})";

class AdScriptTest : public AppRunTest {
protected:
    int RunToFinish(const std::string& then) {
        return Run(std::string(kToFinish) + ", " + then + "]", [](AppOptions& o) { o.level = 0; });
    }
    // The earned coins the finish screen shows in each dump, in order.
    std::vector<int> EarnedInDumps() const {
        std::vector<int> out;
        for (const auto& d : events->OfKind(engine::events::EventKind::DUMP))
            for (const auto& o : d["objects"])
                if (o.value("path", "").ends_with("/earnedCoinsText")) {
                    std::smatch m;
                    const std::string text = o.value("text", "");
                    if (std::regex_search(text, m, std::regex("(\\d+)")))
                        out.push_back(std::stoi(m[1]));
                }
        return out;
    }
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& e : events->OfKind(engine::events::EventKind::AD))
            out.push_back(e.value("event", ""));
        return out;
    }
};

TEST_F(AdScriptTest, AWatchedVideoDoublesTheRunsCoins) {
    ASSERT_EQ(
        RunToFinish(R"({"ad": "available"}, {"wait_frames": 2}, {"press": "multiplyCoinsButton"},
                             {"ad": "reward"}, {"wait_frames": 120}, {"dump": "scene"})"),
        0);
    const auto earned = EarnedInDumps();
    ASSERT_EQ(earned.size(), 2u);
    ASSERT_GT(earned[0], 0);
    EXPECT_EQ(earned[1], 2 * earned[0]);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                              "rewarded_video_availability_changed", "interstitial_ready",
                              "rewarded_video_availability_changed", "rewarded_video_opened",
                              "rewarded_video_started", "rewarded_video_ended",
                              "rewarded_video_rewarded", "rewarded_video_closed"}));
    EXPECT_FALSE(log.Contains("AdsManager is null"));
}

TEST_F(AdScriptTest, AVideoClosedEarlyOrFailedLeavesTheCoinsAsTheyWere) {
    for (const char* answer : {"close", "fail"}) {
        SCOPED_TRACE(answer);
        std::filesystem::remove(dir / "save.db");
        ASSERT_EQ(RunToFinish(std::string(R"({"ad": "available"}, {"wait_frames": 2},
                 {"press": "multiplyCoinsButton"}, {"ad": ")") +
                              answer + R"("}, {"wait_frames": 120}, {"dump": "scene"})"),
                  0);
        const auto earned = EarnedInDumps();
        ASSERT_EQ(earned.size(), 2u);
        EXPECT_EQ(earned[1], earned[0]);
        EXPECT_EQ(AdEvents().back(), std::string(answer) == "close" ? "rewarded_video_closed"
                                                                    : "rewarded_video_show_failed");
    }
}

TEST_F(AdScriptTest, TheBannerIsScriptedAndShowsInTheRun) {
    ASSERT_EQ(
        Run(R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "MainMenu"},
                      {"ad": "banner_failed"}, {"ad": "banner_loaded"}, {"wait_scene": "GamePruebaLoop"},
                      {"wait_log": "Displaying Banner"}, {"wait_frames": 2}, {"dump": "scene"}])",
            [](AppOptions& o) { o.level = 0; }),
        0);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner_load_failed", "banner_loaded"}));
    const auto dumps = events->OfKind(engine::events::EventKind::DUMP);
    ASSERT_EQ(dumps.size(), 1u);
    bool bannerOn = false;
    for (const auto& o : dumps[0]["objects"])
        if (o.value("path", "") == "AdOverlay/AdBanner") bannerOn = o.value("active", false);
    EXPECT_TRUE(bannerOn);
    EXPECT_TRUE(log.Contains("Displaying Banner"));
}

}  // namespace
