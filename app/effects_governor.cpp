/*
 * Judges frame times in separate full windows and latches once a window's median exceeds the
 * budget.
 */
#include "app/effects_governor.hpp"

#include <algorithm>

bool EffectsGovernor::Frame(double workMs) {
    // Call 301 is the first one measured.
    if (decided_ || ++seen_ <= kSettleFrames) return false;
    window_[static_cast<size_t>(filled_++)] = workMs;
    if (filled_ < kWindow) return false;
    filled_ = 0;
    std::array<double, kWindow> sorted = window_;
    // Index 60 of 120 is the upper middle value.
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    median_ = sorted[kWindow / 2];
    decided_ = median_ > kBudgetMs;
    return decided_;
}
