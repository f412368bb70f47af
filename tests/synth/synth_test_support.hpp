/*
 * Gives the synthesiser tests one shared copy of the song catalogue and measures of level, peak
 * and finiteness that read a stereo buffer without changing it.
 */
#pragma once
// Shared helpers of the synthesiser tests: the committed catalogue and simple signal measures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/songsynth/catalogue.hpp"
#include "tools/songsynth/core/audio.hpp"

namespace synth_test {

// The function-local static loads the file on the first call and keeps the list for the rest of
// the process, so a load failure is reported in whichever test calls first.
inline const std::vector<songsynth::SongSpec>& Songs() {
    static const std::vector<songsynth::SongSpec> songs = [] {
        std::vector<songsynth::SongSpec> out;
        std::string error;
        EXPECT_TRUE(songsynth::LoadSongs(FLOATWELL_SOURCE_DIR "/content/songs.json", out, error)) << error;
        return out;
    }();
    return songs;
}

inline const songsynth::SongSpec& Song(const std::string& id) {
    for (const auto& s : Songs()) {
        if (s.id == id) return s;
    }
    // An unknown id fails the test but still needs something to return, so the first song stands
    // in; this relies on a catalogue that is not empty.
    ADD_FAILURE() << "no song " << id;
    return Songs().front();
}

inline double Rms(const songsynth::StereoBuffer& b, size_t from = 0, size_t to = SIZE_MAX) {
    // The default end is SIZE_MAX, so it is clamped to the buffer; a range left empty measures 0
    // instead of dividing by zero.
    to = std::min(to, b.Frames());
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += 0.5 * (b.left[n] * b.left[n] + b.right[n] * b.right[n]);
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline float Peak(const songsynth::StereoBuffer& b) {
    float peak = 0.0f;
    for (size_t n = 0; n < b.Frames(); ++n) {
        peak = std::max({peak, std::fabs(b.left[n]), std::fabs(b.right[n])});
    }
    return peak;
}

inline bool AllFinite(const songsynth::StereoBuffer& b) {
    for (size_t n = 0; n < b.Frames(); ++n) {
        if (!std::isfinite(b.left[n]) || !std::isfinite(b.right[n])) return false;
    }
    return true;
}

}  // namespace synth_test
