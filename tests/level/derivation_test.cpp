// The medium ("normal") and hard grids derived from a song's easy grids.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/random.hpp"
#include "level_test_support.hpp"

using level_test::LineText;
using level_test::SetWholeLine;

namespace {

constexpr int kWholeLines = kSectionsPerSong * kSectionLines;

class Derivation : public ::testing::Test {
protected:
    LevelSongItemsConfig config;

    void Coin(int line, int lane) { SetWholeLine(config, line, lane, ItemCell::COLLECTABLE); }
    void Put(int line, int lane, int32_t value) { SetWholeLine(config, line, lane, value); }

    void Derive(uint64_t seed = 7) {
        engine::Random::Seed(seed);
        config.Init();
        normal = config.GetWholeLevelNormalArray();
        hard = config.GetWholeLevelHardArray();
    }
    // Lines of the derived level that differ from the easy level.
    static std::vector<int> ChangedLines(const ItemGrid& easy, const ItemGrid& derived) {
        std::vector<int> lines;
        for (int line = 0; line < easy.Lines(); ++line)
            if (LineText(easy, line) != LineText(derived, line)) lines.push_back(line);
        return lines;
    }

    ItemGrid normal, hard;
};

TEST_F(Derivation, WholeLevelLinesRunInTravelOrderAcrossSections) {
    config.slides[0].Set(0, 17, 1);  // first section, first line met
    config.slides[0].Set(1, 0, 1);   // first section, last line met
    config.slides[1].Set(2, 17, 2);  // second section, first line met
    config.slides[29].Set(4, 0, 3);  // the very last line of the song
    config.FillAllEasySlides();
    const ItemGrid whole = config.GetWholeLevelEasyArray();
    ASSERT_EQ(whole.Lanes(), 5);
    ASSERT_EQ(whole.Lines(), kWholeLines);
    EXPECT_EQ(LineText(whole, 0), "10000");
    EXPECT_EQ(LineText(whole, 17), "01000");
    EXPECT_EQ(LineText(whole, 18), "00200");
    EXPECT_EQ(LineText(whole, 539), "00003");
}

TEST_F(Derivation, OneCoinOnlyLeavesTheCoinAloneInAFieldOfObstacles) {
    // Lines 0-29 form one long empty stretch and everything after the coin is the song's empty
    // end, so only the coin's own line is unprotected; the corridor is the coin cell alone.
    Coin(30, 2);
    Derive();
    for (const ItemGrid* derived : {&normal, &hard}) {
        EXPECT_EQ(LineText(*derived, 30), "20102");
        EXPECT_EQ(ChangedLines(config.GetWholeLevelEasyArray(), *derived), std::vector<int>{30});
    }
}

TEST_F(Derivation, GapsOfSevenLinesGetObstaclesGapsOfEightStayFree) {
    // Coins in lane 0; gap 21-27 is 7 lines, gap 29-36 is 8 lines.
    for (int line : {20, 28, 37, 45}) Coin(line, 0);
    Derive();
    for (int line = 21; line <= 27; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(LineText(normal, line), "00022");  // five-lane corridor: lanes 0 to 2 here
        EXPECT_EQ(LineText(hard, line), "00222");    // three-lane corridor: lanes 0 and 1
    }
    for (int line = 29; line <= 36; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(LineText(normal, line), "00000");
        EXPECT_EQ(LineText(hard, line), "00000");
    }
    // Item lines: the neighbour of a coin stays free.
    EXPECT_EQ(LineText(hard, 20), "10222");
    EXPECT_EQ(LineText(normal, 28), "10022");
    EXPECT_EQ(LineText(hard, 28), "10222");
}

TEST_F(Derivation, TheFirstTenLinesNeverCarryObstacles) {
    for (int line : {2, 5, 8, 11, 14}) Coin(line, 0);
    Put(3, 3, ItemCell::DAMAGING);   // authored, in the opening
    Put(12, 2, ItemCell::DAMAGING);  // authored, inside normal's corridor but not hard's
    Derive();
    for (int line = 0; line <= 9; ++line) {
        SCOPED_TRACE(line);
        const std::string expected = (line == 2 || line == 5 || line == 8) ? "10000" : "00000";
        EXPECT_EQ(LineText(normal, line), expected);
        EXPECT_EQ(LineText(hard, line), expected);
    }
    // Line 10 is the first that can.
    EXPECT_EQ(LineText(normal, 10), "00022");
    EXPECT_EQ(LineText(hard, 10), "00222");
    EXPECT_EQ(normal.At(2, 12), ItemCell::NONE);
    EXPECT_EQ(hard.At(2, 12), ItemCell::DAMAGING);
}

TEST_F(Derivation, ATwoCoinLineIsPassedThroughOneCoinChosenPerDifficulty) {
    Coin(20, 2);
    Coin(24, 1);
    Coin(24, 3);
    Coin(28, 2);
    // Halfway from (2, 28) to the chosen coin of line 24, the corridor sits over lane 1 or 2.
    auto hardPick = [](const ItemGrid& g) { return g.At(0, 26) == ItemCell::NONE ? 1 : 3; };
    auto normalPick = [](const ItemGrid& g) { return g.At(4, 26) == ItemCell::NONE ? 3 : 1; };
    std::set<std::pair<int, int>> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Derive(seed);
        seen.insert({normalPick(normal), hardPick(hard)});
    }
    EXPECT_EQ(seen.size(), 4u) << "normal and hard choose their coin independently";
}

