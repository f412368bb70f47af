// A whole run through loops, vertical loops and jumps: the app started on a level whose block
// plan holds all three, ridden by the autoplay bot to the pool under its flying objects.

#include <map>

#include "tests/app/app_run.hpp"

namespace {

// The first level whose plan places a single loop, a vertical loop and a jump.
constexpr int kLevelWithEverySpecialBlock = 0;

constexpr const char* kAcceptAndRide =
    R"([{"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"},
        {"wait_scene": "FinalLevel", "timeout_frames": 60000}])";

class SpecialRunTest : public AppRunTest {};

TEST_F(SpecialRunTest, AutoplayRidesEveryKindOfSpecialBlockToThePool) {
    const int code = Run(kAcceptAndRide, [](AppOptions& o) {
        o.level = kLevelWithEverySpecialBlock;
        o.autoplay = true;
    });
    ASSERT_EQ(code, 0);
    // Each phase flag rises and falls in turn, never twice in a row the same way.
    std::map<std::string, bool> state;
    std::map<std::string, int> rises;
    for (const auto& e : events->OfKind(engine::events::EventKind::PLAYER)) {
        const std::string flag = e.value("flag", "");
        const bool value = e.value("value", false);
        EXPECT_NE(state[flag], value) << e.dump();
        state[flag] = value;
        if (value) ++rises[flag];
        if (value && flag != "canMove" && flag != "poolReached" && flag != "onJumpingPool")
            for (const auto& [other, on] : state) {
                if (other != flag && other != "canMove") {
                    EXPECT_FALSE(on) << flag << " rose while " << other << " was on";
                }
            }
    }
    EXPECT_GE(rises["onLoopingBlock"], 1);
    EXPECT_GE(rises["onVerticalLoopBlock"], 1);
    EXPECT_GE(rises["onJumpingBlock"], 1);
    EXPECT_FALSE(state["onLoopingBlock"]);
    EXPECT_FALSE(state["onVerticalLoopBlock"]);
    EXPECT_FALSE(state["onJumpingBlock"]);
    EXPECT_EQ(rises["poolReached"], 1);
    int exits = 0;
    for (const auto& line : log.Lines())
        if (line.text == "Exit jump") ++exits;
    EXPECT_EQ(exits, rises["onJumpingBlock"]);
    // The level's flying objects are copied, shown ahead of the player and removed again.
    int shows = 0, goes = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.rfind("Flying object ", 0) != 0) continue;
        shows += line.text.ends_with(" shows");
        goes += line.text.ends_with(" goes");
    }
    EXPECT_GE(shows, 1);
    EXPECT_EQ(goes, shows);
    bool ended = false;
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS))
        if (e.value("name", "") == "END_LEVEL") ended = true;
    EXPECT_TRUE(ended);
}

}  // namespace
