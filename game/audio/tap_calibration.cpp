/*
 * Collects taps as positions within one beat and, on demand, reduces them to one offset with its
 * spread. Evaluate works in stages that feed each other: circular mean, unwrapping around it,
 * robust spread, outlier removal, final median. It rebuilds its working vectors on each call, so
 * it can be repeated as taps come in.
 */
#include "game/audio/tap_calibration.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 1.4826 x the median absolute deviation estimates the standard deviation of normal taps.
constexpr double kDeviationsPerMad = 1.4826;
constexpr int kReservedTaps = 64;

// The median of `values`, which it reorders.
double Median(std::vector<double>& values) {
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    // nth_element leaves the values before mid no greater than the upper one, so their largest is
    // the other middle value.
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

// `x` moved by whole beats into [from, from + beat).
double IntoBeatFrom(double x, double from, double beat) {
    // With a beat of 0.6 and from 0, an x of -0.1 gives floor -1 and so 0.5.
    return x - std::floor((x - from) / beat) * beat;
}

}  // namespace

TapCalibration::TapCalibration(double beatSeconds) : beat_(beatSeconds) {
    taps_.reserve(kReservedTaps);
    offsets_.reserve(kReservedTaps);
    work_.reserve(kReservedTaps);
}

void TapCalibration::AddTap(double sinceClick) {
    if (beat_ <= 0 || !std::isfinite(sinceClick)) return;
    taps_.push_back(IntoBeatFrom(sinceClick, 0, beat_));
}

std::optional<TapCalibration::Result> TapCalibration::Evaluate() const {
    if (Taps() < kLeastTaps || beat_ <= 0) return std::nullopt;

    double sinSum = 0, cosSum = 0;
    for (double tap : taps_) {
        // Averaging angles instead of times puts the centre of 0.59 and 0.01 in a 0.6 s beat at 0,
        // not at 0.3.
        const double angle = 2 * std::numbers::pi * tap / beat_;
        sinSum += std::sin(angle);
        cosSum += std::cos(angle);
    }
    const double centre = IntoBeatFrom(std::atan2(sinSum, cosSum) / (2 * std::numbers::pi) * beat_,
                                       -beat_ / 3, beat_);

    offsets_.clear();
    for (double tap : taps_) offsets_.push_back(IntoBeatFrom(tap, centre - beat_ / 2, beat_));
    work_.assign(offsets_.begin(), offsets_.end());
    const double median = Median(work_);
    for (double& x : work_) x = std::abs(x - median);
    const double spread = kDeviationsPerMad * Median(work_);
    const double reach = std::max(kOutlierDeviations * spread, kOutlierFloorSeconds);

    work_.clear();
    for (double x : offsets_)
        if (std::abs(x - median) <= reach) work_.push_back(x);
    Result result;
    result.leftOut = Taps() - static_cast<int>(work_.size());
    result.spreadSeconds = spread;
    // Never empty: at least half the taps lie within the median deviation, and reach is no less
    // than that.
    result.offsetSeconds = Median(work_);
    result.steady = spread <= kMostSpreadSeconds && result.leftOut <= kMostOutlierShare * Taps();
    return result;
}
