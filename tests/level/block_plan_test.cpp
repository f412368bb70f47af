// The block sequence of a run, built from a level's plan and the length of its item grids.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/level/block_plan_bounds.hpp"
#include "game/level/level_block_parts_creator.hpp"
#include "game/level/level_run_preview.hpp"
#include "level_test_support.hpp"

using namespace level_test;

namespace {

// Builds runs from small plans and checks the blocks, counts and length bounds that come out. The
// creator works in stages on its own fields: Initialize reads the plan into forced counts and
// weights, CreateBase draws blocks for the units not held back, and CreateSpecificTimeTracks
// places the timed entries. CreateProcess goes through the whole sequence, forced entries
// included. Tests call single stages where a half-built run is what they look at, or set the block
// list by hand to try the placement searches alone.
int Count(const std::vector<BlockType>& blocks, BlockType type) {
    return static_cast<int>(std::count(blocks.begin(), blocks.end(), type));
}

std::vector<BlockType> Sequence(std::initializer_list<BlockType> types) {
    return types;
}

// One letter a kind keeps the sequences below readable as rows of blocks.
constexpr BlockType N = BlockType::NORMAL;
constexpr BlockType L = BlockType::LOOP_SINGLE;
constexpr BlockType V = BlockType::LOOP_VERTICAL;
constexpr BlockType J = BlockType::JUMP;

TEST(BlockPlanUnits, ThirtyFilledGridsReachingLineFourGiveEightySixUnits) {
    auto config = std::make_shared<LevelSongItemsConfig>();
    for (int g = 0; g < 29; ++g) config->slides[static_cast<size_t>(g)].Set(0, 10, 1);
    config->slides[29].Set(1, 9, 1);
    config->slides[29].Set(3, 4, 2);
    config->slides[29].Set(2, 0, 1);  // line 0 is never looked at
    OneLevel run(LevelWith(config));
    LevelBlockPartsCreator creator(run.logic);
    EXPECT_EQ(creator.GetTotalAmountOfUnits(), 3 * 29 + 13 / 6 - 3);
}

TEST(BlockPlanUnits, EmptyGridsInBetweenCountNothing) {
    auto config = std::make_shared<LevelSongItemsConfig>();
    config->slides[0].Set(2, 17, 1);
    config->slides[5].Set(2, 12, 1);  // last filled grid, items only on lines 12 and up
    OneLevel run(LevelWith(config));
    LevelBlockPartsCreator creator(run.logic);
    // (17 - 12) / 6 is 0 in whole numbers, so the last grid adds nothing. The first grid adds 3,
    // the empty ones between them nothing, and 3 come off the sum.
    EXPECT_EQ(creator.GetTotalAmountOfUnits(), 3 + 0 - 3);
}

TEST(BlockPlan, WithoutRandomEntriesEveryDrawnBlockIsStraight) {
    OneLevel run(
        LevelWith(ConfigWithUnits(20), {Forced(L, 2), Forced(V, 1), Timed(J, 50.f, true)}));
    engine::Random::Seed(1);
    LevelBlockPartsCreator creator(run.logic);
    creator.CreateProcess();
    // Reserved: two loops and the timed jump (3 units each); vertical loops reserve nothing.
    EXPECT_EQ(creator.randomBlocks[0], 20 - 3 * 3);
    // Straight blocks that only fill up the run are counted in randomBlocks but not listed here,
    // so the list stays empty without random entries.
    EXPECT_TRUE(creator.levelBlocksByConfig.empty());
    // 11 drawn straights, two loops, the vertical loop and the timed jump make 15 blocks. The
    // vertical loop comes on top of the 20 units, as nothing was held back for it.
    EXPECT_EQ(creator.totalAmountOfBlocks, 11 + 2 + 1 + 1);
    EXPECT_EQ(Count(creator.levelBlocks, L), 2);
    EXPECT_EQ(Count(creator.levelBlocks, V), 1);
    EXPECT_EQ(Count(creator.levelBlocks, J), 1);
}

TEST(BlockPlan, DrawsNearTheTargetAreStraight) {
    OneLevel run(LevelWith(ConfigWithUnits(7), {Random(L, 10)}));
    LevelBlockPartsCreator creator(run.logic);
    creator.Initialize();
    creator.CreateBase();
    EXPECT_EQ(creator.levelBlocksByConfig, Sequence({L, L}));  // 0 -> 3 -> 6, then 6 -> 7
    EXPECT_EQ(creator.randomBlocks[1], 2);
    // A loop takes 3 units and cannot fit into the one left at 6, so a straight block fills it
    // although the plan does not name one.
    EXPECT_EQ(creator.randomBlocks[0], 1);
    EXPECT_EQ(creator.totalAmountOfBlocks, 3);
}

TEST(BlockPlan, TimedEntriesNeverSitOnTheFirstOrLastBlock) {
    // 20 straight blocks over a 100 s song: 0 s maps to index 0 and 100 s to index 19.
    OneLevel run(LevelWith(ConfigWithUnits(20), {Timed(J, 0.f), Timed(L, 100.f)}), 100.f);
    LevelBlockPartsCreator creator(run.logic);
    creator.Initialize();
    creator.CreateBase();
    creator.CreateSpecificTimeTracks();
    // These timed entries hold back no units, so each takes the place of a straight block and the
    // run keeps its 20.
    ASSERT_EQ(creator.totalAmountOfBlocks, 20);
    EXPECT_EQ(creator.levelBlocks.front(), N);
    EXPECT_EQ(creator.levelBlocks.back(), N);
    // The ends stay straight, so an entry that lands on one moves a single block inward: 0 becomes
    // 1 and 19 becomes 18.
    EXPECT_EQ(creator.levelBlocks[1], J);
    EXPECT_EQ(creator.levelBlocks[18], L);
}

TEST(BlockPlan, ASecondTimedEntryOnTheSameBlockGoesToTheNearestStraightOne) {
    OneLevel run(LevelWith(ConfigWithUnits(20), {Timed(J, 50.f), Timed(L, 50.f), Timed(V, 50.f)}),
                 100.f);
    LevelBlockPartsCreator creator(run.logic);
    creator.Initialize();
    creator.CreateBase();
    creator.CreateSpecificTimeTracks();
    // 50 s of 100 s over 20 blocks is index 10 for all three. They are placed in plan order, so
    // the jump keeps 10, the loop takes 9 and the vertical loop, finding 9 taken too, goes to 11.
    EXPECT_EQ(creator.levelBlocks[10], J);
    EXPECT_EQ(creator.levelBlocks[9], L);  // earlier first on a tie
    EXPECT_EQ(creator.levelBlocks[11], V);
}

TEST(BlockPlan, ClosestIndexSearchesOutwardAndFallsBackInsideTheRun) {
    struct Case {
        std::vector<BlockType> blocks;
        int computed;
        int expected;
    };
    const Case cases[] = {
        {{N, N, N, N, N}, 0, 1},  // never the first block
        {{N, N, N, N, N}, 4, 3},  // never the last block
        {{N, N, L, N, N}, 2, 1},  // occupied: earlier neighbour first
        {{N, L, L, N, N}, 1, 3},  // the earlier side is full
        {{N, L, L, L, N}, 2, 2},  // no straight block left: the index itself
        {{N, L, L, L, N}, 0, 1},  // ... clamped into 1 .. n-2
        {{N, N}, 1, 1},           // a run too short to keep its ends straight
    };
    OneLevel run(LevelWith(ConfigWithUnits(5)));
    for (const Case& c : cases) {
        LevelBlockPartsCreator creator(run.logic);
        creator.levelBlocks = c.blocks;
        // The list and its count are separate fields, so a test that sets one by hand has to set
        // the other to match.
        creator.totalAmountOfBlocks = static_cast<int>(c.blocks.size());
        EXPECT_EQ(creator.GetClosestIndexToPlace(c.computed), c.expected)
            << "computed " << c.computed << " over " << c.blocks.size() << " blocks";
    }
}

TEST(BlockPlan, FarthestIndexIsTheMiddleOfTheLongestStraightStretch) {
    OneLevel run(LevelWith(ConfigWithUnits(5)));
    LevelBlockPartsCreator creator(run.logic);
    creator.levelBlocks = {N, N, N, L, N, N, N, N, N};
    creator.totalAmountOfBlocks = 9;
    // Block 8 is straight too but is left out of the stretch as the last of the run. The half is
    // rounded to the even index.
    EXPECT_EQ(creator.GetFarthestIndexToPlace(), 6);  // stretch 4..7, round(5.5) = 6
}

TEST(BlockPlan, AStretchOfOneGivesEitherEndAtRandom) {
    OneLevel run(LevelWith(ConfigWithUnits(5)));
    std::set<int> seen;
    // The answer depends on a draw, so it is gathered over twenty fixed seeds, which give the same
    // set each time the test runs.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        LevelBlockPartsCreator creator(run.logic);
        creator.levelBlocks = {N, N, L, N, N};
        creator.totalAmountOfBlocks = 5;
        seen.insert(creator.GetFarthestIndexToPlace());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST(BlockPlan, ZeroWeightsAreNeverDrawn) {
    const int32_t weights[] = {0, 0, 5};
    engine::Random::Seed(11);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(BlockLevelsLogic::GetRandomWeightedIndex(weights), 2);
    const int32_t single[] = {7};
    EXPECT_EQ(BlockLevelsLogic::GetRandomWeightedIndex(single), 0);
    // An empty list gives 0, just as a single weight does, so a caller has to know for itself
    // whether there is anything to pick.
    EXPECT_EQ(BlockLevelsLogic::GetRandomWeightedIndex({}), 0);
}

TEST(BlockPlan, WeightsChooseInProportion) {
    const int32_t weights[] = {1, 3};
    engine::Random::Seed(5);
    int second = 0;
    // The index is 0 or 1, so adding it up counts the draws of the second weight, whose share
    // should be 3 / (1 + 3).
    for (int i = 0; i < 4000; ++i) second += BlockLevelsLogic::GetRandomWeightedIndex(weights);
    // Over 4000 draws the share spreads by about 0.007, so 0.03 leaves ample room while a share of
    // 0.7 would still fail.
    EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
}

TEST(BlockPlan, ThreePositiveWeightsEachChooseInProportion) {
    // With three weights the second draw must take the first weight off the total: a draw that
    // forgot it would give the last index far less than its share.
    const int32_t weights[] = {1, 2, 3};
    engine::Random::Seed(9);
    int counts[3] = {0, 0, 0};
    constexpr int kDraws = 12000;
    for (int i = 0; i < kDraws; ++i) ++counts[BlockLevelsLogic::GetRandomWeightedIndex(weights)];
    // The margin is about three times the widest spread of the three shares at 12000 draws, some
    // 0.0046 for the share of a half.
    EXPECT_NEAR(counts[0] / double(kDraws), 1 / 6.0, 0.015);
    EXPECT_NEAR(counts[1] / double(kDraws), 2 / 6.0, 0.015);
    EXPECT_NEAR(counts[2] / double(kDraws), 3 / 6.0, 0.015);
}

TEST(BlockPlan, OfTwoEqualStraightStretchesTheFirstWins) {
    OneLevel run(LevelWith(ConfigWithUnits(5)));
    LevelBlockPartsCreator creator(run.logic);
    // Stretches 2..6 and 7..11, both of length 4: the first, whose middle is 4 (not 9).
    creator.levelBlocks = {N, L, N, N, N, N, L, N, N, N, N, L, N, N};
    creator.totalAmountOfBlocks = 14;
    EXPECT_EQ(creator.GetFarthestIndexToPlace(), 4);
}

TEST(BlockPlan, TwoForcedEntriesOfOneKindReserveTheLastCountAndPlaceBoth) {
    OneLevel run(LevelWith(ConfigWithUnits(20), {Forced(L, 3), Forced(L, 1)}));
    engine::Random::Seed(3);
    LevelBlockPartsCreator creator(run.logic);
    creator.CreateProcess();
    EXPECT_EQ(creator.forcedBlocks[static_cast<int>(L)], 1) << "assigned, not added";
    // One loop reserved (3 units): 17 straight blocks drawn plus the one reserved block.
    EXPECT_EQ(creator.randomBlocks[0], 17);
    // The length counts just the one reserved loop. The three loops placed beyond it take over
    // straight blocks and do not make the run longer.
    EXPECT_EQ(creator.totalAmountOfBlocks, 18);
    // Each entry still places its own count.
    EXPECT_EQ(Count(creator.levelBlocks, L), 4);
}

TEST(BlockPlan, ATimedEntryOnAHalfIndexRoundsToTheEvenBlock) {
    struct Case {
        float seconds;
        int index;
    };
    // 16 blocks over a 64 s song: seconds / 4 is the exact index.
    for (Case c : {Case{10.f, 2}, Case{14.f, 4}, Case{18.f, 4}, Case{22.f, 6}, Case{13.f, 3}}) {
        // 10 s is index 2.5 and goes to 2, 14 s is 3.5 and goes to 4, 22 s is 5.5 and goes to 6.
        // Rounding halves up would put the first on 3. 13 s, at 3.25, is the plain case without a
        // half.
        OneLevel run(LevelWith(ConfigWithUnits(16), {Timed(J, c.seconds)}), 64.f);
        LevelBlockPartsCreator creator(run.logic);
        creator.Initialize();
        creator.CreateBase();
        creator.CreateSpecificTimeTracks();
        ASSERT_EQ(creator.totalAmountOfBlocks, 16);
        const auto at = std::find(creator.levelBlocks.begin(), creator.levelBlocks.end(), J);
        ASSERT_NE(at, creator.levelBlocks.end()) << c.seconds;
        EXPECT_EQ(at - creator.levelBlocks.begin(), c.index) << c.seconds << " s";
    }
}

TEST(BlockPlan, AZeroSongLengthDefersTimedEntriesToTheFallback) {
    engine::LogCapture log;
    OneLevel run(LevelWith(ConfigWithUnits(12), {Timed(J, 30.f), Timed(L, 60.f)}), 0.f);
    LevelBlockPartsCreator creator(run.logic);
    creator.CreateProcess();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: song lenght 0"));
    ASSERT_EQ(creator.totalAmountOfBlocks, 12);
    // Without a length no time can be turned into an index, so the entries go in from the end in
    // plan order. Block 10 is the last one that may be taken, since block 11 has to stay straight,
    // and the loop then gets the straight block just before it.
    EXPECT_EQ(creator.levelBlocks[10], J);
    EXPECT_EQ(creator.levelBlocks[9], L);
    EXPECT_EQ(creator.levelBlocks.back(), N);
}

TEST(BlockPlan, TwoRandomEntriesOfOneKindKeepTheFirstWeight) {
    engine::LogCapture log;
    OneLevel run(LevelWith(ConfigWithUnits(12), {Random(J, 0), Random(N, 5), Random(J, 50)}));
    LevelBlockPartsCreator creator(run.logic);
    creator.Initialize();
    // Three random entries of two kinds give two weights. The jump keeps the 0 of its first entry,
    // neither the later 50 nor the sum of both.
    ASSERT_EQ(creator.randomBlocksProbabilities.size(), 2u);
    EXPECT_EQ(creator.randomBlocksProbabilities[0].second, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Error: two random entries for JUMP; the first one is used"));
}

TEST(BlockPlan, EveryRunKeepsItsShapeWhateverTheDraws) {
    const std::vector<BlockPartData> plan = {
        Random(N, 60), Random(J, 20),  Random(BlockType::ARCH, 20), Forced(L, 2),
        Forced(V, 1),  Timed(J, 40.f), Timed(L, 75.f, true)};
    OneLevel run(LevelWith(ConfigWithUnits(60), plan), 120.f);
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        LevelBlockPartsCreator creator(run.logic);
        const auto parts = creator.CreateProcess();
        const auto& blocks = creator.levelBlocks;
        ASSERT_EQ(parts.size(), blocks.size());
        EXPECT_EQ(blocks.front(), N);
        EXPECT_EQ(blocks.back(), N);
        // Units: drawn blocks fill 60 - 3 * 3 reserved units exactly.
        int drawnUnits = 0;
        // Blocks of the kinds with the values 1, 2 and 3 take three units each, those of the other
        // kinds one.
        for (int k = 0; k < kBlockTypeCount; ++k)
            drawnUnits +=
                creator.randomBlocks[static_cast<size_t>(k)] * (k == 1 || k == 2 || k == 3 ? 3 : 1);
        // The 9 units held back are three loops at 3 each: the two forced ones and the timed one
        // that reserves. The vertical loop and the jump at 40 s hold back nothing.
        EXPECT_EQ(drawnUnits, 60 - 9);
        // Two forced loops and the timed one at 75 s; the random entries do not include loops.
        EXPECT_GE(Count(blocks, L), 3);
        EXPECT_GE(Count(blocks, V), 1);
        // The pool is not part of a built run. It comes in when a block asks for a table and there
        // is none left.
        EXPECT_EQ(Count(blocks, BlockType::POOL), 0);
    }
}

// The bounds the content checks use hold every run the creator builds, and are reached.
TEST(BlockPlanBounds, HoldEveryRunAndAreReached) {
    constexpr BlockType A = BlockType::ARCH;
    struct Case {
        const char* name;
        int units;
        std::vector<BlockPartData> plan;
        int fewest, most;
    };
    // Forced straights hold back no units, so 72 units and 25 of them give 97 blocks. Twenty units
    // of jumps or loops alone hold six of these and two straights, 8 blocks. Five units hold five
    // straights at the most and, with one jump, 3 + 1 + 1 units in three blocks at the fewest.
    // Where the reservations exceed the units, as with 9 over 3, nothing is drawn and just the
    // three planned blocks remain.
    const Case cases[] = {
        {"no random entries", 20, {Forced(L, 2), Forced(V, 1)}, 14 + 3, 14 + 3},
        {"25 forced straights", 72, {Forced(N, 25)}, 97, 97},
        {"loops only: packed, last units straight", 20, {Random(L, 5)}, 6 + 2, 6 + 2},
        {"short and long kinds", 5, {Random(N, 1), Random(J, 1)}, 3, 5},
        {"a zero weight before a positive one is never drawn",
         20,
         {Random(N, 0), Random(J, 5)},
         8,
         8},
        {"a zero last weight is never drawn", 20, {Random(J, 5), Random(A, 0)}, 8, 8},
        {"all weights zero fall through to the last", 20, {Random(J, 0), Random(A, 0)}, 20, 20},
        {"a lone zero weight is still drawn", 20, {Random(J, 0)}, 8, 8},
        {"the last forced count of a kind is reserved", 20, {Forced(L, 4), Forced(L, 1)}, 18, 18},
        {"nothing left to draw", 3, {Forced(J, 2), Timed(L, 50.f, true)}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunLengthBounds bounds = PlanRunLengthBounds(c.plan, c.units);
        EXPECT_EQ(bounds.fewestBlocks, c.fewest);
        EXPECT_EQ(bounds.mostBlocks, c.most);
        OneLevel run(LevelWith(ConfigWithUnits(c.units), c.plan));
        // Starts far above any run's length, so the first run sets it.
        int fewest = 1 << 30, most = 0;
        // Many seeds are needed because the checks after the loop ask for equality: a bound that
        // holds but is not met by some run fails as too wide.
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            engine::Random::Seed(seed);
            LevelBlockPartsCreator creator(run.logic);
            const int n = static_cast<int>(creator.CreateProcess().size());
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
        EXPECT_EQ(fewest, bounds.fewestBlocks);
        EXPECT_EQ(most, bounds.mostBlocks);
    }
}

TEST(BlockPlanBounds, CountWhatTheForcedAndTimedEntriesPlace) {
    // Each forced entry places its own count, though only the last one of a kind is reserved.
    const RunLengthBounds bounds =
        PlanRunLengthBounds({Forced(L, 4), Forced(L, 1), Timed(J, 10.f), Timed(V, 20.f, true)}, 20);
    EXPECT_EQ(bounds.forcedPlacements, 5);
    // Both timed entries count as placed, whether or not they hold back units.
    EXPECT_EQ(bounds.timedPlacements, 2);
    EXPECT_EQ(kMostBlocksForTheTables, 92);
    // Three blocks share a table and just full threes count: 92 / 3 is 30 with two blocks over,
    // and the 93rd block completes a thirty-first three.
    EXPECT_EQ(TablesNeeded(92), 30);
    EXPECT_EQ(TablesNeeded(93), 31);
}

// 25 forced straights over 72 units make 97 blocks; the song's 30 tables carry 90 of them and
// the 91st asks in vain, so the pool comes and the last 6 planned blocks are never shown.
TEST(BlockPlanBounds, ARunLongerThanTheTablesIsCutByThePool) {
    struct Case {
        int units;
        int planned, shown;
    };
    // With the 25 forced straights on top, 67 units plan 92 blocks and 66 plan 91, the shortest
    // run that still has a block beyond the 90 with a table.
    for (Case c : {Case{72, 97, 91}, Case{67, 92, 91}, Case{66, 91, 91}}) {
        SCOPED_TRACE(c.units);
        OneLevel run(LevelWith(ConfigWithUnits(c.units), {Forced(N, 25)}));
        engine::Random::Seed(1);
        run.logic.ResetRunState();
        run.logic.SetNextBlockStepIndex();
        run.logic.FillLevelBlocks();
        ASSERT_EQ(static_cast<int>(run.logic.levelBlockPartsDataInfo.size()), c.planned);
        const RunPreview preview = PreviewRun(run.logic);
        // Walks the filled run as play would, handing out tables on the way. The entry that finds
        // no table counts as shown, which makes 91 in each case, and it is shown as the pool.
        EXPECT_EQ(preview.shownEntries, c.shown);
        EXPECT_EQ(preview.blocks.back().blockType, BlockType::POOL);
        // 97 blocks hold 32 full threes and are cut to the tables a song has; 92 and 91 come to 30
        // by themselves.
        EXPECT_EQ(preview.tablesHandedOut, std::min(TablesNeeded(c.planned), kSectionsPerSong));
    }
}

}  // namespace
