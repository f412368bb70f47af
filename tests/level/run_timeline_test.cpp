// The run's timeline: each design's ride from its triggers and rider, the blocks strung together
// from the player's start, the pool planned to splash on its moment, and the rows of a song.

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/run_timeline.hpp"
#include "game/level/song_beats.hpp"

namespace {

namespace rg = run_geometry;

RideGeometry::Trigger Volume(BlockTrigger kind, float z) {
    return {kind, {0.f, 10.f, z}, {90.f, 90.f, 4.f}};
}

RideGeometry Geometry(BlockType kind, bool animated, std::vector<RideGeometry::Trigger> triggers,
                      std::vector<glm::vec3> path = {}, float riderSpeed = 0.f,
                      std::optional<float> splashZ = std::nullopt) {
    RideGeometry g;
    g.kind = kind;
    g.isAnimatedBlock = animated;
    g.triggers = std::move(triggers);
    g.path = std::move(path);
    g.riderSpeed = riderSpeed;
    g.splashZ = splashZ;
    return g;
}

// The player's origin when its trigger sphere touches a 4-deep volume centred at `z`.
float EntryAt(float z) {
    return z - 2.f - rg::kTriggerReach;
}

TEST(BlockRides, EachKindIsRiddenAsItsTriggersAndRiderSay) {
    const float longBlock = rg::LongBlockSpacing(rg::kBlockOffSet);
    const RideGeometry loop =
        Geometry(BlockType::LOOP_SINGLE, true,
                 {Volume(BlockTrigger::ENTER_LOOP, 40), Volume(BlockTrigger::EXIT_LOOP, 760)});
    const BlockRide loopRide = BuildBlockRide(loop);
    ASSERT_EQ(loopRide.StretchCount(), 4);
    EXPECT_EQ(loopRide.Stretch(1).phase, RidePhase::Rider);
    EXPECT_FLOAT_EQ(loopRide.Stretch(1).seconds,
                    (EntryAt(760) - EntryAt(40)) / rg::kLoopRiderSpeed);
    EXPECT_EQ(loopRide.PhaseAt(EntryAt(760) + 1), RidePhase::Glide);
    EXPECT_NEAR(loopRide.Seconds(), (longBlock - 720) / rg::kRunSpeed + 720 / rg::kLoopRiderSpeed,
                1e-4);

    const RideGeometry jump =
        Geometry(BlockType::JUMP, true,
                 {Volume(BlockTrigger::JUMP, 12), Volume(BlockTrigger::END_JUMP, 600)});
    const BlockRide jumpRide = BuildBlockRide(jump);
    EXPECT_EQ(jumpRide.PhaseAt(300), RidePhase::Flight);
    EXPECT_TRUE(jumpRide.Takes(EntryAt(600) + 1));
    EXPECT_NEAR(jumpRide.Seconds(), longBlock / rg::kRunSpeed, 1e-4);  // forward all the way

    // A vertical loop rides its path at its speed, its first leg timed from the block's origin.
    const RideGeometry vertical =
        Geometry(BlockType::LOOP_VERTICAL, true,
                 {Volume(BlockTrigger::ENTER_VERTICAL_LOOP, 20),
                  Volume(BlockTrigger::EXIT_VERTICAL_LOOP, 820)},
                 {{0, 0, 100}, {0, 300, 400}, {0, 0, 700}, {0, 0, 900}}, 100.f);
    const BlockRide verticalRide = BuildBlockRide(vertical);
    const float path = 100.f + 2 * std::sqrt(300.f * 300.f * 2) + (EntryAt(820) - 700.f);
    EXPECT_NEAR(verticalRide.Stretch(1).seconds, path / 100.f, 1e-3);
    EXPECT_FLOAT_EQ(verticalRide.Stretch(1).toZ, EntryAt(820));

    const RideGeometry pool =
        Geometry(BlockType::POOL, true, {Volume(BlockTrigger::JUMP, 60)}, {}, 0.f, 330.f);
    const BlockRide poolRide = BuildBlockRide(pool);
    EXPECT_EQ(poolRide.SplashZ(), 330.f);
    EXPECT_EQ(poolRide.PhaseAt(100), RidePhase::Dive);

    // Not played, or not rideable: straight through.
    for (const RideGeometry& g :
         {Geometry(BlockType::LOOP_SINGLE, false, loop.triggers),
          Geometry(BlockType::LOOP_SINGLE, true, {}), Geometry(BlockType::NORMAL, false, {})}) {
        const BlockRide ride = BuildBlockRide(g);
        EXPECT_EQ(ride.StretchCount(), 1);
        EXPECT_TRUE(ride.Takes(100));
    }
}

TEST(RunTimelines, CountTheSongFromThePlayersStart) {
    RunTimeline run;
    run.Start(-330.f, 0.f);
    for (int i = 0; i < 3; ++i) run.Add(BlockRide::Straight());
    BlockRide loop(897.f);
    loop.Add(RidePhase::Slide, 100.f);
    loop.Add(RidePhase::Rider, 700.f, 4.f);
    loop.Add(RidePhase::Slide, 897.f);
    run.Add(loop);
    run.Add(BlockRide::Straight(), 1500.f);  // 33 units after the loop's end

    EXPECT_NEAR(run[0].startSeconds, -330.0 / rg::kRunSpeed, 1e-6);
    EXPECT_NEAR(*run.SecondsAtZ(230.f), 1.0, 1e-6);
    const double loopStart = 570.0 / rg::kRunSpeed;
    EXPECT_NEAR(run[3].startSeconds, loopStart, 1e-6);
    // On the rider nothing can be taken; past it the player's own run goes on.
    const double riding = loopStart + 100.0 / rg::kRunSpeed + 2.0;
    EXPECT_EQ(run.At(riding)->phase, RidePhase::Rider);
    EXPECT_FALSE(run.ItemZAt(riding).has_value());
    EXPECT_NEAR(*run.ItemZAt(1.0), 230.f + rg::kBeatItemLead, 1e-3);
    EXPECT_NEAR(run[4].startSeconds, run[3].EndSeconds() + 33.0 / rg::kRunSpeed, 1e-6);
    EXPECT_FALSE(run.At(1e4).has_value());
    EXPECT_FALSE(run.SplashSeconds().has_value());
}

TEST(PoolPlans, TheSplashLandsOnItsMomentAndNeverAfter) {
    BlockRide pool(897.f);
    pool.Add(RidePhase::Slide, 50.f);
    pool.Add(RidePhase::Dive, 897.f);
    pool.SetSplashZ(330.f);
    const auto straight = [](int) { return BlockRide::Straight(); };
    for (double target : {20.0, 20.4, 21.2, 33.3}) {
        SCOPED_TRACE(target);
        const PoolPlan plan = PlanPool(straight, pool, target, -630.f, 0.f, 5, 299.f);
        EXPECT_NEAR(plan.splashSeconds, target, 1e-4);
        EXPECT_LT(plan.early, 1e-4);
        EXPECT_GE(plan.poolIndex, 5);
        // Laid out as planned, the run's own timeline agrees.
        RunTimeline run;
        run.Start(plan.firstBlockZ, 0.f);
        for (int i = 0; i < plan.poolIndex; ++i) run.Add(straight(i));
        run.Add(pool);
        EXPECT_NEAR(*run.SplashSeconds(), target, 1e-4);
    }
    // A long ride right before the only place the pool could take: early, never late.
    const auto longBeforeThePool = [](int i) {
        BlockRide ride(897.f);
        ride.Add(RidePhase::Rider, 897.f, i == 6 ? 10.f : 897.f / rg::kRunSpeed);
        return ride;
    };
    const PoolPlan early = PlanPool(longBeforeThePool, pool, 31.0, -630.f, 0.f, 5, 299.f);
    EXPECT_LE(early.splashSeconds, 31.0);
    EXPECT_GT(early.early, 0.0);
}

TEST(SongRows, FallOnTheBeatsAndTheirHalves) {
    const SongBeats steady = SongBeats::Steady(120.0, 0.1, 8);
    EXPECT_DOUBLE_EQ(steady.RowSeconds(3), 0.1 + 0.75);
    EXPECT_DOUBLE_EQ(steady.RowSeconds(20), 0.1 + 5.0);  // past the listed beats, the tempo goes on
    SongBeats drifting;
    drifting.beatSeconds = {0.0, 0.5, 1.1, 1.8};
    EXPECT_DOUBLE_EQ(drifting.RowSeconds(3), 0.8);
    EXPECT_DOUBLE_EQ(drifting.RowSeconds(7), 2.15);
    EXPECT_EQ(drifting.FirstRowAtOrAfter(0.8), 3);
    EXPECT_EQ(drifting.FirstRowAtOrAfter(0.81), 4);
    EXPECT_EQ(drifting.FirstRowAtOrAfter(-1.0), 0);
}

}  // namespace
