// Whole runs of the bot on levels laid out on the beat: every coin is taken on the frame the
// run's timeline says it will be, on a level of each difficulty with jumps, loops and a vertical
// loop, and the splash into the pool comes.

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/run_geometry.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawner.hpp"
#include "tests/app/app_run.hpp"

namespace {

namespace rg = run_geometry;

constexpr const char* kRideToTheEnd = R"([{"wait_scene": "PrivacyScene"},
    {"press": "AcceptButton"}, {"wait_scene": "FinalLevel", "timeout_frames": 30000}])";

// One frame of the run: where the song was as the frame began and where the player stood across
// the slide once it had moved.
struct Frame {
    double song = -1;
    float x = 0;
};

struct Pickup {
    int frame = 0;
    float x = 0, z = 0;
};

class OnTheBeatTest : public AppRunTest, public ::testing::WithParamInterface<int> {
protected:
    void Watch() {
        sink = engine::events::AddSink([this](const engine::events::Logged& logged) {
            const engine::events::Json e = logged.Parse();
            const std::string kind = e.value("kind", "");
            if (kind == "state") poweredUp = e.value("name", "") == "POWER_UP";
            // A power-up's wide reach takes coins early, by design.
            if (kind == "pickup" && e.value("tag", "") == "collectableItem" && !poweredUp)
                pickups.push_back(
                    {static_cast<int>(frames.size()), e.value("x", 0.f), e.value("z", 0.f)});
        });
        afterFrame = [this] {
            Frame f;
            const AudioManager* audio = AudioManager::Instance();
            const engine::AudioSource* music = audio ? audio->musicAudioSource.Get() : nullptr;
            // The music has moved on by the frame just played since the frame's update ran.
            if (music && music->isPlaying()) f.song = music->time() - music->pitch / 60.0;
            if (const PlayerController* p = Floatwell::Core::CurrentRun().player.Get()) {
                f.x = p->transform().position().x;
                specials[0] = specials[0] || p->Phase() == PlayerPhase::Jumping;
                specials[1] = specials[1] || p->Phase() == PlayerPhase::Looping;
                specials[2] = specials[2] || p->Phase() == PlayerPhase::VerticalLooping;
            }
            if (const Spawner* s = Floatwell::Core::CurrentRun().spawner.Get())
                timeline = s->Timeline();
            if (const auto* levels = BlockLevelsManager::Instance())
                if (const SongBeats* b = levels->CurrentBeats()) beats = *b;
            frames.push_back(f);
        };
    }
    void TearDown() override {
        engine::events::RemoveSink(sink);
        AppRunTest::TearDown();
    }

    // The first frame on which the player, where the timeline puts it along the slide and where
    // it really was across it, brings the pickup cast within reach of the coin.
    int PredictedFrame(const Pickup& coin) const {
        const float touch = rg::kPickUpRadius + rg::kItemRadius;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].song < 0) continue;
            const auto at = timeline.At(frames[i].song);
            if (!at || !TakesItems(at->phase)) continue;
            const float dz = coin.z - (at->z + rg::kPickUpReach);
            const float dx = coin.x - frames[i].x;
            if (dz <= touch && dx * dx + dz * dz <= touch * touch) return static_cast<int>(i);
        }
        return -1;
    }

    int sink = -1;
    bool poweredUp = false;
    bool specials[3] = {false, false, false};
    std::vector<Frame> frames;
    std::vector<Pickup> pickups;
    RunTimeline timeline;
    SongBeats beats;
};

TEST_P(OnTheBeatTest, EveryCoinIsTakenOnTheFrameTheTimelineSays) {
    frames.reserve(20000);
    Watch();
    ASSERT_EQ(Run(kRideToTheEnd,
                  [](AppOptions& o) {
                      o.level = GetParam();
                      o.autoplay = true;
                  }),
              0);
    EXPECT_TRUE(specials[0] && specials[1] && specials[2]) << "a jump, a loop and a vertical loop";
    ASSERT_GT(pickups.size(), 50u);
    for (const Pickup& coin : pickups) {
        // Laid where the timeline puts the player on one of the song's half beats...
        const auto moment = timeline.SecondsAtZ(coin.z - rg::kBeatItemLead);
        ASSERT_TRUE(moment.has_value());
        const int row = beats.FirstRowAtOrAfter(*moment - 0.125);
        const double nearest = std::min(std::abs(beats.RowSeconds(row) - *moment),
                                        std::abs(beats.RowSeconds(row + 1) - *moment));
        EXPECT_LT(nearest, 0.001) << "coin at z " << coin.z;
        // ...and taken on the frame the player comes within reach of it there.
        EXPECT_NEAR(coin.frame, PredictedFrame(coin), 1) << "coin at z " << coin.z;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Splash into the pool."));
}

// One level of each difficulty.
INSTANTIATE_TEST_SUITE_P(Levels, OnTheBeatTest, ::testing::Values(0, 26, 52));

}  // namespace
