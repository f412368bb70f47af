// The spawner: the first blocks of a run, recycling, the pool after the last table, the coin-line
// queries and the block events.

#include <gtest/gtest.h>

#include "engine/core/event_log.hpp"
#include "spawning_fixture.hpp"

using namespace spawning_test;

namespace {

class SpawnerTest : public SpawningWorld {};

TEST_F(SpawnerTest, InitialBlocksFollowOneAnotherAndALongBlockLeavesRoomForItsRide) {
    Sequence({BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL});
    spawner->LayOutInitialBlocks();
    EXPECT_EQ(BlockZs(), (std::vector<float>{-330, -30, 270, 570}));
    EXPECT_EQ(spawner->CurrentJelboBlock(), spawner->blocks.front());
    EXPECT_EQ(spawner->blockTypeDataIndex, 4);
    EXPECT_EQ(spawner->blocksCounter, 4);

    spawner->MoveRemainingBlocksToPool();
    EXPECT_TRUE(spawner->blocks.empty());
    Sequence({BlockType::NORMAL, BlockType::LOOP_SINGLE, BlockType::NORMAL, BlockType::NORMAL});
    spawner->blockTypeDataIndex = 0;
    spawner->LayOutInitialBlocks();
    EXPECT_EQ(BlockZs(), (std::vector<float>{-330, -30, 867, 1167}));
    EXPECT_TRUE(log.Contains("transformName: LOOP_SIMPLE"));
}

TEST_F(SpawnerTest, RecyclingParksTheOldestAndRepeatsTheLastEntryPastTheEnd) {
    // Items play no part here: a short run would otherwise end its song at once.
    levels->songIsFinished = true;
    Sequence({BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL,
              BlockType::LOOP_SINGLE});
    spawner->LayOutInitialBlocks();
    Block* oldest = spawner->blocks.front();
    spawner->MoveBlockToPool();
    // Out of the row at once, back in its pool in the frame after, with its items.
    EXPECT_EQ(std::count(spawner->blocks.begin(), spawner->blocks.end(), oldest), 0);
    rt.Frame(1.f / 60.f);
    EXPECT_TRUE(oldest->IsInPool());
    EXPECT_FALSE(oldest->gameObject().activeSelf());
    ASSERT_EQ(spawner->blocks.size(), 4u);
    EXPECT_EQ(spawner->blocks.back()->blockType, BlockType::LOOP_SINGLE);
    EXPECT_FLOAT_EQ(spawner->blocks.back()->transform().position().z, 870.f);
    for (int i = 0; i < 3; ++i) {
        spawner->MoveBlockToPool();
        EXPECT_EQ(spawner->blocks.back()->blockType, BlockType::LOOP_SINGLE);
    }
    // After each long block the next lies 897 further.
    EXPECT_EQ(BlockZs(), (std::vector<float>{870, 1767, 2664, 3561}));
    EXPECT_EQ(spawner->blocksCounter, 8);
    EXPECT_EQ(spawner->blockTypeDataIndex, 5);
}

TEST_F(SpawnerTest, AfterTheLastTableExactlyOneMoreBlockComesAndItIsThePoolWithoutItems) {
    // Five blocks: the first three share the only table; the fourth's request ends the song.
    Sequence({BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL,
              BlockType::NORMAL});
    for (int line = 0; line < 18; ++line) Line(0, line, "10001");
    spawner->LayOutInitialBlocks();
    EXPECT_EQ(log.Count("Last table."), 1);
    EXPECT_TRUE(levels->songIsFinished);
    EXPECT_TRUE(spawner->blocks[3]->GetBlockItems().empty());

    spawner->MoveBlockToPool();
    ASSERT_EQ(spawner->blocks.size(), 4u);
    Block* pool = spawner->blocks.back();
    EXPECT_EQ(pool->blockType, BlockType::POOL);
    EXPECT_TRUE(pool->GetBlockItems().empty());
    EXPECT_TRUE(spawner->swimPoolShown);

    for (int i = 0; i < 5; ++i) spawner->MoveBlockToPool();
    ASSERT_EQ(spawner->blocks.size(), 4u);
    EXPECT_EQ(spawner->blocks.back(), pool);
    EXPECT_EQ(log.Count("Last table."), 1);
}

TEST_F(SpawnerTest, ARecycleLaysItsItemsOverTheNextFramesWhereAndInTheOrderItWorkedThemOut) {
    // Thirty items a block: four coins and an obstacle on each line.
    for (int grid = 0; grid < 30; ++grid)
        for (int line = 0; line < 18; ++line) Line(grid, line, "11211");
    Sequence(std::initializer_list<BlockType>{});
    levels->levelBlockPartsDataInfo.resize(40);
    spawner->LayOutInitialBlocks();
    const size_t coinsInPool = SpawnPoolManager::Instance().Find("COIN")->pooledItems.size();

    // Whatever the frame rate, a recycle's work is done within a quarter of a second (and the
    // frame that ends it).
    const float frameRates[] = {60.f, 30.f, 10.f, 24.f, 60.f};
    for (float fps : frameRates) {
        Block* oldest = spawner->blocks.front();
        const size_t coinsBefore = spawner->coinPositions.size();
        spawner->MoveBlockToPool();
        Block* placed = spawner->blocks.back();
        // Worked out at once: the combo knows the new coins before a piece has moved.
        ASSERT_EQ(spawner->coinPositions.size(), coinsBefore + 24);
        EXPECT_TRUE(placed->GetBlockItems().empty());
        EXPECT_EQ(oldest->GetBlockItems().size(), 30u);

        int frames = 0;
        while (spawner->LayingOut() && frames < 100) {
            rt.Frame(1.f / fps);
            ++frames;
        }
        EXPECT_GT(frames, 1) << fps << " fps: spread over frames";
        EXPECT_LE(static_cast<float>(frames - 1) / fps, 0.25f)
            << fps << " fps: done long before the reveal volume gets there";
        EXPECT_TRUE(oldest->IsInPool());
        EXPECT_TRUE(oldest->GetBlockItems().empty());

        // Laid in the order worked out, each coin exactly where the combo was told.
        ASSERT_EQ(placed->GetBlockItems().size(), 30u);
        size_t coin = coinsBefore;
        for (const BlockItem* item : placed->GetBlockItems()) {
            EXPECT_FALSE(item->IsInPool());
            EXPECT_FALSE(item->gameObject().GetChild(0)->activeSelf()) << "left to the reveal";
            if (dynamic_cast<const CollectableItem*>(item)) {
                EXPECT_EQ(item->transform().position(), spawner->coinPositions[coin++]);
            }
        }
        EXPECT_EQ(coin, spawner->coinPositions.size());
    }
    // The parked block's coins went back before the new ones were taken: the pool never grew.
    EXPECT_EQ(SpawnPoolManager::Instance().Find("COIN")->pooledItems.size(), coinsInPool);
}

TEST_F(SpawnerTest, AStateChangeWhileARecycleIsUnderWayPutsEverythingAway) {
    for (int line = 0; line < 18; ++line) Line(0, line, "11211");
    Sequence(std::initializer_list<BlockType>{});
    levels->levelBlockPartsDataInfo.resize(10);
    spawner->LayOutInitialBlocks();
    Block* oldest = spawner->blocks.front();
    spawner->MoveBlockToPool();
    rt.Frame(1.f / 60.f);
    ASSERT_TRUE(spawner->LayingOut());
    const std::vector<Block*> row = spawner->blocks;
    spawner->MoveRemainingBlocksToPool();
    EXPECT_FALSE(spawner->LayingOut());
    for (Block* block : row) {
        EXPECT_TRUE(block->IsInPool());
        EXPECT_TRUE(block->GetBlockItems().empty());
        EXPECT_FALSE(block->HasItemsToLay());
    }
    EXPECT_TRUE(oldest->IsInPool());
    for (const char* pool : {"COIN", "Obstacle"})
        for (const Unit* item : SpawnPoolManager::Instance().Find(pool)->pooledItems)
            EXPECT_TRUE(item->IsInPool()) << pool;
}

TEST_F(SpawnerTest, RecyclingWithNoBlocksLeftStillLeavesThePoolToCome) {
    Sequence({BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL,
              BlockType::NORMAL});
    levels->showSwimPool = true;
    spawner->MoveBlockToPool();  // before the first layout, or after the blocks went back
    EXPECT_FALSE(spawner->swimPoolShown);
    spawner->LayOutInitialBlocks();
    spawner->MoveRemainingBlocksToPool();
    spawner->MoveBlockToPool();
    EXPECT_FALSE(spawner->swimPoolShown);
}

TEST_F(SpawnerTest, BlockEventsTellPlacementsAndParkingsWithTheCounter) {
    engine::events::Capture events;
    Sequence({BlockType::NORMAL, BlockType::LOOP_SINGLE, BlockType::NORMAL, BlockType::NORMAL,
              BlockType::NORMAL});
    spawner->LayOutInitialBlocks();
    spawner->MoveBlockToPool();
    const auto blocks = events.OfKind(engine::events::EventKind::BLOCK);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[1]["event"], "placed");
    EXPECT_EQ(blocks[1]["design"], "LOOP_SIMPLE");
    EXPECT_EQ(blocks[1]["type"], "LOOP_SINGLE");
    EXPECT_EQ(blocks[1]["animated"], true);
    EXPECT_EQ(blocks[1]["z"], -30.f);
    EXPECT_EQ(blocks[4]["event"], "parked");
    EXPECT_EQ(blocks[4]["z"], -330.f);
    EXPECT_EQ(blocks[5]["event"], "placed");
    EXPECT_EQ(blocks[5]["counter"], 4);
}

