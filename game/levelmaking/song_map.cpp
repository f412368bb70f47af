/*
 * Turns a bar number into seconds, carrying on past the heard downbeats, and picks whole beats out
 * of the half-beat rows.
 */
#include "game/levelmaking/song_map.hpp"

#include <cstddef>

double SongMap::BarStartSeconds(int bar) const {
    if (downbeats.empty()) return 0.0;
    const int n = static_cast<int>(downbeats.size());
    if (bar < n) return downbeats[static_cast<size_t>(bar < 0 ? 0 : bar)];
    // With downbeats 0, 2 and 4, bar 5 gives 4 + 3 * 2 = 10.
    const double last =
        n > 1 ? downbeats[static_cast<size_t>(n - 1)] - downbeats[static_cast<size_t>(n - 2)] : 2.0;
    return downbeats[static_cast<size_t>(n - 1)] + (bar - (n - 1)) * last;
}

std::vector<double> SongMap::BeatSeconds() const {
    std::vector<double> beats;
    beats.reserve(rows.size() / 2 + 1);
    for (size_t r = 0; r < rows.size(); r += 2) beats.push_back(rows[r].seconds);
    return beats;
}
