#include <fmt/format.h>

#include <ostream>

#include "commands.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_run_preview.hpp"

namespace {

std::string LookName(const engine::MaterialPtr& material) {
    return material ? material->Name() : std::string("-");
}

// The estimate as the game makes it once the run's blocks are ready and the player has its
// run speed.
struct RunSpeed : LevelRunEnvironment {
    float PlayerMovementSpeed() const override { return kRunMovementSpeed; }
};

}  // namespace

int RunPlan(const std::string& contentDir, int levelIndex, uint64_t seed, std::ostream& out,
            std::ostream& err) {
    const LevelLookLibrary looks;
    LevelContentProblems problems;
    const LevelCatalogue catalogue = LoadLevelCatalogue(contentDir, looks, problems);
    if (!problems.empty()) {
        for (const LevelContentProblem& problem : problems) err << problem.Text() << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    BlockLevelsLogic logic;
    const RunSpeed runSpeed;
    logic.SetEnvironment(&runSpeed);
    InstallLevelCatalogue(catalogue, looks, logic);
    engine::Random::Seed(seed);
    logic.BuildBlockLevels();
    if (levelIndex < 0 || levelIndex >= static_cast<int>(logic.blockLevels.size())) {
        err << fmt::format("level index {} is outside 0 to {}\n", levelIndex,
                           static_cast<int>(logic.blockLevels.size()) - 1);
        return engine::ToInt(engine::ExitCode::BAD_ARGUMENTS);
    }
    // As the spawner starts a run.
    logic.ResetRunState();
    logic.currentLevelIndex = levelIndex;
    logic.SetNextBlockStepIndex();
    logic.FillLevelBlocks();
    const float estimate = logic.GetTrackTotalTimeToGetThrough();
    const RunPreview run = PreviewRun(logic);

    for (const PreviewBlock& block : run.blocks) {
        const BlockPartDataRuntimeInfo& info =
            logic.levelBlockPartsDataInfo[static_cast<size_t>(block.sequenceIndex)];
        out << fmt::format(
            "{} {} water={} slide={} sky={} fog={}\n", EnumName(block.blockType),
            block.tableIndex < 0 ? std::string("-") : std::to_string(block.tableIndex),
            LookName(info.waterMaterial), LookName(info.toboganMaterial),
            LookName(info.skyMaterial), FogColorText(info.fogColor));
    }
    const BlockLevel& level = *logic.CurrentBlockLevel();
    err << fmt::format(
        "level {} ({} {}): {} blocks in the sequence, {} tables, pool at block {} reached after "
        "{:.1f} s of game time; song {:.1f} s; the game's estimate {:.1f} s\n",
        levelIndex, EnumName(level.song), EnumName(level.blockDifficult),
        logic.levelBlockPartsDataInfo.size(), run.tablesHandedOut, run.blocks.size() - 1,
        run.poolArrivalSeconds, logic.CurrentSongLength(), estimate);
    return 0;
}
