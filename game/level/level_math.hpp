#pragma once
// Rounding as the level code needs it: to the nearest integer with halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4), and safe for any float, NaN and infinities included.

#include <cmath>
#include <cstdint>
#include <limits>

namespace level_math {

// Nearest integer, halves to even, clamped into [lo, hi]; NaN gives lo.
inline int RoundHalfEvenClamped(float value, int lo, int hi) {
    if (std::isnan(value)) return lo;
    if (value <= static_cast<float>(lo)) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    // Under the default rounding mode nearbyint rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

inline int RoundHalfEven(float value) {
    return RoundHalfEvenClamped(value, std::numeric_limits<int>::min() / 2,
                                std::numeric_limits<int>::max() / 2);
}

}  // namespace level_math
