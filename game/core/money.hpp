#pragma once
// The bounds of money. A balance, a run's takings and their sums are whole coins from 0 to
// kMaxCoins: every sum and product saturates there instead of wrapping, so no amount of play
// and no edited save can turn a fortune into a debt.

#include <algorithm>
#include <cstdint>

namespace Floatwell::Core {

// The most coins a balance holds: nine nines, which the counters show in full, and far enough
// below the int range that two balances added together still fit before they are clamped.
inline constexpr int kMaxCoins = 999'999'999;

constexpr int ClampCoins(int64_t coins) {
    return static_cast<int>(std::clamp<int64_t>(coins, 0, kMaxCoins));
}
constexpr int AddCoins(int coins, int more) {
    return ClampCoins(int64_t{coins} + more);
}
constexpr int MultiplyCoins(int coins, int factor) {
    return ClampCoins(int64_t{coins} * factor);
}

// A counter on its way from one balance to another, `t` from 0 to 1. In double: a float cannot
// hold every balance up to kMaxCoins, and a count must end on the very number.
constexpr double CountCoins(int from, int to, float t) {
    return from + (static_cast<double>(to) - from) * std::clamp(static_cast<double>(t), 0.0, 1.0);
}

}  // namespace Floatwell::Core
