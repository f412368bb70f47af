// A level played by the bot takes the same coins at any frame rate: the bot steers by where the
// player is on the slide, and the pickup sphere covers the whole way between two frames and, at a
// loop's entry, the same stretch past it however the frames and fixed steps fall.

#include <algorithm>
#include <tuple>

#include "tests/app/app_run.hpp"

namespace {

using Pickup = std::tuple<std::string, double, double>;  // tag, x, z

class FrameRateTest : public AppRunTest {
protected:
    std::vector<Pickup> PlayAt(int level, uint64_t seed, int fps) {
        std::filesystem::remove(dir / "save.db");
        {
            auto store = engine::SqliteStore::Open((dir / "save.db").string());
            if (store) store->Set("PRIVACY_POLICY_SHOWN", 1);
        }
        frameTime = [fps](int) { return 1.f / static_cast<float>(fps); };
        const std::string toTheEnd = R"([{"wait_scene": "FinalLevel", "timeout_frames": )" +
                                     std::to_string(300 * fps) + "}]";
        EXPECT_EQ(Run(toTheEnd,
                      [&](AppOptions& o) {
                          o.seed = seed;
                          o.fps = fps;
                          o.level = level;
                          o.autoplay = true;
                      }),
                  0);
        std::vector<Pickup> taken;
        for (const auto& e : events->OfKind(engine::events::EventKind::PICKUP))
            taken.emplace_back(e.value("tag", ""), e.value("x", 0.0), e.value("z", 0.0));
        // Items of one line taken in one frame (a power-up's wide reach takes a whole line) come
        // in the order the cast meets them, which depends on where the frame began.
        std::stable_sort(taken.begin(), taken.end(), [](const Pickup& a, const Pickup& b) {
            return std::get<2>(a) != std::get<2>(b) ? std::get<2>(a) < std::get<2>(b)
                                                    : std::get<1>(a) < std::get<1>(b);
        });
        return taken;
    }
};

TEST_F(FrameRateTest, TheSameLevelAndSeedTakeTheSameItemsAt30To240FramesASecond) {
    struct Case {
        int level;
        uint64_t seed;
        const char* why;
    };
    const Case cases[] = {
        // A late swerve for a coin at z 10736 once cost a finger lift at 30 frames a second.
        {0, 99, "a swerve near a block's end"},
        // A coin at a vertical loop's entry, once taken only when a fixed step fell late.
        {8, 1, "a coin at a loop's entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<Pickup> at60 = PlayAt(c.level, c.seed, 60);
        ASSERT_GT(at60.size(), 80u);
        for (int fps : {30, 120, 240}) {
            SCOPED_TRACE(fps);
            const std::vector<Pickup> taken = PlayAt(c.level, c.seed, fps);
            ASSERT_EQ(taken.size(), at60.size());
            for (size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], at60[i]) << "item " << i;
        }
    }
}

}  // namespace
