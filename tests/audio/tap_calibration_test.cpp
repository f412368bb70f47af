#include <gtest/gtest.h>

#include <vector>

#include "game/audio/tap_calibration.hpp"

namespace {

constexpr double kBeat = 0.6;

// Taps given as ms after the click they were meant for (negative: before it), the way a player
// makes them; each is read as the time since the latest click heard.
std::optional<TapCalibration::Result> Evaluate(const std::vector<double>& lateMs) {
    TapCalibration calibration(kBeat);
    for (double ms : lateMs) calibration.AddTap(ms / 1000);
    return calibration.Evaluate();
}

std::vector<double> Repeat(double ms, int count) {
    return std::vector<double>(static_cast<size_t>(count), ms);
}

TEST(TapCalibration, TheOffsetIsTheMedianOfTheTapsAroundTheirClicks) {
    struct Case {
        const char* what;
        std::vector<double> lateMs;
        double offsetMs;
        int leftOut;
    };
    const std::vector<double> jitter = {70, 95, 80, 88, 62, 79, 101, 75, 84, 90, 66, 81, 77, 93};
    const std::vector<Case> cases = {
        {"steady taps 80 ms late", Repeat(80, 12), 80, 0},
        {"a steady player's spread", jitter, 80.5, 0},
        {"a little early", Repeat(-40, 12), -40, 0},
        // 280 to 320 ms late lies on both sides of the half beat: the taps must not split.
        {"around the half beat",
         {280, 320, 300, 290, 310, 305, 295, 300, 285, 315, 300, 300},
         300,
         0},
        {"as late as Bluetooth gets", Repeat(390, 12), 390, 0},
        // A missed click and a double tap are left out rather than pulling the median.
        {"two stray taps",
         [&] {
             std::vector<double> taps = jitter;
             taps.push_back(400);
             taps.push_back(-150);
             return taps;
         }(),
         80.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = Evaluate(c.lateMs);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->steady);
        EXPECT_NEAR(result->offsetSeconds * 1000, c.offsetMs, 0.5);
        EXPECT_EQ(result->leftOut, c.leftOut);
    }
}

TEST(TapCalibration, TapsTooUnevenToTrustAreNotSteady) {
    // Spread over the whole beat: nobody tapping along a click does this.
    std::vector<double> scattered;
    for (int i = 0; i < 16; ++i) scattered.push_back(i * 37.0);
    // Two players' worth of taps: half 0 ms late, half 150 ms late.
    std::vector<double> split = Repeat(0, 8);
    for (double ms : Repeat(150, 8)) split.push_back(ms);
    // Mostly steady, but a third of the taps off in the weeds.
    std::vector<double> wild = Repeat(100, 10);
    for (double ms : {-200.0, 380.0, 250.0, -120.0, 330.0}) wild.push_back(ms);
    for (const auto& taps : {scattered, split, wild}) {
        const auto result = Evaluate(taps);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->steady)
            << "spread " << result->spreadSeconds << " s, " << result->leftOut << " left out";
    }
}

TEST(TapCalibration, TwelveTapsAreNeededAndClearStartsOver) {
    TapCalibration calibration(kBeat);
    for (int i = 0; i < TapCalibration::kLeastTaps - 1; ++i) calibration.AddTap(0.08);
    EXPECT_FALSE(calibration.Evaluate());
    calibration.AddTap(0.08);
    EXPECT_TRUE(calibration.Evaluate());
    calibration.Clear();
    EXPECT_EQ(calibration.Taps(), 0);
    EXPECT_FALSE(calibration.Evaluate());
}

}  // namespace
