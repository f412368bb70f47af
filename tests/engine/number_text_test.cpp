/*
 * Compares NumberText's output with exact strings for a double, a float, and a double rounded to a
 * given number of decimals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/number_text.hpp"

namespace {

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Negative zero loses its sign, and 1e21 is written with an exponent.
    for (Case c : {Case{90, "90"}, Case{0, "0"}, Case{-0.0, "0"}, Case{-45, "-45"},
                   Case{1.326, "1.326"}, Case{0.5, "0.5"}, Case{1e21, "1e+21"},
                   Case{std::nan(""), "nan"}, Case{std::numeric_limits<double>::infinity(), "inf"}})
        EXPECT_EQ(engine::NumberText(c.value), c.text) << c.text;
}

TEST(NumberText, AFloatKeepsItsOwnShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Widened to double first, 0.1f would read "0.10000000149011612".
    for (Case c : {Case{0.1f, "0.1"}, Case{90.f, "90"}, Case{1.326f, "1.326"}, Case{0.3f, "0.3"}})
        EXPECT_EQ(engine::NumberText(c.value), c.text) << c.text;
}

TEST(NumberText, AMeasurementIsRoundedThenWrittenShortest) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes first and trailing zeros go after it: 89.96 to one decimal is 90.0, written
    // "90". -0.04 rounds to zero and must not come out as "-0".
    for (Case c : {Case{2.5, 3, "2.5"}, Case{1.23456, 3, "1.235"}, Case{89.96, 1, "90"},
                   Case{101.64, 1, "101.6"}, Case{-0.04, 1, "0"}, Case{3.0, 1, "3"}})
        EXPECT_EQ(engine::NumberText(c.value, c.decimals), c.text) << c.text;
}

}  // namespace
