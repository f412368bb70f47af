/*
 * Checks that RandomSource draws integers below the upper bound, repeats its sequence for a seed
 * and spreads its values.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"

using engine::RandomSource;

TEST(RandomTest, IntegerRangeExcludesTheTopAndCollapsesWhenEmpty) {
    RandomSource r(7);
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Collected over 100 draws, since two seeds may agree on a single one.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, EveryValueOfASmallRangeComesUp) {
    RandomSource r(1);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) ++seen[r.Range(0, 4)];
    // An even spread gives about 100 each; the fixed seed makes the counts repeatable.
    for (int n : seen) EXPECT_GT(n, 60);
}
