// The player's settings through the whole app: kept across a relaunch, the audio offset taken by
// tapping the calibration as a finger would, and the offset applied where the run and the song
// start together.

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/scenes/options.hpp"
#include "tests/app/app_run.hpp"

namespace {

// From a fresh save to the settings panel, open.
constexpr const char* kToSettings =
    R"({"wait_scene": "PrivacyScene"}, {"press": "AcceptButton"}, {"wait_scene": "MainMenu"},
       {"wait_frames": 30}, {"press": "foldingButton"}, {"wait_frames": 30},
       {"press": "settingsButton"}, {"wait_frames": 30})";

class SettingsAppTest : public AppRunTest {
protected:
    void TearDown() override {
        // The switches are the audio manager's statics: the next test starts with them on.
        AudioManager::musicEnabled = AudioManager::soundEnabled = true;
        AppRunTest::TearDown();
    }
    void Store(const std::map<std::string, int>& entries) {
        auto store = engine::SqliteStore::Open((dir / "save.db").string());
        ASSERT_TRUE(store);
        for (const auto& [key, value] : entries) store->Set(key, value);
    }
};

TEST_F(SettingsAppTest, TheSettingsSurviveARelaunch) {
    float sliderLeft = 0;
    afterFrame = [&] {
        if (Options::instance && Options::instance->steeringSlider)
            sliderLeft = Options::instance->steeringSlider->value;
    };
    ASSERT_EQ(Run(fmt::format(R"([{}, {{"press": "MusicToggle"}}, {{"press": "SoundToggle"}},
                                  {{"press": "SteeringSlider"}}, {{"wait_frames": 5}}])",
                              kToSettings)),
              0);
    EXPECT_EQ(Stored("MUSIC_MUTED"), 1);
    EXPECT_EQ(Stored("SOUND_MUTED"), 1);
    ASSERT_NE(sliderLeft, 10.f) << "the press on the slider's middle moves it off 1.0x";
    EXPECT_EQ(Stored("STEERING_SENSITIVITY_PERCENT"), static_cast<int>(sliderLeft * 10));

    // A new launch starts as a new process would: the switches on until the save says otherwise.
    AudioManager::musicEnabled = AudioManager::soundEnabled = true;
    struct Shown {
        bool music = true, sound = true;
        float steering = 0;
        std::string steeringText;
    } shown;
    afterFrame = [&] {
        const Options* o = Options::instance.Get();
        if (!o || !o->musicToggle) return;
        shown = {o->musicToggle->isOn, o->soundToggle->isOn, o->steeringSlider->value,
                 o->steeringText->text};
    };
    ASSERT_EQ(Run(R"([{"wait_scene": "MainMenu"}, {"wait_frames": 10}])"), 0);
    EXPECT_FALSE(AudioManager::musicEnabled);
    EXPECT_FALSE(AudioManager::soundEnabled);
    EXPECT_FALSE(shown.music);
    EXPECT_FALSE(shown.sound);
    EXPECT_EQ(shown.steering, sliderLeft);
    EXPECT_EQ(shown.steeringText, fmt::format("{:.1f}x", sliderLeft / 10));
    // Muted stays muted: the menu's and the splash's sounds did not play.
    EXPECT_TRUE(events->OfKind(engine::events::EventKind::SOUND).empty());
}

// Frames of 5 ms, so a click every 0.6 s is 120 frames and 80 ms is 16.
constexpr int kBeatFrames = 120;

// The settings, then the calibration tapped at these frames after each click, then Save.
std::string CalibrationScript(const std::vector<int>& lateFrames) {
    std::string s =
        fmt::format(R"([{}, {{"frame_time": 0.005}}, {{"press": "CalibrateButton"}})", kToSettings);
    // The track starts as the press lets go; a tap pressed n frames later lands n frames into
    // the beat, and each press takes a frame of its own for the release.
    int previous = 0;
    for (size_t i = 0; i < lateFrames.size(); ++i) {
        const int wait = i == 0 ? lateFrames[0] : kBeatFrames + lateFrames[i] - previous - 1;
        s += fmt::format(R"(, {{"wait_frames": {}}}, {{"press": "TapArea"}})", wait);
        previous = lateFrames[i];
    }
    return s + R"(, {"wait_frames": 3}, {"press": "SaveOffsetButton"}, {"wait_frames": 3}])";
}

