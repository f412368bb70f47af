// The committed level catalogue: it loads as the game loads it, every run of every level
// splashes into the pool on its song's last downbeat, and the derived grids always leave the
// player a way through.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/random.hpp"
#include "game/content/block_rides.hpp"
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
        EXPECT_EQ(music["music"][index]["difficulty"],
                  std::string(EnumName(level->blockDifficulty)))
            << index;
    }
}

// Every run, whatever its draws, splashes into the pool on its song's last downbeat and never
// after the music ends, riding the blocks as their designs say.
TEST_F(Catalogue, EveryRunSplashesIntoThePoolOnTheSongsLastDownbeat) {
    ASSERT_TRUE(problems_->empty());
    const SpawnerContent spawning = content::LoadSpawnerContent(
        std::string(FLOATWELL_SOURCE_DIR "/content"), KindsByLevel(*catalogue_));
    const ContentRunEnvironment rides(spawning);
    BlockLevelsLogic logic;
    logic.SetEnvironment(&rides);
    InstallLevelCatalogue(*catalogue_, *looks_, logic);
    engine::Random::Seed(1);
    logic.BuildBlockLevels();
    ASSERT_EQ(logic.blockLevels.size(), 75u);
    for (int index = 0; index < 75; ++index) {
        SCOPED_TRACE(index);
        logic.currentLevelIndex = index;
        ASSERT_TRUE(logic.PlacesOnBeats());
        const SongBeats& beats = *logic.CurrentBeats();
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            engine::Random::Seed(seed);
            logic.ResetRunState();
            logic.SetNextBlockStepIndex();
            logic.FillLevelBlocks();
            const RunPreview run = PreviewRun(logic);
            EXPECT_EQ(run.blocks.back().blockType, BlockType::POOL);
            EXPECT_NEAR(run.splashSeconds, beats.splashSeconds, 0.1);
            EXPECT_LT(run.splashSeconds, logic.CurrentSongLength());
            // The pool cuts only straight blocks: every set piece of the plan is ridden.
            for (size_t i = static_cast<size_t>(run.shownEntries);
                 i < logic.levelBlockPartsDataInfo.size(); ++i) {
                const BlockType cut = logic.levelBlockPartsDataInfo[i].blockType;
                EXPECT_TRUE(cut == BlockType::NORMAL || cut == BlockType::ARCH) << i;
            }
        }
    }
    logic.SetEnvironment(nullptr);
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
            for (const ItemGrid& whole :
                 {config->GetWholeLevelEasyArray(), config->GetWholeLevelNormalArray(),
                  config->GetWholeLevelHardArray()})
                EXPECT_TRUE(HasAWayThrough(whole, whole.Lines()));
        }
    }
}

}  // namespace
