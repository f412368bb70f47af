// What the analysis makes of a recording: the beats where they were played, even as the tempo
// drifts; the first beat of each bar; a louder stretch as a chorus; and one reason for a
// recording the game cannot ride.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/music_listening.hpp"
#include "game/mysongs/recording_map.hpp"
#include "test_signals.hpp"

namespace {

using namespace mysongstest;

bool Map(const std::vector<float>& mono, RecordingMap& out, std::string& problem) {
    const engine::HeardMusic heard = engine::ListenToMusic(mono.data(), mono.size(), kRate);
    return MapRecording(mono.data(), mono.size(), kRate, heard, out, problem);
}

// How far each beat the map keeps while the loop plays lies from the nearest beat played, in
// seconds.
std::vector<double> Misses(const SongMap& map, const std::vector<double>& played) {
    std::vector<double> misses;
    for (double kept : map.BeatSeconds()) {
        if (kept > played.back() + 0.05) continue;
        auto after = std::lower_bound(played.begin(), played.end(), kept);
        double best = 1e9;
        if (after != played.end()) best = *after - kept;
        if (after != played.begin()) best = std::min(best, kept - *(after - 1));
        misses.push_back(best);
    }
    std::sort(misses.begin(), misses.end());
    return misses;
}

struct LoopCase {
    const char* name;
    double startBpm, endBpm;
};

class DrumLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(DrumLoops, BeatsLandOnThePlayedBeatsAndBarsOnTheirFirstBeat) {
    DrumLoop loop;
    loop.startBpm = GetParam().startBpm;
    loop.endBpm = GetParam().endBpm;
    std::vector<double> played;
    const std::vector<float> mono = MakeDrumLoop(loop, &played);
    RecordingMap out;
    std::string problem;
    ASSERT_TRUE(Map(mono, out, problem)) << problem;

    const std::vector<double> misses = Misses(out.map, played);
    ASSERT_FALSE(misses.empty());
    EXPECT_LT(misses[misses.size() / 2], 0.008);
    EXPECT_LT(misses.back(), 0.025);
    // The beat is carried back over the start, before the tracker locked on.
    EXPECT_LT(out.map.BeatSeconds().front(), played[4] + 0.01);
    // Every bar starts on a played bar's first beat (the one with the bass note).
    for (int bar = 0; bar < out.map.bars; ++bar) {
        const double downbeat = out.map.BarStartSeconds(bar);
        const auto near = std::min_element(played.begin(), played.end(), [&](double a, double b) {
            return std::abs(a - downbeat) < std::abs(b - downbeat);
        });
        EXPECT_EQ((near - played.begin()) % 4, 0) << "bar " << bar << " at " << downbeat;
    }
    EXPECT_NEAR(out.bpm, 0.5 * (loop.startBpm + loop.endBpm), 3.0);
    // Two rows a beat, the half beats halfway.
    ASSERT_GE(out.map.rows.size(), 4u);
    const SongRow& half = out.map.rows[1];
    EXPECT_DOUBLE_EQ(half.beat, 0.5);
    EXPECT_NEAR(half.seconds, 0.5 * (out.map.rows[0].seconds + out.map.rows[2].seconds), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Tempi, DrumLoops,
                         testing::Values(LoopCase{"Steady120", 120, 120},
                                         LoopCase{"DriftingUp", 112, 128},
                                         LoopCase{"SlowAndDrifting", 90, 96}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingMap, ALouderStretchIsAChorusAndTheSplashComesWhileTheMusicPlays) {
    DrumLoop loop;
    loop.seconds = 60;
    loop.loudFromBeat = 48;
    loop.loudToBeat = 96;
    std::vector<double> played;
    const std::vector<float> mono = MakeDrumLoop(loop, &played);
    RecordingMap out;
    std::string problem;
    ASSERT_TRUE(Map(mono, out, problem)) << problem;
    bool chorus = false;
    for (const SongRow& row : out.map.rows)
        if (std::abs(row.seconds - played[70]) < 0.01)
            chorus = row.section == SongSectionKind::Chorus ||
                     row.section == SongSectionKind::FinalChorus;
    EXPECT_TRUE(chorus);
    EXPECT_LE(out.map.LastDownbeatSeconds(), out.audibleTo - 1.0);
}

TEST(RecordingMap, TheBeatIsCarriedThroughABreakButNotHeardThere) {
    DrumLoop loop;
    loop.seconds = 60;
    loop.breakFromBeat = 48;
    loop.breakToBeat = 64;
    std::vector<double> played;
    const std::vector<float> mono = MakeDrumLoop(loop, &played);
    RecordingMap out;
    std::string problem;
    ASSERT_TRUE(Map(mono, out, problem)) << problem;
    auto heardAt = [&](double seconds) {
        for (const SongRow& row : out.map.rows)
            if (std::abs(row.seconds - seconds) < 0.03) return std::optional<bool>(row.beatHeard);
        return std::optional<bool>();
    };
    EXPECT_EQ(heardAt(played[56]), false);
    EXPECT_EQ(heardAt(played[30]), true);
    EXPECT_EQ(heardAt(played[80]), true);
}

struct RefusedCase {
    const char* name;
    std::vector<float> (*make)();
    const char* reason;
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WithOneReason) {
    RecordingMap out;
    std::string problem;
    EXPECT_FALSE(Map(GetParam().make(), out, problem));
    EXPECT_EQ(problem, GetParam().reason);
}

const char* kNoBeat = "has no steady beat to ride (a piece without drums or pulse?)";

INSTANTIATE_TEST_SUITE_P(
    Recordings, Refused,
    testing::Values(RefusedCase{"Silence", [] { return Silence(40); }, "is silent"},
                    // A hiss at -70 dB is still silence to ride.
                    RefusedCase{"Hiss", [] { return Noise(40, 0.0003f, 5); }, "is silent"},
                    RefusedCase{"Noise", [] { return Noise(40, 0.3f, 3); }, kNoBeat},
                    RefusedCase{"Pad", [] { return Pad(40); }, kNoBeat}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
