// Sums of money saturate at 0 and at the most a balance holds; none of them wraps.

#include <gtest/gtest.h>

#include <climits>

#include "game/core/money.hpp"

namespace {

using namespace Floatwell::Core;

TEST(Money, TheMostABalanceHoldsIsNineNines) {
    EXPECT_EQ(kMaxCoins, 999'999'999);
}

TEST(Money, SumsAndProductsSaturateInsteadOfWrapping) {
    struct Case {
        const char* what;
        int got, expected;
    };
    const Case cases[] = {
        {"an ordinary sum", AddCoins(70, 30), 100},
        {"a sum one past the most", AddCoins(kMaxCoins, 1), kMaxCoins},
        {"a balance from before the bound plus a reward", AddCoins(2'147'483'600, 103), kMaxCoins},
        {"two of the largest ints", AddCoins(INT_MAX, INT_MAX), kMaxCoins},
        {"a sum below 0", AddCoins(5, -10), 0},
        {"the smallest ints", AddCoins(INT_MIN, INT_MIN), 0},
        {"a doubling", MultiplyCoins(57, 2), 114},
        {"a doubling past the most", MultiplyCoins(600'000'000, 2), kMaxCoins},
        {"a tripled largest int", MultiplyCoins(INT_MAX, 3), kMaxCoins},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// Counters end on the very balance, even where a float could not hold it.
TEST(Money, ACountEndsOnItsTarget) {
    EXPECT_EQ(CountCoins(0, kMaxCoins, 1.f), kMaxCoins);
    EXPECT_EQ(CountCoins(kMaxCoins, 0, 1.f), 0);
    EXPECT_EQ(CountCoins(kMaxCoins - 1, kMaxCoins, 0.f), kMaxCoins - 1);
    EXPECT_EQ(CountCoins(100, 200, 0.5f), 150);
    EXPECT_EQ(CountCoins(100, 200, 7.f), 200) << "past the end stays at the end";
}

}  // namespace
