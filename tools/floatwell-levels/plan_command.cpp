#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "commands.hpp"
#include "engine/core/number_text.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/block_rides.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_run_preview.hpp"

namespace {

std::string LookName(const engine::MaterialPtr& material) {
    return material ? material->Name() : std::string("-");
}

}  // namespace

int RunPlan(const std::string& contentDir, int levelIndex, uint64_t seed, std::ostream& out,
            std::ostream& err) {
    const LevelLookLibrary looks;
    LevelContentProblems problems;
    const LevelCatalogue catalogue = LoadLevelCatalogue(contentDir, looks, problems);
    for (const std::string& line : ProblemLines(problems)) err << line << "\n";
    // Problems found in complete content (a plan whose runs are too long or too short) still let
    // the designer see the run they describe.
    const bool complete =
        std::all_of(catalogue.blockLevels.begin(), catalogue.blockLevels.end(),
                    [](const auto& list) { return list.size() == kMusicIdCount; });
    if (!complete) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    // The blocks ride as their designs say.
    const SpawnerContent spawning =
        content::LoadSpawnerContent(contentDir, KindsByLevel(catalogue));
    const ContentRunEnvironment rides(spawning);
    BlockLevelsLogic logic;
    logic.SetEnvironment(&rides);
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

    // The blocks as the player meets them, the pool last, then every planned entry the pool
    // cut off, so a designer sees what the plan asked for and never gets shown.
    auto looksOf = [&](int sequenceIndex) {
        const BlockPartDataRuntimeInfo& info =
            logic.levelBlockPartsDataInfo[static_cast<size_t>(sequenceIndex)];
        return fmt::format("water={} slide={} sky={} fog={}", LookName(info.waterMaterial),
                           LookName(info.slideMaterial), LookName(info.skyMaterial),
                           FogColorText(info.fogColor));
    };
    // Each block with the second of the song at which the player reaches it.
    for (const PreviewBlock& block : run.blocks)
        out << fmt::format(
            "{:>7}s {} {} {}\n", engine::NumberText(block.startSeconds, 2),
            EnumName(block.blockType),
            block.tableIndex < 0 ? std::string("-") : std::to_string(block.tableIndex),
            looksOf(block.sequenceIndex));
    const int planned = static_cast<int>(logic.levelBlockPartsDataInfo.size());
    for (int i = run.shownEntries; i < planned; ++i)
        out << fmt::format(
            "{} - {} cut: block {} of the plan comes after the pool\n",
            EnumName(logic.levelBlockPartsDataInfo[static_cast<size_t>(i)].blockType), looksOf(i),
            i);
    const BlockLevel& level = *logic.CurrentBlockLevel();
    err << fmt::format(
        "level {} ({} {}, {}): {} blocks in the sequence, {} cut after the pool, {} tables, pool "
        "at block {} reached at {} s of the song, splash at {} s; song {} s; the game's estimate "
        "{} s\n",
        levelIndex, EnumName(level.song), EnumName(level.blockDifficulty),
        logic.PlacesOnBeats() ? "on the beat" : "in lines", planned, planned - run.shownEntries,
        run.tablesHandedOut, run.blocks.size() - 1, engine::NumberText(run.poolArrivalSeconds, 2),
        engine::NumberText(run.splashSeconds, 2), engine::NumberText(logic.CurrentSongLength(), 2),
        engine::NumberText(estimate, 2));
    return problems.empty() ? 0 : 1;
}
