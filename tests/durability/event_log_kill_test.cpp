// The event log of a game that is killed: a tool reading --events live sees each event as soon as
// it happens, and what the game wrote before the kill is whole lines, every one of them.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "durability_support.hpp"

namespace {

constexpr const char* kGame = FLOATWELL_BINARY_DIR "/bin/floatwell";

class EventLogKillTest : public durability::SaveFolderTest {};

TEST_F(EventLogKillTest, AKilledGameLeavesWholeLinesUpToItsLastEvent) {
    // The dump comes late in a quiet menu and then the game idles: nothing written after it
    // would push it out of a buffer.
    const std::string script = (dir / "script.json").string();
    std::ofstream(script) << R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
        {"wait_scene": "MainMenu"}, {"wait_frames": 30}, {"dump": "scene"},
        {"wait_frames": 100000000}])";
    durability::Child child = durability::Spawn(
        {kGame, "--headless", "--events", "--save", path, "--seed", "5", "--script", script},
        (dir / "stderr.txt").string());
    ASSERT_GT(child.pid, 0);

    // Read live until the dump is in, as a tool following the run would.
    std::string text;
    bool dumped = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!dumped && std::chrono::steady_clock::now() < giveUp) {
        pollfd ready{child.out, POLLIN, 0};
        if (::poll(&ready, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        const size_t at = text.find(R"("kind":"dump")");
        dumped = at != std::string::npos && text.find('\n', at) != std::string::npos;
    }
    ::kill(child.pid, SIGKILL);
    text += durability::ReadAll(child);
    EXPECT_EQ(durability::Reap(child), 128 + SIGKILL);
    ASSERT_TRUE(dumped) << "the dump did not reach the reader while the game ran";

    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the log stops mid-line";
    std::istringstream lines(text);
    std::string line;
    uint64_t lastFrame = 0, dumpFrame = 0;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        nlohmann::json event;
        ASSERT_NO_THROW(event = nlohmann::json::parse(line)) << "line " << count << ": " << line;
        ASSERT_TRUE(event.contains("frame") && event.contains("kind")) << line;
        lastFrame = event["frame"].get<uint64_t>();
        if (event["kind"] == "dump") dumpFrame = lastFrame;
    }
    EXPECT_GT(count, 10);
    EXPECT_GT(dumpFrame, 0u);
    EXPECT_GE(lastFrame, dumpFrame);
}

}  // namespace
