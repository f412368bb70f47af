// --record: an autoplay run of a level written as a script, and that script played again without
// the bot: the same pickups, blocks, stored values and analytics, each at the same frame.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/app/app_run.hpp"

namespace {

using engine::events::EventKind;

class ReplayTest : public AppRunTest {
protected:
    // Every run starts from the same save: the privacy notice accepted, nothing else.
    void FreshSave() {
        std::filesystem::remove(dir / "save.db");
        std::filesystem::remove(dir / "save.db-wal");
        std::filesystem::remove(dir / "save.db-shm");
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        store->Set("PRIVACY_POLICY_SHOWN", 1);
    }

    // The events of these kinds a replay must repeat, as lines with their frames.
    std::vector<std::string> Trace(std::initializer_list<std::string_view> kinds = {
                                       "pickup", "block", "store", "analytics"}) const {
        std::vector<std::string> lines;
        const auto& all = events->Events();
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string kind = all[i].value("kind", "");
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
                lines.push_back(events->Lines()[i]);
        }
        return lines;
    }

    void ExpectSameLines(const std::vector<std::string>& replayed,
                         const std::vector<std::string>& played) const {
        ASSERT_EQ(replayed.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ(replayed[i], played[i]) << "event " << i;
    }

    bool Logged(const std::string& part) const {
        for (const auto& line : log.Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    size_t Count(const std::vector<std::string>& lines, const std::string& kind) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.find("\"kind\":\"" + kind + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(ReplayTest, ARecordedAutoplayRunReplaysEventForEvent) {
    const std::string recording = (dir / "run.json").string();
    // Played to the finish screen and a moment on it, so the run's last writes are in.
    const char* untilFinish =
        R"([{"wait_scene": "FinalLevel", "timeout_frames": 40000}, {"wait_frames": 120}])";
    FreshSave();
    ASSERT_EQ(Run(untilFinish,
                  [&](AppOptions& o) {
                      o.seed = 3;
                      o.level = 0;
                      o.autoplay = true;
                      o.record = recording;
                  }),
              0);
    const std::vector<std::string> played = Trace();
    EXPECT_GT(Count(played, "pickup"), 50u);
    EXPECT_GT(Count(played, "block"), 20u);
    EXPECT_GT(Count(played, "store"), 0u);
    EXPECT_TRUE(Logged("Recording of "));

    // The file is a script: the seed, then frames and the pointer's moves.
    std::ifstream in(recording);
    const nlohmann::json doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["seed"], "3");
    ASSERT_GT(doc["steps"].size(), 100u);
    EXPECT_TRUE(doc["steps"][0].contains("at_frame"));

    // The same flags but no bot and no seed: the recording brings both.
    FreshSave();
    ASSERT_EQ(Run("[]",
                  [&](AppOptions& o) {
                      o.seed.reset();
                      o.level = 0;
                      o.script = recording;
                  }),
              0);
    ExpectSameLines(Trace(), played);
}

// A window run: the ad service fills on its own timings (a video 3 s after start-up, played to its
// end 15 s after it is shown), frames come as a display paces them, and the player doubles the
// run's coins with the video. Its recording carries the service's answers, and the replay
// headless banks the same coins through the same ads, frame for frame.
TEST_F(ReplayTest, AWindowRecordingWithTheDoublingVideoReplaysHeadlessEventForEvent) {
    const std::string recording = (dir / "window.json").string();
    // Into the run, a drag to start, and the rider left alone ends on an obstacle; on the finish
    // screen the video is watched to its end, closed, and the coins collected.
    const char* play = R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
        {"wait_scene": "GamePruebaLoop"}, {"wait_frames": 60},
        {"drag": {"from": [270, 300], "to": [300, 300], "seconds": 0.5}},
        {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 120},
        {"press": "multiplyCoinsButton"},
        {"wait_event": {"kind": "ad", "event": "rewarded_video_ended"}, "timeout_frames": 2000},
        {"wait_frames": 30}, {"press": "adCloseButton"}, {"wait_frames": 90},
        {"press": "noThanksButton"}, {"wait_frames": 240}])";
    // A display's pacing: frames a little short and a little long.
    frameTime = [](int frame) { return 1 / 60.f + 0.002f * static_cast<float>(frame % 3 - 1); };
    ASSERT_EQ(Run(play,
                  [&](AppOptions& o) {
                      o.headless = false;
                      o.level = 0;
                      o.record = recording;
                      // The mix goes to a file: no sound device, and the same clock in both runs.
                      o.audioWave = (dir / "window.wav").string();
                  }),
              0);
    const std::vector<std::string> played = Trace({"store", "ad"});
    const int coins = Stored("COINS");
    const auto ads = events->OfKind(EventKind::AD);
    ASSERT_TRUE(std::any_of(ads.begin(), ads.end(), [](const auto& e) {
        return e.value("event", "") == "rewarded_video_rewarded";
    })) << "the video was not watched to its end";
    const auto scores = events->OfKind(EventKind::PICKUP);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(coins, 2 * scores.back().value("coins", 0));
    std::ifstream in(recording);
    EXPECT_NE(
        std::string(std::istreambuf_iterator<char>(in), {}).find(R"({"ad_service":"video_ended"})"),
        std::string::npos);

    std::filesystem::remove(dir / "save.db");
    frameTime = nullptr;
    ASSERT_EQ(Run("[]",
                  [&](AppOptions& o) {
                      o.seed.reset();
                      o.level = 0;
                      o.script = recording;
                      o.audioWave = (dir / "replay.wav").string();
                  }),
              0);
    ExpectSameLines(Trace({"store", "ad"}), played);
    EXPECT_EQ(Stored("COINS"), coins);
}

TEST_F(ReplayTest, ARecordingThatCannotBeWrittenStopsTheAppBeforeItPlays) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(R"([{"wait_frames": 5}])",
                  [&](AppOptions& o) { o.record = (dir / "no-such-folder" / "run.json").string(); }),
              6);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Logged("cannot write the recording"));
}

}  // namespace
