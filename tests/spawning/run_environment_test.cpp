// What the block levels manager reads of a run from the scene: how the level's block templates
// ride, which feeds the run's timeline and its estimated length.

#include "engine/core/game_object.hpp"
#include "game/spawning/scene_run_environment.hpp"
#include "spawning_fixture.hpp"

using namespace spawning_test;

namespace {

// The scene's answers, with a song playing so the estimate is made.
struct SceneWithSong : SceneRunEnvironment {
    bool MusicHasClip() const override { return true; }
};

class RunEnvironmentTest : public SpawningWorld {
protected:
    SceneWithSong env;

    Block* FirstTemplate(BlockType kind) {
        auto& byType = spawnerManager->levelDatas.front().levelBlocksByType;
        return byType[kind].empty() ? nullptr : byType[kind].front();
    }
};

TEST_F(RunEnvironmentTest, TheLevelsFirstTemplateOfAKindGivesItsRide) {
    BlockRide loop(897.f);
    loop.Add(RidePhase::Slide, 40.f);
    loop.Add(RidePhase::Rider, 760.f, 4.f);
    loop.Add(RidePhase::Slide, 897.f);
    FirstTemplate(BlockType::LOOP_SINGLE)->ride = loop;
    EXPECT_EQ(env.RideOf(0, BlockType::LOOP_SINGLE), loop);
    // A kind the level has no design of rides straight through.
    EXPECT_EQ(env.RideOf(0, BlockType::ARCH), DefaultRide(BlockType::ARCH));

    // The estimate is the timeline from the player's start through every block.
    levels->SetEnvironment(&env);
    Sequence({BlockType::NORMAL, BlockType::LOOP_SINGLE});
    const double expected = loop.Seconds() + FirstTemplate(BlockType::NORMAL)->ride.Seconds() -
                            (env.PlayerStartZ() - env.FirstBlockZ()) / run_geometry::kRunSpeed;
    EXPECT_NEAR(levels->GetTrackTotalTimeToGetThrough(), expected, 1e-3);
}

TEST(RunEnvironmentWithoutScene, AnswersTheDefaults) {
    SceneRunEnvironment env;
    EXPECT_EQ(env.RideOf(0, BlockType::LOOP_VERTICAL), DefaultRide(BlockType::LOOP_VERTICAL));
    EXPECT_FLOAT_EQ(env.FirstBlockZ(), -330.f);
    EXPECT_EQ(env.InitialBlocks(), 4);
    EXPECT_FALSE(env.HasPlayer());
}

}  // namespace
