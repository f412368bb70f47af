// The run state of the block levels manager: tables handed out per three blocks, the end of
// the song, the looks spread over a run, the run's estimate and its flying objects.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "level_test_support.hpp"

using namespace level_test;

namespace {

// A logic whose run has `blocks` entries, without building them from a plan.
struct RunOfBlocks : OneLevel {
    explicit RunOfBlocks(int blocks, BlockDifficulty difficult = BlockDifficulty::EASY)
        : OneLevel(LevelWith(ConfigWithUnits(86), {}, difficult)) {
        // The entries stay default-constructed, so only their number counts here; the level's
        // grids are always those of 86 units, whatever `blocks` is.
        logic.levelBlockPartsDataInfo.resize(static_cast<size_t>(blocks));
    }
};

TEST(TableHandOut, EightySixBlocksGiveTwentyEightTablesThenTheSongEnds) {
    engine::LogCapture log;
    RunOfBlocks run(86);
    // One level is filed under the easy difficulty, so the first entry of the map holds that
    // level's grids.
    const auto& grids =
        run.logic.blockDifficultyContainerEasy.tableItemsConfigsByLevel.begin()->second;
    // 86 / 3 is 28 in whole numbers: the two blocks left over get no table of their own.
    for (int t = 0; t < 28; ++t) {
        ASSERT_EQ(run.logic.GetNextTableItemsConfig(), grids[static_cast<size_t>(t)]) << t;
        EXPECT_FALSE(run.logic.showSwimPool);
    }
    // Checked before the twenty-ninth call, so the message below is known to come from the call
    // that returns null.
    EXPECT_FALSE(log.Contains("Last table."));
    EXPECT_EQ(run.logic.GetNextTableItemsConfig(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Last table."));
    EXPECT_TRUE(run.logic.songIsFinished);
    EXPECT_TRUE(run.logic.showSwimPool);
    // The index is back at the first grid once the song has ended.
    EXPECT_EQ(run.logic.tableConfigIndex, 0);
}

TEST(TableHandOut, TablesFollowTheBlockCount) {
    struct Case {
        int blocks;
        int tables;
    };
    // Whole division by three: 2 blocks give no table, 5 give one and 92 give 30, while 120 would
    // give 40 if the grids did not run out first.
    for (Case c : {Case{3, 1}, Case{2, 0}, Case{5, 1}, Case{6, 2}, Case{92, 30},
                   Case{120, 30}}) {  // never past the thirtieth grid
        SCOPED_TRACE(c.blocks);
        RunOfBlocks run(c.blocks);
        // The call that returns null is also the one that brings the pool, even with 2 blocks,
        // where it is the very first call.
        int handed = 0;
        while (run.logic.GetNextTableItemsConfig() != nullptr) ++handed;
        EXPECT_EQ(handed, c.tables);
        EXPECT_TRUE(run.logic.showSwimPool);
    }
}

TEST(TableHandOut, EachDifficultyHandsOutItsOwnGrids) {
    for (BlockDifficulty d :
         {BlockDifficulty::EASY, BlockDifficulty::MEDIUM, BlockDifficulty::HARD}) {
        RunOfBlocks run(9, d);
        LevelSongItemsConfig& config = *run.logic.CurrentLevelSongItemsConfig();
        // Indexed by the difficulty's value, so the three must stand in the order of the enum. The
        // address is compared below: the hand-out gives the config's own grid, not a copy.
        const std::vector<ItemGrid>* expected[] = {&config.slides, &config.slidesNormal,
                                                   &config.slidesHard};
        EXPECT_EQ(run.logic.GetNextTableItemsConfig(), &(*expected[static_cast<int>(d)])[0]);
    }
}

TEST(TableHandOut, AnUnknownDifficultyShowsNothingButStillEndsTheSong) {
    RunOfBlocks run(9, static_cast<BlockDifficulty>(7));
    // Nine blocks are worth three tables. Each of these calls returns null for want of grids but
    // still counts as a hand-out, so the pool comes on the fourth call. A null alone therefore
    // does not mean that the song is over; showSwimPool does.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(run.logic.GetNextTableItemsConfig(), nullptr);
        EXPECT_FALSE(run.logic.showSwimPool);
    }
    EXPECT_EQ(run.logic.GetNextTableItemsConfig(), nullptr);
    EXPECT_TRUE(run.logic.showSwimPool);
}

TEST(BlockSteps, SetNextBlockStepIndexStartsTheLevelAndWraps) {
    OneLevel run(
        LevelWith(ConfigWithUnits(10), {Forced(BlockType::JUMP, 1), Random(BlockType::NORMAL, 1)}));
    // With the index at -1 no level has begun, so the first call moves to level 0 and its step 0
    // instead of on to step 1. The plan has two entries, so the third call wraps to step 0.
    run.logic.currentLevelIndex = -1;
    run.logic.SetNextBlockStepIndex();
    EXPECT_EQ(run.logic.currentLevelIndex, 0);
    EXPECT_EQ(run.logic.currentBlockStepDataIndex, 0);
    run.logic.SetNextBlockStepIndex();
    EXPECT_EQ(run.logic.CurrentBlockStepData(), &run.logic.CurrentBlockLevel()->blockPartsDatas[1]);
    run.logic.SetNextBlockStepIndex();
    EXPECT_EQ(run.logic.currentBlockStepDataIndex, 0);
}

TEST(BlockSteps, GetNextBlockLevelWrapsToTheFirst) {
    BlockLevelsLogic logic;
    logic.easyBlockLevels = {LevelWith(ConfigWithUnits(5)), LevelWith(ConfigWithUnits(5))};
    logic.BuildBlockLevels();
    // From level 0 of two, the first call gives level 1 and the second level 0 again, which shows
    // that the call moves the current index and does not just look ahead.
    logic.currentLevelIndex = 0;
    EXPECT_EQ(logic.GetNextBlockLevel(), logic.blockLevels[1].get());
    EXPECT_EQ(logic.GetNextBlockLevel(), logic.blockLevels[0].get());
}

TEST(StartUp, GathersLevelsEasyFirstAndFilesTheirGridsByDifficulty) {
    BlockLevelsLogic logic;
    auto grids = ConfigWithUnits(30);
    auto easy = LevelWith(grids), medium = LevelWith(grids), hard = LevelWith(grids);
    // A level without grids is left out of blockLevels, and the easy level that is listed twice
    // comes in once.
    auto noGrids = LevelWith(nullptr);
    logic.hardBlockLevels = {hard};
    logic.mediumBlockLevels = {noGrids, medium};
    logic.easyBlockLevels = {easy, easy};
    logic.BuildBlockLevels();
    EXPECT_EQ(logic.blockLevels, (std::vector<BlockLevelPtr>{easy, medium, hard}));
    const auto* normalGrids = logic.blockDifficultyContainerNormal.Find(medium.get());
    ASSERT_NE(normalGrids, nullptr);
    ASSERT_EQ(normalGrids->size(), 30u);
    // The container files addresses into the config's own grids, so the config has to stay alive
    // for as long as they are used.
    EXPECT_EQ((*normalGrids)[29], &grids->slidesNormal[29]);
    EXPECT_EQ(logic.blockDifficultyContainerHard.Find(noGrids.get()), nullptr);
}

// Looks over a run of straight blocks only (no plan entries).
struct LookRun {
    std::shared_ptr<BlockLevel> level = LevelWith(ConfigWithUnits(10));
    std::vector<BlockPartDataRuntimeInfo> Fill(int units) {
        // Without plan entries each unit becomes one straight block, so the units asked for are
        // also the number of blocks returned.
        level->levelSongItemsConfig = ConfigWithUnits(units);
        OneLevel run(level);
        // The looks are spread while the blocks are filled, so a test has to set the level's
        // materials and colours before it calls Fill.
        run.logic.FillLevelBlocks();
        return run.logic.levelBlockPartsDataInfo;
    }
};

engine::MaterialPtr Water(const char* name, engine::Color color) {
    auto m = std::make_shared<engine::Material>("water", name);
    m->SetColor("_Color0", color);
    // Speed and Fresnel values are the same in each look; only the name and the colour differ, so
    // the colour tells which side of a blend a value came from.
    m->SetVector("_SpeedPanner", {0.1f, 0.2f, 0.f, 0.f});
    m->SetFloat("_FresnelScale", 2.f);
    m->SetFloat("_FresnelPower", 4.f);
    return m;
}

TEST(RunLooks, ThreeWaterLooksOverTenBlocksBlendAtTheChanges) {
    LookRun run;
    const engine::Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    run.level->waterMaterials = {Water("a", red), Water("b", green), Water("c", blue)};
    const auto blocks = run.Fill(10);
    ASSERT_EQ(blocks.size(), 10u);
    // Indices 0 0 0 1 1 1 1 1 2 2: the first block of each new look carries the blend.
    const char* byIndex[] = {"a", "a", "a", "a>b", "b", "b", "b", "b", "b>c", "c"};
    // The look of block i is i / 10 times 2, the index of the last look, rounded. Block 2 gives
    // 0.4 and stays on look 0, block 3 gives 0.6 and is the first of look 1, and block 8 gives 1.6
    // and is the first of look 2.
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].waterMaterial->Name(), byIndex[i]) << i;
    const engine::Material& blend = *blocks[3].waterMaterial;
    // The blend keeps the look being left in _Color0 and takes the one coming in as _Color1; the
    // speed gets a second slot in the same way.
    EXPECT_EQ(blend.GetColor("_Color0"), red);
    EXPECT_EQ(blend.GetColor("_Color1"), green);
    EXPECT_EQ(blend.GetVector("_SpeedPanner1"), glm::vec4(0.1f, 0.2f, 0.f, 0.f));
    EXPECT_EQ(blend.GetFloat("_FresnelScale"), 2.f);
    EXPECT_EQ(blend.GetFloat("_FresnelPower"), 4.f);
    EXPECT_TRUE(blend.HasTexture("_TextureSample0"));
    EXPECT_TRUE(blend.HasTexture("_TextureSample1"));
    EXPECT_NE(blocks[8].waterMaterial, run.level->waterMaterials[2]);  // a copy, not the look
}

