// The calibration's click track and the output latency it and the run's song lead count on.

#include <gtest/gtest.h>

#include "audio_manager_fixture.hpp"
#include "engine/audio/null_output.hpp"
#include "game/core/player_settings.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/scenes/audio_offset_calibration.hpp"

namespace {

// A device that holds its sound this long after the mix, as a phone or wireless headphones do.
class LatentOutput : public engine::NullAudioOutput {
public:
    explicit LatentOutput(double seconds) : seconds_(seconds) {}
    double LatencySeconds() const override { return seconds_; }

private:
    double seconds_;
};

class ClickTrackTest : public AudioManagerFixture {
protected:
    void BootWithClick(double latency) {
        audio.SetOutput(std::make_unique<LatentOutput>(latency), engine::AudioOutputKind::Null);
        sounds->sounds->push_back(
            SoundInfo{SoundID::CALIBRATION_CLICK, audiotest::SineClip("click", 0.6)});
        Boot();
    }
};

TEST_F(ClickTrackTest, TheTimeSinceAClickCountsWhatTheDeviceStillHolds) {
    BootWithClick(0.05);
    EXPECT_FALSE(manager->SecondsSinceHeardClick()) << "no track, no clicks";
    EXPECT_DOUBLE_EQ(manager->ClickTrackBeatSeconds(), 0.6);
    manager->PlayClickTrack();
    struct Case {
        int frames;    // of 1/60 s since the track started
        double since;  // seconds since the latest click reached the ear
    };
    // 2 frames in, the first click is not heard yet: it is the one before that counts.
    int done = 0;
    for (Case c : {Case{2, 0.6 + 2 / 60.0 - 0.05}, Case{10, 10 / 60.0 - 0.05},
                   Case{40, 40 / 60.0 - 0.6 - 0.05}}) {
        SCOPED_TRACE(c.frames);
        Run((c.frames - done) / 60.0);
        done = c.frames;
        ASSERT_TRUE(manager->SecondsSinceHeardClick());
        EXPECT_NEAR(*manager->SecondsSinceHeardClick(), c.since, 1e-4);
    }
    manager->StopClickTrack();
    EXPECT_FALSE(manager->SecondsSinceHeardClick());
}

TEST_F(ClickTrackTest, TheSongLeadIsTheStoredOffsetPlusTheDevicesLatency) {
    BootWithClick(0.04);
    EXPECT_NEAR(PlayerSettings::SongLeadSeconds(), 0.04, 1e-9) << "without a calibration";
    auto* save = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    save->Init();
    PlayerSettings::SetAudioOffsetMs(-100);
    EXPECT_NEAR(PlayerSettings::SongLeadSeconds(), -0.06, 1e-9);
    save->Clear();
}

TEST_F(ClickTrackTest, TheCalibrationStopsItsTrackWhenItCloses) {
    BootWithClick(0);
    auto* panel = engine::GameObject::Create("Calibration");
    auto* calibration = panel->AddComponent<AudioOffsetCalibration>();
    panel->SetActive(false);
    calibration->Open();
    Run(0.1);
    EXPECT_TRUE(manager->clickTrackSource->isPlaying());
    // The track plays whatever the sound switch says: the player asked for it.
    AudioManager::soundEnabled = false;
    calibration->Close();
    EXPECT_FALSE(manager->clickTrackSource->isPlaying());
    calibration->Open();
    EXPECT_TRUE(manager->clickTrackSource->isPlaying());
}

}  // namespace
