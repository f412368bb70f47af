// --record: an autoplay run of a level written as a script, and that script played again without
// the bot: the same pickups, blocks, stored values and analytics, each at the same frame.

#include <fstream>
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

    // The events a replay must repeat, as lines with their frames.
    std::vector<std::string> Trace() const {
        std::vector<std::string> lines;
        const auto& all = events->Events();
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string kind = all[i].value("kind", "");
            if (kind == "pickup" || kind == "block" || kind == "store" || kind == "analytics")
                lines.push_back(events->Lines()[i]);
        }
        return lines;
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
    const std::vector<std::string> replayed = Trace();
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "event " << i;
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