TEST(RunLooks, OneLookIsUsedThroughoutWithoutBlends) {
    LookRun run;
    const auto blocks = run.Fill(10);
    for (const auto& b : blocks) {
        // Compared as pointers: where nothing changes along the run, the blocks share the level's
        // own material and no copy is made.
        EXPECT_EQ(b.waterMaterial, run.level->waterMaterials[0]);
        EXPECT_EQ(b.slideMaterial, run.level->slideMaterials[0]);
    }
}

TEST(RunLooks, SlideBlendsAndSkyAndFogSwitchWithoutBlend) {
    LookRun run;
    auto slide = [](const char* name) { return std::make_shared<engine::Material>("slide", name); };
    run.level->slideMaterials = {slide("s0"), slide("s1")};
    run.level->skyMaterials = {slide("k0"), slide("k1")};
    run.level->fogColors = {{1, 1, 1}, {0, 0, 0}};
    const auto blocks = run.Fill(4);
    ASSERT_EQ(blocks.size(), 4u);
    // t = 0, .25, .5, .75: index 0, 0, 0 (half to even), 1.
    EXPECT_EQ(blocks[2].slideMaterial->Name(), "s0");
    EXPECT_EQ(blocks[3].slideMaterial->Name(), "s0>s1");
    EXPECT_TRUE(blocks[3].slideMaterial->HasTexture("_TextureSample0"));
    EXPECT_EQ(blocks[2].skyMaterial, run.level->skyMaterials[0]);
    // Sky and fog change at the same block as the slide, but block 3 gets the level's own second
    // sky material, where the slide gets a new blended one.
    EXPECT_EQ(blocks[3].skyMaterial, run.level->skyMaterials[1]);
    EXPECT_EQ(blocks[3].fogColor, (engine::Color{0, 0, 0}));
}

