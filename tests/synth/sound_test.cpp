// The sound effects: each one renders, is short, audible and clean; the countdown is timed to
// the start of the run.

#include "synth_test_support.hpp"
#include "tools/songsynth/render.hpp"
#include "tools/songsynth/sfx/sound_effects.hpp"

using namespace songsynth;

TEST(SynthSounds, EverySoundRendersShortAudibleAndUnclipped) {
    for (std::string_view id : SoundEffectIds()) {
        StereoBuffer audio;
        std::string error;
        ASSERT_TRUE(RenderSound({std::string(id), "x"}, audio, error)) << id;
        const double seconds = static_cast<double>(audio.Frames()) / kSampleRate;
        EXPECT_GT(seconds, 0.05) << id;
        EXPECT_LT(seconds, 4.5) << id;
        EXPECT_TRUE(synth_test::AllFinite(audio)) << id;
        EXPECT_GT(synth_test::Peak(audio), DbToGain(-12.0f)) << id;
        EXPECT_LE(synth_test::Peak(audio), DbToGain(-0.9f)) << id;
    }
    StereoBuffer audio;
    std::string error;
    EXPECT_FALSE(RenderSound({"NOT_A_SOUND", "x"}, audio, error));
    EXPECT_NE(error.find("NOT_A_SOUND"), std::string::npos);
}

TEST(SynthSounds, CountdownBeepsStartOnTheirMarksAndGoComesWithTheRun) {
    StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(RenderSound({"UI_COUNTDOWN", "ui_countdown"}, audio, error));
    const size_t window = kSampleRate / 50;
    for (double mark : kCountdownBeepSeconds) {
        const size_t at = static_cast<size_t>(mark * kSampleRate);
        double before = synth_test::Rms(audio, at > window ? at - window : 0, at);
        double after = synth_test::Rms(audio, at, at + window);
        EXPECT_GT(after, 4.0 * before + 1e-4) << "beep at " << mark;
    }
    EXPECT_NEAR(kCountdownBeepSeconds[3], 3.34, 1e-9);
}

TEST(SynthSounds, TheCalibrationClickIsOneBeatAt100BpmWithItsTickRightAtTheStart) {
    StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(RenderSound({"CALIBRATION_CLICK", "calibration_click"}, audio, error));
    // Looped, its length is the click track's tempo.
    EXPECT_EQ(audio.Frames(), static_cast<size_t>(0.6 * kSampleRate));
    // The player taps on the onset: loud within the first 5 ms, and nothing later that a tap
    // could be aimed at instead.
    const size_t ms = kSampleRate / 1000;
    const double onset = synth_test::Rms(audio, 0, 5 * ms);
    EXPECT_GT(onset, 0.05);
    EXPECT_LT(synth_test::Rms(audio, 60 * ms, audio.Frames()), onset / 100);
}