TEST_F(SettingsAppTest, TapsEightyMsLateStoreAboutEightyMs) {
    // A steady finger 80 ms behind the clicks, give or take 10 ms.
    ASSERT_EQ(Run(CalibrationScript({16, 17, 15, 18, 14, 16, 16, 17, 15, 16, 18, 14, 16, 15})), 0);
    EXPECT_NEAR(Stored("AUDIO_OFFSET_MS"), 80, 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Audio offset saved: +80 ms"));
}

TEST_F(SettingsAppTest, TapsTooUnevenStoreNothingAndSaySo) {
    std::vector<int> scattered;
    for (int i = 0; i < 14; ++i) scattered.push_back(i * 37 % kBeatFrames);
    ASSERT_EQ(Run(CalibrationScript(scattered)), 0);
    EXPECT_EQ(Stored("AUDIO_OFFSET_MS"), -1) << "nothing may be stored";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, AudioOffsetCalibration::kTooUneven));
}

TEST_F(SettingsAppTest, TheOffsetMovesEveryPickupAgainstTheMusic) {
    struct Case {
        int level;
        int offsetMs;
        double pitch;
    };
    const Case cases[] = {{0, 120, 1.0}, {0, -120, 1.0}, {26, 120, 1.1087}};
    // The song's time after each frame, by frame: a pickup of frame f sees that of frame f - 1.
    std::map<uint64_t, double> song;
    afterFrame = [&] {
        const AudioManager* audio = AudioManager::Instance();
        if (audio && audio->musicAudioSource)
            song[engine::Time::frameCount()] = audio->musicAudioSource->timeSamples() / 44100.0;
    };
    std::string script = "[";
    for (int i = 0; i < 6; ++i)
        script += R"({"wait_event": {"kind": "pickup", "tag": "collectableItem"}}, )";
    script += R"({"quit": true}])";
    // Frames of the coins taken and the song's time at each.
    auto play = [&](int level, int offsetMs, std::vector<uint64_t>& frames,
                    std::vector<double>& songAt) {
        std::filesystem::remove(dir / "save.db");
        Store({{"PRIVACY_POLICY_SHOWN", 1}, {"AUDIO_OFFSET_MS", offsetMs}});
        song.clear();
        ASSERT_EQ(Run(script,
                      [level](AppOptions& o) {
                          o.level = level;
                          o.autoplay = true;
                      }),
                  0);
        frames.clear();
        songAt.clear();
        for (const auto& e : events->OfKind(engine::events::EventKind::PICKUP)) {
            frames.push_back(e["frame"].get<uint64_t>());
            songAt.push_back(song[frames.back() - 1]);
        }
        ASSERT_GE(frames.size(), 6u);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.offsetMs << " ms");
        std::vector<uint64_t> framesWithout, framesWith;
        std::vector<double> songWithout, songWith;
        play(c.level, 0, framesWithout, songWithout);
        play(c.level, c.offsetMs, framesWith, songWith);
        // The run itself is the same, coin for coin; only the song has moved under it.
        EXPECT_EQ(framesWith, framesWithout);
        for (size_t i = 0; i < framesWith.size() && i < framesWithout.size(); ++i) {
            // In listening time, the song's own time over its pitch.
            const double movedMs = (songWith[i] - songWithout[i]) / c.pitch * 1000;
            EXPECT_NEAR(movedMs, c.offsetMs, 0.5) << "coin " << i;
        }
    }
}

}  // namespace