TEST(RunLooks, ALevelWithoutWaterLooksIsReportedNotCrashed) {
    engine::LogCapture log;
    LookRun run;
    // Missing water alone is enough for the error, though its text names both kinds. The blocks
    // are still made, with a null waterMaterial that whoever reads them has to allow for.
    run.level->waterMaterials.clear();
    const auto blocks = run.Fill(4);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].waterMaterial, nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error: level 0 has no water or slide materials"));
}

// Straight blocks take a second, the long kinds as long as their rides: the estimate is the
// run's own timeline, not a count of kinds at assumed speeds.
struct RideTimes : SecondPerBlock {
    bool clip = true;
    BlockRide RideOf(int level, BlockType kind) const override {
        BlockRide ride = SecondPerBlock::RideOf(level, kind);
        if (kind == BlockType::LOOP_SINGLE || kind == BlockType::LOOP_VERTICAL) {
            // Starts a new ride instead of adding to the one-second ride of the base, which would
            // make the loop a second too long.
            ride = BlockRide(300.f);
            ride.Add(RidePhase::Rider, 300.f, kind == BlockType::LOOP_SINGLE ? 4.75f : 8.f);
        }
        return ride;
    }
    bool MusicHasClip() const override { return clip; }
};

TEST(RunEstimate, IsTheTimeToRideEveryBlockOfTheRun) {
    RunOfBlocks run(0);
    RideTimes env;
    run.logic.SetEnvironment(&env);
    auto add = [&](BlockType type, int count) {
        for (int i = 0; i < count; ++i) {
            BlockPartDataRuntimeInfo info;
            info.blockType = type;
            run.logic.levelBlockPartsDataInfo.push_back(info);
        }
    };
    add(BlockType::NORMAL, 10);
    add(BlockType::LOOP_SINGLE, 2);
    add(BlockType::LOOP_VERTICAL, 1);
    add(BlockType::JUMP, 1);
    add(BlockType::ARCH, 5);
    // Ten straights, two loops of 4.75 s, a vertical loop of 8 s, a jump and five arches come to
    // 33.5 s.
    EXPECT_FLOAT_EQ(run.logic.GetTrackTotalTimeToGetThrough(), 10 + 2 * 4.75f + 8 + 1 + 5);
    // Without a clip the blocks are not timed at all: the same run is now estimated at a flat 1 s.
    env.clip = false;
    EXPECT_EQ(run.logic.GetTrackTotalTimeToGetThrough(), 1.f);
    // env is declared after run and so is destroyed before it; the logic must not be left holding
    // its address.
    run.logic.SetEnvironment(nullptr);
}

