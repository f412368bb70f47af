// levelgen: writes the starter level content of every song (its thirty easy grids) and the
// block levels of all three difficulties, so that each run follows its song's beat and reaches
// the pool just before the song ends. The output is data a designer may edit by hand.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/level/level_song_items_config.hpp"
#include "grid_composer.hpp"
#include "run_timeline.hpp"
#include "song_plan.hpp"
#include "tools/cli_parse.hpp"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

struct SongResult {
    LevelSongInfo song;
    SongShape shape;
    std::array<ItemGrid, kSectionsPerSong> grids;
    std::array<BlockLevelDescription, kDifficultyCount> levels;
    RunTimeline run;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    CLI::App app{"Writes Floatwell's starter level content"};
    std::string contentDir = engine::paths::DefaultContentDir();
    ComposerSettings settings;
    ShapeGoal goal;
    uint64_t seed = 1;
    bool dryRun = false;
    app.add_option("--content", contentDir, "content folder")->capture_default_str();
    app.add_option("--seed", seed, "seed of the composition")->capture_default_str();
    app.add_option("--line-spacing", settings.lineSpacing,
                   "distance between item lines on a block, in world units")
        ->capture_default_str();
    app.add_option("--pool-lead", goal.poolLead,
                   "seconds before the song's end at which the pool is reached")
        ->capture_default_str();
    app.add_flag("--dry-run", dryRun, "only print what would be written");
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    LevelContentProblems problems;
    const std::vector<LevelSongInfo> songs =
        LoadLevelSongCatalogue(engine::paths::JoinPath(contentDir, "songs.json"), problems);
    if (!problems.empty()) {
        for (const std::string& line : ProblemLines(problems)) std::cerr << line << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }

    std::vector<SongResult> results;
    std::cout << "song                  bpm   song s  units pieces blocks tables  pool at   lead\n";
    for (const LevelSongInfo& song : songs) {
        SongResult r;
        r.song = song;
        r.shape = SolveSongShape(song, goal);
        for (int d = 0; d < kDifficultyCount; ++d)
            r.levels[static_cast<size_t>(d)] =
                DescribeLevel(song, static_cast<BlockDifficult>(d), r.shape);
        const RunTimeline planned =
            SimulateRun(r.levels[0], PlaceholderGrids(r.shape.units), song.seconds, 1);
        settings.seed = seed * 1000003u + static_cast<uint64_t>(song.id);
        r.grids = ComposeEasyGrids(song, planned, r.shape.units, settings);

        // The written grids must give the run that was planned, at every difficulty.
        auto config = std::make_shared<LevelSongItemsConfig>();
        config->tobogans = r.grids;
        for (int d = 0; d < kDifficultyCount; ++d) {
            const RunTimeline check =
                SimulateRun(r.levels[static_cast<size_t>(d)], config, song.seconds, 7);
            if (check.sequenceBlocks != planned.sequenceBlocks ||
                std::abs(check.preview.poolArrivalSeconds - planned.preview.poolArrivalSeconds) >
                    1e-3f) {
                std::cerr << fmt::format("{}: the {} run does not keep the planned shape\n",
                                         EnumName(song.id),
                                         EnumName(static_cast<BlockDifficult>(d)));
                return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
            }
        }
        r.run = planned;
        std::cout << fmt::format(
            "{:<20} {:5.0f} {:8.1f} {:6} {:6} {:6} {:6} {:8.1f} {:6.1f}\n", EnumName(song.id),
            song.bpm, song.seconds, r.shape.units, r.shape.setPieces.size(), planned.sequenceBlocks,
            planned.preview.tablesHandedOut, planned.preview.poolArrivalSeconds,
            song.seconds - planned.preview.poolArrivalSeconds);
        results.push_back(std::move(r));
    }
    if (dryRun) return 0;

    const std::string levelsDir = engine::paths::JoinPath(contentDir, std::string(kLevelsFolder));
    if (!engine::paths::EnsureDirectory(levelsDir))
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    BlockLevelsDescription blockLevels;
    for (const SongResult& r : results) {
        if (!WriteFile(LevelSongFilePath(contentDir, r.song),
                       LevelSongGridsText(r.song.id, r.grids))) {
            std::cerr << "cannot write " << LevelSongFilePath(contentDir, r.song) << "\n";
            return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
        }
        for (int d = 0; d < kDifficultyCount; ++d)
            blockLevels.levels[static_cast<size_t>(d)].push_back(r.levels[static_cast<size_t>(d)]);
    }
    const std::string blocksPath =
        engine::paths::JoinPath(levelsDir, std::string(kBlockLevelsFileName));
    if (!WriteFile(blocksPath, BlockLevelsText(blockLevels))) {
        std::cerr << "cannot write " << blocksPath << "\n";
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    }

    // What was written must load as the game loads it.
    const LevelLookLibrary looks;
    LoadLevelCatalogue(contentDir, looks, problems);
    for (const std::string& line : ProblemLines(problems)) std::cerr << line << "\n";
    if (!problems.empty()) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    std::cout << fmt::format("wrote {} song files and {}\n", results.size(), blocksPath);
    return 0;
}
