#pragma once
// Turns a player's taps along a steady click track into how late they hear the game's sound.
//
// Each tap is taken as the time since the latest click was heard, so a tap exactly on a click
// reads 0 and one just before it reads almost a beat. The taps are unwrapped around their own
// circular mean (a player who hears everything 280 ms late taps on both sides of the half beat),
// the mean kept within -1/3 to +2/3 of a beat (-200 to +400 ms at 100 bpm), since sound arrives
// late far more often than early. Outliers (a missed click, a double tap) are left out: taps
// further from the median than three robust standard deviations (1.4826 x the median absolute
// deviation), and never closer than 30 ms. The result is the median of the rest.
//
// Taps too uneven to trust are not steady, and their offset is not to be kept: a robust standard
// deviation above 50 ms (along a metronome most people's taps spread 20 to 40 ms), or more than
// a quarter of the taps left out.

#include <optional>
#include <vector>

class TapCalibration {
public:
    static constexpr int kLeastTaps = 12;
    static constexpr double kMostSpreadSeconds = 0.050;
    static constexpr double kMostOutlierShare = 0.25;
    static constexpr double kOutlierDeviations = 3.0;
    static constexpr double kOutlierFloorSeconds = 0.030;

    // `beatSeconds`: the time from one click to the next.
    explicit TapCalibration(double beatSeconds);

    void Clear() { taps_.clear(); }
    // A tap `sinceClick` seconds after the latest click was heard (0 up to a beat).
    void AddTap(double sinceClick);
    int Taps() const { return static_cast<int>(taps_.size()); }

    struct Result {
        // How late the taps came, in seconds (negative: early).
        double offsetSeconds = 0;
        // The taps' robust standard deviation, in seconds, and how many were left out.
        double spreadSeconds = 0;
        int leftOut = 0;
        bool steady = false;
    };
    // None before kLeastTaps taps.
    std::optional<Result> Evaluate() const;

private:
    double beat_;
    std::vector<double> taps_;
    // Working copies, kept so a tap does not allocate once the first few have grown them.
    mutable std::vector<double> offsets_, work_;
};