TEST_F(Derivation, ACoinOnLineZeroTakesNoPartInTheCorridor) {
    Coin(0, 4);
    Coin(20, 0);
    Coin(28, 0);
    config.FillAllEasySlides();
    const ItemGrid path =
        LevelSongItemsConfig::MappedLevelArrayWithOpenPath(config.GetWholeLevelEasyArray(), false);
    EXPECT_EQ(LineText(path, 0), "00001");
    for (int line = 1; line <= 19; ++line) EXPECT_EQ(LineText(path, line), "00000") << line;
    EXPECT_EQ(LineText(path, 24), "11000");
}

TEST_F(Derivation, TheCorridorFollowsSinglePrecisionAngles) {
    // cos(90 degrees) in single precision is slightly below 0, so a straight run of coins in
    // lane 4 gets its corridor one lane further in once the offset no longer rounds away.
    Coin(20, 4);
    Coin(28, 4);
    config.FillAllEasySlides();
    const ItemGrid path =
        LevelSongItemsConfig::MappedLevelArrayWithOpenPath(config.GetWholeLevelEasyArray(), false);
    EXPECT_EQ(LineText(path, 28), "00011");
    EXPECT_EQ(LineText(path, 24), "00111");
}

TEST_F(Derivation, AnEmptyCellNextToAnAuthoredObstacleBecomesAnObstacle) {
    // Obstacles shelter nothing: only coins and other items keep their neighbours free.
    ItemGrid grid(5, 6);
    grid.Set(2, 2, ItemCell::DAMAGING);
    grid.Set(0, 5, ItemCell::COLLECTABLE);
    const ItemGrid proposed = LevelSongItemsConfig::ArrayLevelWithNewObstacles(grid);
    EXPECT_EQ(LineText(proposed, 0), "22222");
    EXPECT_EQ(LineText(proposed, 1), "22222") << "next to the obstacle";
    EXPECT_EQ(LineText(proposed, 2), "22222") << "beside it, and the obstacle itself";
    EXPECT_EQ(LineText(proposed, 3), "22222");
    EXPECT_EQ(LineText(proposed, 4), "00222") << "next to the coin";
    EXPECT_EQ(LineText(proposed, 5), "10222");
}

TEST_F(Derivation, APowerUpValueSheltersItsNeighboursAndIsKept) {
    Coin(20, 0);
    Put(23, 2, ItemCell::POWER_UP);
    Coin(26, 0);
    Derive();
    for (int line = 22; line <= 24; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(hard.At(1, line), ItemCell::NONE);
        EXPECT_EQ(hard.At(3, line), ItemCell::NONE);
    }
    EXPECT_EQ(hard.At(2, 23), ItemCell::POWER_UP);
    EXPECT_EQ(normal.At(2, 23), ItemCell::POWER_UP);
    EXPECT_EQ(hard.At(4, 23), ItemCell::DAMAGING);  // two lanes away: not sheltered
}

TEST_F(Derivation, TheLastGridIsDerivedLikeAllOthers) {
    for (int line : {524, 528, 532, 536}) Coin(line, 2);
    Derive();
    auto count = [](const ItemGrid& grid, int32_t value) {
        int n = 0;
        for (int line = 0; line < grid.Lines(); ++line)
            for (int lane = 0; lane < grid.Lanes(); ++lane) n += grid.At(lane, line) == value;
        return n;
    };
    for (const ItemGrid* grid : {&config.slidesNormal[29], &config.slidesHard[29]}) {
        EXPECT_EQ(count(*grid, ItemCell::COLLECTABLE), 4);
        EXPECT_GT(count(*grid, ItemCell::DAMAGING), 0);
    }
}

TEST_F(Derivation, KeepsEveryCoinAndNeverTouchesTheEasyGrids) {
    engine::Random::Seed(3);
    for (int line = 12; line < 500; line += 3) Coin(line, (line / 9) % 5);
    Put(40, 4, ItemCell::DAMAGING);
    const auto easyBefore = config.slides;
    Derive();
    EXPECT_EQ(config.slides, easyBefore);
    const ItemGrid easy = config.GetWholeLevelEasyArray();
    for (int line = 0; line < easy.Lines(); ++line)
        for (int lane = 0; lane < 5; ++lane)
            if (easy.At(lane, line) == ItemCell::COLLECTABLE) {
                EXPECT_EQ(normal.At(lane, line), ItemCell::COLLECTABLE);
                EXPECT_EQ(hard.At(lane, line), ItemCell::COLLECTABLE);
            }
    // The lists hold the fields' grids: writing through a list changes the field.
    config.allSlidesHard[4]->Set(0, 0, 3);
    EXPECT_EQ(config.slidesHard[4].At(0, 0), 3);
}

TEST_F(Derivation, AnEmptyListGivesAnEmptyArray) {
    EXPECT_EQ(LevelSongItemsConfig::FromListToArray(std::vector<ItemGrid*>{}).Lines(), 0);
}

}  // namespace
