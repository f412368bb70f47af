// The window's heavy effects under "auto": off once the machine's frames have settled over their
// budget, and never for a slow start, a few slow frames or a machine that keeps up.

#include <gtest/gtest.h>

#include <functional>

#include "app/effects_governor.hpp"

namespace {

// The frame at which the governor decided (1-based), or 0 if it never did in `frames`.
int DecidedAt(int frames, const std::function<double(int)>& workMs) {
    EffectsGovernor g;
    int at = 0;
    for (int i = 1; i <= frames; ++i) {
        if (g.Frame(workMs(i))) {
            EXPECT_EQ(at, 0) << "decided twice";
            at = i;
        }
    }
    return at;
}

}  // namespace

TEST(EffectsGovernor, TurnsTheEffectsOffOnlyForFramesThatStaySlow) {
    constexpr int kFirstVerdict = EffectsGovernor::kSettleFrames + EffectsGovernor::kWindow;
    struct Case {
        const char* what;
        std::function<double(int)> workMs;
        int decidedAt;
    };
    const Case cases[] = {
        {"keeps up", [](int) { return 9.0; }, 0},
        {"just inside the budget", [](int) { return EffectsGovernor::kBudgetMs - 0.1; }, 0},
        {"too slow", [](int) { return 30.0; }, kFirstVerdict},
        {"slow only while the game settles", [](int i) { return i <= 300 ? 80.0 : 9.0; }, 0},
        {"a slow frame in three", [](int i) { return i % 3 == 0 ? 60.0 : 9.0; }, 0},
        {"slow from the second verdict on", [](int i) { return i <= kFirstVerdict ? 9.0 : 25.0; },
         kFirstVerdict + EffectsGovernor::kWindow},
    };
    for (const Case& c : cases) EXPECT_EQ(DecidedAt(3000, c.workMs), c.decidedAt) << c.what;
}