TEST(FlyingObjects, TwoFlyingObjectsOverAHundredSecondsComeAtTwentyFiveAndFifty) {
    RunOfBlocks run(100);
    SecondPerBlock env;
    run.logic.SetEnvironment(&env);
    run.logic.CurrentBlockLevel()->timesToFlyingObjectsAppearInLevel = 2;
    engine::Random::Seed(9);
    // The argument gives the number of templates of each kind, in the order of the kinds' values.
    // Kind and template are drawn at random, so below they are checked by range, each template
    // against the count of its own kind.
    const auto orders = run.logic.ChooseFlyingObjects({2, 1, 3});
    ASSERT_EQ(orders.size(), 2u);
    // A hundred blocks of one second make 100 s; the two objects come 25 s apart, at a quarter and
    // at half of the run.
    EXPECT_FLOAT_EQ(orders[0].delaySeconds, 25.f);
    EXPECT_FLOAT_EQ(orders[1].delaySeconds, 50.f);
    const int counts[] = {2, 1, 3};
    for (const auto& o : orders) {
        ASSERT_GE(static_cast<int>(o.kind), 0);
        ASSERT_LT(static_cast<int>(o.kind), kFlyingObjectTypeCount);
        EXPECT_GE(o.templateIndex, 0);
        EXPECT_LT(o.templateIndex, counts[static_cast<int>(o.kind)]);
    }
    run.logic.SetEnvironment(nullptr);
}

TEST(FlyingObjects, AKindWithoutTemplatesIsLeftOut) {
    RunOfBlocks run(10);
    run.logic.CurrentBlockLevel()->timesToFlyingObjectsAppearInLevel = 3;
    // A kind without templates gives -1 in place of an index, so a caller has to test for it
    // before it looks a template up.
    for (const auto& o : run.logic.ChooseFlyingObjects({0, 0, 0})) EXPECT_EQ(o.templateIndex, -1);
}

TEST(Sky, UpdateSkySetsTheProgressionOfTheSkyBlend) {
    BlockLevelsLogic logic;
    // No level or run is needed for this: a new logic already has its sky blend material.
    logic.UpdateSky(0.4f);
    EXPECT_FLOAT_EQ(logic.theChosenOne_transitionMaterial_sky->GetFloat("_Progression"), 0.4f);
}

}  // namespace
