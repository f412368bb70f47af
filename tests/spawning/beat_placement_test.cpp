// Laying a level's rows on the beat: each row where the player crosses its moment of the song
// as the run's timeline says, none where a loop's rider carries the player, and the pool where
// its splash lands on time. And on a level laid out in lines, no item where it cannot be taken.

#include <cmath>

#include "game/level/run_geometry.hpp"
#include "game/ui/main_menu.hpp"
#include "spawning_fixture.hpp"

using namespace spawning_test;

namespace {

namespace rg = run_geometry;

// The loop rides 4 s on its rider between local z 20 and 800.
BlockRide LoopRide() {
    BlockRide ride(rg::LongBlockSpacing(rg::kBlockOffSet));
    ride.Add(RidePhase::Slide, 20.f);
    ride.Add(RidePhase::Rider, 800.f, 4.f);
    ride.Add(RidePhase::Slide, ride.Spacing());
    return ride;
}

class BeatPlacementTest : public SpawningWorld {
protected:
    BeatPlacementTest() { loopRide = LoopRide(); }
    void StartRun() {
        spawner->InitBlocks();
        // A few recyclings, as the player passes the blocks' move triggers.
        for (int i = 0; i < 12; ++i) spawner->MoveBlockToPool();
    }
};

TEST_F(BeatPlacementTest, EachRowLiesWhereThePlayerCrossesItsMomentAndNoneInTheLoop) {
    // A coin on every half beat at 120 bpm, and a loop timed at 6 s.
    grids->placement = ItemPlacement::Beats;
    grids->beats = SongBeats::Steady(120.0, 0.0, 400);
    grids->beats.splashSeconds = 60.0;
    for (auto& grid : grids->slides)
        for (int line = 0; line < kSectionLines; ++line) grid.Set(2, line, ItemCell::COLLECTABLE);
    BlockPartData straight, loop;
    straight.hasRandomness = true;
    straight.probability = 1;
    loop.blockType = BlockType::LOOP_SINGLE;
    loop.hasSpecificTime = true;
    loop.specificTime = 6.f;
    levels->CurrentBlockLevel()->blockPartsDatas = {straight, loop};
    StartRun();

    const RunTimeline& run = spawner->Timeline();
    ASSERT_TRUE(levels->beatPool.has_value());
    int inLoop = 0;
    for (int row = 0; row < 60; ++row) {
        const auto at = run.At(grids->beats.RowSeconds(row));
        if (at && at->phase == RidePhase::Rider) ++inLoop;
    }
    EXPECT_GT(inLoop, 10) << "the loop covers many rows";
    ASSERT_GT(spawner->coinPositions.size(), 20u);
    for (const glm::vec3& coin : spawner->coinPositions) {
        const auto moment = run.SecondsAtZ(coin.z - rg::kBeatItemLead);
        ASSERT_TRUE(moment.has_value());
        const double rows = *moment / 0.25;
        EXPECT_NEAR(rows, std::round(rows), 1e-3) << "coin at " << coin.z;
        EXPECT_EQ(run.At(*moment)->phase, RidePhase::Slide) << "coin at " << coin.z;
    }
}

TEST_F(BeatPlacementTest, ALevelInLinesShowsNothingWhereTheLoopsRiderCarriesThePlayer) {
    for (int line = 0; line < kSectionLines; ++line) Line(0, line, "11111");
    BlockPartData loop;
    loop.blockType = BlockType::LOOP_SINGLE;
    loop.forceToAppear = true;
    levels->CurrentBlockLevel()->blockPartsDatas = {loop};
    levels->SetNextBlockStepIndex();
    Sequence({BlockType::LOOP_SINGLE, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL});
    spawner->LayOutInitialBlocks();
    ASSERT_EQ(spawner->blocks.front()->blockType, BlockType::LOOP_SINGLE);
    // Its six lines lie at 4, 12, ... 44 on the loop block: only the three the player reaches
    // before the rider takes it at 20 are shown.
    for (const BlockItem* item : spawner->blocks.front()->GetBlockItems())
        EXPECT_LT(item->transform().localPosition().z, 20.f + rg::kItemLead);
    EXPECT_EQ(spawner->blocks.front()->GetBlockItems().size(), 15u);
    EXPECT_EQ(spawner->blocks[1]->GetBlockItems().size(), 30u);
}

}  // namespace