TEST_F(SpawnerTest, AKindWithoutDesignIsReportedAndNothingIsPlaced) {
    Sequence({BlockType::ARCH});
    spawner->initialNumberOfBlocks = 1;
    spawner->LayOutInitialBlocks();
    EXPECT_TRUE(spawner->blocks.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error: level 0 has no block design of kind ARCH"));
}

TEST_F(SpawnerTest, TheRunReturnsTheBlocksAndFindsTheScenesSpawner) {
    Floatwell::Core::RunHooks& run = Floatwell::Core::CurrentRun().Hooks();
    spawnerManager->spawner = nullptr;
    EXPECT_FALSE(run.ReturnBlocksToPool());
    // A level of 24 straight blocks.
    for (int grid = 0; grid < 10; ++grid) Line(grid, 17, "00100");
    // The hook finds the scene's spawner; InitBlocks builds the sequence from the level's plan.
    run.LayOutFirstBlocks();
    EXPECT_EQ(spawnerManager->spawner.Get(), spawner);
    EXPECT_EQ(spawner->blocks.size(), 4u);
    EXPECT_TRUE(run.ReturnBlocksToPool());
    EXPECT_TRUE(spawner->blocks.empty());
}

struct CoinLineCase {
    const char* name;
    std::vector<float> coins;
    int last;
    float taken;
    bool next;
    bool sameLine;
};

class CoinLines : public SpawningWorld, public ::testing::WithParamInterface<CoinLineCase> {};

TEST_P(CoinLines, TheNextCoinIsOnTheSameOrTheVeryNextLine) {
    const CoinLineCase& c = GetParam();
    for (float z : c.coins) spawner->coinPositions.push_back({0.f, 0.f, z});
    spawner->lastCoinPositionIndex = c.last;
    bool sameLine = false;
    EXPECT_EQ(spawner->HasCollectedNextCoin({0.f, 0.f, c.taken}, sameLine), c.next);
    EXPECT_EQ(sameLine, c.sameLine);
    EXPECT_EQ(spawner->lastCoinPositionIndex, spawner->GetNearlyIndex({0.f, 0.f, c.taken}));
}

INSTANTIATE_TEST_SUITE_P(
    Spawner, CoinLines,
    ::testing::Values(CoinLineCase{"NextLine", {100, 100, 108, 116}, 1, 108, true, false},
                      CoinLineCase{"TwoLinesOn", {100, 100, 108, 116}, 1, 116, false, false},
                      CoinLineCase{"SameLine", {100, 100, 108, 116}, 0, 100, true, true},
                      CoinLineCase{"FirstCoin", {100, 100, 108, 116}, -1, 108, false, false},
                      CoinLineCase{"NoCoins", {}, 2, 50, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, GetNearlyIndexIsTheLastCoinNotBeyondThePosition) {
    for (float z : {100.f, 100.f, 108.f, 116.f}) spawner->coinPositions.push_back({0, 0, z});
    EXPECT_EQ(spawner->GetNearlyIndex({0, 0, 50}), 0);
    EXPECT_EQ(spawner->GetNearlyIndex({0, 0, 100}), 1);
    EXPECT_EQ(spawner->GetNearlyIndex({0, 0, 110}), 2);
    EXPECT_EQ(spawner->GetNearlyIndex({0, 0, 500}), 3);
    // The player is at the origin: nothing passed since a coin ahead of it.
    EXPECT_TRUE(spawner->ThereWasCoinsBefore({0, 0, 100}));
}

}  // namespace

namespace {

TEST_F(SpawnerTest, TheLevelManagerReadsTheRunFromTheScenesSpawnerAndMusic) {
    // Installed by the spawner manager at boot.
    const LevelRunEnvironment& env = levels->Environment();
    EXPECT_FLOAT_EQ(env.FirstBlockZ(), -330.f);
    spawner->initialZpos = -200.f;
    EXPECT_FLOAT_EQ(env.FirstBlockZ(), -200.f);
    EXPECT_FALSE(env.HasPlayer());
    // No music source: the estimate is one second.
    Sequence({BlockType::NORMAL, BlockType::NORMAL});
    EXPECT_FLOAT_EQ(levels->GetTrackTotalTimeToGetThrough(), 1.f);
}

}  // namespace
