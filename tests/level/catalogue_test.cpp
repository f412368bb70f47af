// The committed level catalogue: it loads as the game loads it, every run of every level reaches
// the pool near its song's end without asking for more tables than there are grids, and the
// derived grids always leave the player a way through.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/random.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_run_preview.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        looks_ = new LevelLookLibrary();
        catalogue_ = new LevelCatalogue();
        problems_ = new LevelContentProblems();
        *catalogue_ =
            LoadLevelCatalogue(std::string(FLOATWELL_SOURCE_DIR "/content"), *looks_, *problems_);
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete looks_;
        delete problems_;
    }
    static LevelLookLibrary* looks_;
    static LevelCatalogue* catalogue_;
    static LevelContentProblems* problems_;
};
LevelLookLibrary* Catalogue::looks_ = nullptr;
LevelCatalogue* Catalogue::catalogue_ = nullptr;
LevelContentProblems* Catalogue::problems_ = nullptr;

TEST_F(Catalogue, LoadsWithoutProblems) {
    for (const auto& p : *problems_) ADD_FAILURE() << p.Text();
    for (const auto& list : catalogue_->blockLevels) EXPECT_EQ(list.size(), 25u);
}

// The song list's level index must name the same song and difficulty as the block levels.
TEST_F(Catalogue, AgreesWithTheSongList) {
    std::ifstream in(FLOATWELL_SOURCE_DIR "/content/music.json");
    if (!in) GTEST_SKIP() << "no content/music.json";
    const nlohmann::json music = nlohmann::json::parse(in);
    ASSERT_EQ(music["music"].size(), 75u);
    for (size_t index = 0; index < 75; ++index) {
        const BlockLevelPtr& level = catalogue_->blockLevels[index / 25][index % 25];
        EXPECT_EQ(music["music"][index]["id"], std::string(EnumName(level->song))) << index;
        EXPECT_EQ(music["music"][index]["difficulty"], std::string(EnumName(level->blockDifficult)))
            << index;
    }
}

TEST_F(Catalogue, EveryRunReachesThePoolJustBeforeItsSongEnds) {
    ASSERT_TRUE(problems_->empty());
    BlockLevelsLogic logic;
    InstallLevelCatalogue(*catalogue_, *looks_, logic);
    engine::Random::Seed(1);
    logic.BuildBlockLevels();
    ASSERT_EQ(logic.blockLevels.size(), 75u);
    for (int index = 0; index < 75; ++index) {
        SCOPED_TRACE(index);
        logic.currentLevelIndex = index;
        const float song = logic.CurrentSongLength();
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            engine::Random::Seed(seed);
            logic.ResetRunState();
            logic.SetNextBlockStepIndex();
            logic.FillLevelBlocks();
            EXPECT_LE(logic.levelBlockPartsDataInfo.size(), 92u);
            const RunPreview run = PreviewRun(logic);
            EXPECT_LE(run.tablesHandedOut, kSectionsPerSong);
            EXPECT_EQ(run.blocks.back().blockType, BlockType::POOL);
            EXPECT_GT(run.poolArrivalSeconds, song - 4.f);
            EXPECT_LT(run.poolArrivalSeconds, song - 0.5f);
        }
    }
    BlockLevelsLogic::songIsFinished = false;
    BlockLevelsLogic::lineCounter = -1;
}

// Whether a player moving at most one lane per line can get from the first line to the last
// line the run shows without touching an obstacle.
bool HasAWayThrough(const ItemGrid& whole, int lines) {
    std::array<bool, 5> reach{true, true, true, true, true};
    for (int line = 0; line < lines; ++line) {
        std::array<bool, 5> next{};
        bool any = false;
        for (int lane = 0; lane < 5; ++lane) {
            if (whole.At(lane, line) == ItemCell::DAMAGING) continue;
            for (int from = std::max(lane - 1, 0); from <= std::min(lane + 1, 4); ++from)
                next[static_cast<size_t>(lane)] =
                    next[static_cast<size_t>(lane)] || reach[static_cast<size_t>(from)];
            any = any || next[static_cast<size_t>(lane)];
        }
        if (!any) return false;
        reach = next;
    }
    return true;
}

TEST_F(Catalogue, EveryDerivationLeavesAWayThrough) {
    ASSERT_TRUE(problems_->empty());
    for (const auto& config : catalogue_->songGrids) {
        ASSERT_NE(config, nullptr);
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            engine::Random::Seed(seed);
            config->Init();
            const int lines = kSectionsPerSong * kSectionLines;
            EXPECT_TRUE(HasAWayThrough(config->GetWholeLevelEasyArray(), lines));
            EXPECT_TRUE(HasAWayThrough(config->GetWholeLevelNormalArray(), lines));
            EXPECT_TRUE(HasAWayThrough(config->GetWholeLevelHardArray(), lines));
        }
    }
}

}  // namespace
