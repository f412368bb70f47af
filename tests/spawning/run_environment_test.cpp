// What the block levels manager reads of a run from the scene: the riders' speeds of the first
// loop block templates feed the level-length estimate.

#include "engine/core/game_object.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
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
    // A vertical-loop design filed for the first level, as start-up would file it.
    Block* AddVerticalLoop(float riderSpeed) {
        Block* block =
            MakeBlockTemplate(BlockName::LOOP_VERTICAL, BlockType::LOOP_VERTICAL, true, templates);
        if (riderSpeed > 0)
            block->gameObject().AddComponent<VerticalLoopSkywalker>()->speed = riderSpeed;
        spawnerManager->levelDatas.front().levelBlocksByType[BlockType::LOOP_VERTICAL].push_back(
            block);
        return block;
    }
};

TEST_F(RunEnvironmentTest, TheRidersOfTheFirstLoopTemplatesGiveTheLoopSpeeds) {
    FirstTemplate(BlockType::LOOP_SINGLE)->gameObject().AddComponent<LoopSkywalker>()->speed = 90.f;
    AddVerticalLoop(60.f);
    AddVerticalLoop(500.f);  // not the first: not read
    EXPECT_FLOAT_EQ(env.LoopRiderSpeed(), 90.f);
    EXPECT_FLOAT_EQ(env.VerticalLoopRiderSpeed(), 60.f);

    // o / l x (L x 3) + o / v x (V x 1.33 x 3) with the spawner's offSet of 300.
    levels->SetEnvironment(&env);
    Sequence({BlockType::LOOP_SINGLE, BlockType::LOOP_VERTICAL});
    EXPECT_NEAR(levels->GetTrackTotalTimeToGetThrough(), 300.f / 90.f * 3.f + 300.f / 60.f * 3.99f,
                1e-3f);
}

TEST_F(RunEnvironmentTest, WithoutARiderTheSpeedsAreTheRideSpeed) {
    // The single-loop template of the fixture has no walker, and there is no vertical loop.
    EXPECT_FLOAT_EQ(env.LoopRiderSpeed(), LoopSkywalker::kRideSpeed);
    EXPECT_FLOAT_EQ(env.VerticalLoopRiderSpeed(), 180.f);
    AddVerticalLoop(0.f);
    EXPECT_FLOAT_EQ(env.VerticalLoopRiderSpeed(), 180.f);
}

TEST(RunEnvironmentWithoutScene, AnswersTheDefaults) {
    SceneRunEnvironment env;
    EXPECT_FLOAT_EQ(env.LoopRiderSpeed(), 180.f);
    EXPECT_FLOAT_EQ(env.VerticalLoopRiderSpeed(), 180.f);
    EXPECT_FALSE(env.HasPlayer());
}

}  // namespace
