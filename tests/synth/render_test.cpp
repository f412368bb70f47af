// Rendered songs: audible, never clipping, repeatable, and exactly as long as their beats.

#include "tools/songsynth/render.hpp"
#include "synth_test_support.hpp"
#include "tools/songsynth/mix/mixer.hpp"

using namespace songsynth;
using synth_test::Songs;

// Renders songs in memory and measures the samples. The second argument of RenderSong limits the
// length in seconds, and 0 renders the whole song, so the first two cases stay short and the last
// covers one full song.
TEST(SynthRender, EverySongsOpeningIsAudibleAndBelowFullScale) {
    for (const SongSpec& song : Songs()) {
        StereoBuffer audio;
        std::string error;
        ASSERT_TRUE(RenderSong(song, 6.0, audio, error)) << song.id << ": " << error;
        ASSERT_EQ(audio.Frames(), static_cast<size_t>(6 * kSampleRate)) << song.id;
        ASSERT_TRUE(synth_test::AllFinite(audio)) << song.id;
        EXPECT_GT(GainToDb(static_cast<float>(synth_test::Rms(audio))), -30.0f) << song.id;
        EXPECT_LE(synth_test::Peak(audio), kCeiling) << song.id;
    }
}

TEST(SynthRender, SameSongSameSamplesOtherSongOtherSamples) {
    StereoBuffer a, b, c;
    std::string error;
    ASSERT_TRUE(RenderSong(synth_test::Song("FLOATIE_FUNK"), 3.0, a, error));
    ASSERT_TRUE(RenderSong(synth_test::Song("FLOATIE_FUNK"), 3.0, b, error));
    ASSERT_TRUE(RenderSong(synth_test::Song("WAVE_RIDER"), 3.0, c, error));
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // One differing channel is enough to tell the songs apart, while equal renders must match in
    // both, sample for sample.
    EXPECT_NE(a.left, c.left);
}

TEST(SynthRender, WholeSongLastsItsBarsAndEndsOnItsLastChord) {
    const SongSpec& song = synth_test::Song("SUNNY_SPLASH");
    StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(RenderSong(song, 0.0, audio, error)) << error;
    const double beats = static_cast<double>(song.bars) * song.beatsPerBar;
    // Beats become seconds, then frames, rounded once at the end: 200 beats at 120 bpm would be
    // 100 s.
    EXPECT_EQ(audio.Frames(),
              static_cast<size_t>(std::llround(beats * 60.0 / song.bpm * kSampleRate)));
    EXPECT_LE(synth_test::Peak(audio), kCeiling);
    // The closing chord rings into the last second (no silent tail), and the file ends faded.
    const size_t frames = audio.Frames();
    // The window is the first half of the last second, which keeps the very end, where the level
    // must fall away, out of the measurement.
    EXPECT_GT(GainToDb(static_cast<float>(
                  synth_test::Rms(audio, frames - kSampleRate, frames - kSampleRate / 2))),
              -45.0f);
    EXPECT_LT(std::fabs(audio.left.back()), 1e-3f);
}
