// levelgen: writes the starter level content of every song (its easy grids, one row a half
// beat) and the block levels of all three difficulties, so that each run's coins come on its
// song's beats and its splash into the pool on the song's last downbeat. The output is data a
// designer may edit by hand.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/block_rides.hpp"
#include "game/content/json_file.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/level/level_song_items_config.hpp"
#include "grid_composer.hpp"
#include "planned_run.hpp"
#include "song_plan.hpp"
#include "song_score.hpp"
#include "tools/cli_parse.hpp"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

struct SongResult {
    LevelSongInfo song;
    BeatTiming timing;
    ComposedGrids grids;
    std::array<BlockLevelDescription, kDifficultyCount> levels;
    PlannedRun run;
    std::vector<std::string> notes;
};

std::shared_ptr<LevelSongItemsConfig> BeatConfig(const BeatTiming& timing,
                                                 const std::vector<ItemGrid>& grids) {
    auto config = std::make_shared<LevelSongItemsConfig>(static_cast<int>(grids.size()));
    config->slides = grids;
    config->placement = ItemPlacement::Beats;
    config->beats = BeatsOf(timing, static_cast<int>(grids.size()));
    return config;
}

// Seconds from a block's start to the start of its ride, for each kind the plans time.
std::array<double, kBlockTypeCount> RideStarts(const LevelRunEnvironment& rides, int levelIndex) {
    std::array<double, kBlockTypeCount> starts{};
    for (int k = 0; k < kBlockTypeCount; ++k) {
        const BlockRide ride = rides.RideOf(levelIndex, static_cast<BlockType>(k));
        starts[static_cast<size_t>(k)] = ride.StretchCount() > 1 ? ride.Stretch(0).seconds : 0.0;
    }
    return starts;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    CLI::App app{"Writes Floatwell's starter level content"};
    std::string contentDir = engine::paths::DefaultContentDir();
    uint64_t seed = 1;
    bool dryRun = false;
    app.add_option("--content", contentDir, "content folder")->capture_default_str();
    app.add_option("--seed", seed, "seed of the composition")->capture_default_str();
    app.add_flag("--dry-run", dryRun, "only print what would be written");
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    LevelContentProblems problems;
    const std::string songsJson = engine::paths::JoinPath(contentDir, "songs.json");
    const std::vector<LevelSongInfo> songs = LoadLevelSongCatalogue(songsJson, problems);
    // The designs the runs ride: the block plans name kinds only, the designs their geometry.
    const LevelLookLibrary looks;
    const LevelCatalogue current = LoadLevelCatalogue(contentDir, looks, problems);
    if (!problems.empty()) {
        for (const std::string& line : ProblemLines(problems)) std::cerr << line << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    SpawnerContent spawning;
    try {
        spawning = content::LoadSpawnerContent(contentDir, KindsByLevel(current));
    } catch (const content::ContentError& e) {
        std::cerr << e.what() << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    const ContentRunEnvironment rides(spawning);

    std::vector<SongResult> results;
    std::cout << "song                  bpm   song s  pieces blocks  grids  coins  splash at   "
                 "lead  notes\n";
    for (size_t i = 0; i < songs.size(); ++i) {
        SongResult r;
        r.song = songs[i];
        SongScore score;
        std::string error;
        if (!ReadSongScore(songsJson, std::string(EnumName(r.song.id)), score, error)) {
            std::cerr << EnumName(r.song.id) << ": " << error << "\n";
            return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
        }
        const SongShape shape = ChooseSetPieces(r.song, score);
        r.notes = shape.notes;
        const int songIndex = static_cast<int>(i);
        for (int d = 0; d < kDifficultyCount; ++d)
            r.levels[static_cast<size_t>(d)] =
                DescribeLevel(r.song, static_cast<BlockDifficulty>(d), shape,
                              RideStarts(rides, d * kMusicIdCount + songIndex));
        r.timing.bpm = score.bpm;
        r.timing.firstBeat = 0.0;
        r.timing.rowsPerBeat = 2;
        r.timing.splashSeconds = shape.splashSeconds;

        // Where the blocks go does not depend on the rows: plan with an empty grid, then lay the
        // rows on that run.
        std::vector<ItemGrid> placeholder(1, ItemGrid::Section());
        placeholder[0].Set(2, 9, ItemCell::COLLECTABLE);
        r.run = PlanRun(r.levels[0], songIndex, BeatConfig(r.timing, placeholder), r.song.seconds,
                        spawning, 1);
        r.grids = ComposeBeatGrids(score, r.run, shape.splashSeconds, songIndex,
                                   seed * 1000003u + static_cast<uint64_t>(r.song.id));
        r.notes.insert(r.notes.end(), r.grids.notes.begin(), r.grids.notes.end());

        // The written grids must give the run that was planned, at every difficulty and draw.
        for (int d = 0; d < kDifficultyCount; ++d) {
            const PlannedRun check =
                PlanRun(r.levels[static_cast<size_t>(d)], d * kMusicIdCount + songIndex,
                        BeatConfig(r.timing, r.grids.grids), r.song.seconds, spawning, 7 + d);
            if (std::abs(check.preview.splashSeconds - r.run.preview.splashSeconds) > 1e-3f ||
                check.timeline.Size() != r.run.timeline.Size()) {
                std::cerr << fmt::format("{}: the {} run does not keep the planned shape\n",
                                         EnumName(r.song.id),
                                         EnumName(static_cast<BlockDifficulty>(d)));
                return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
            }
        }
        std::string notes;
        for (const std::string& n : r.notes) notes += (notes.empty() ? "" : "; ") + n;
        std::cout << fmt::format(
            "{:<20} {:5.0f} {:8.1f} {:6} {:6} {:6} {:6} {:10.2f} {:6.2f}  {}\n",
            EnumName(r.song.id), r.song.bpm, r.song.seconds,
            shape.setPieces.size() + (shape.climax.seconds > 0 ? 1 : 0), r.run.timeline.Size(),
            r.grids.grids.size(), r.grids.coinRows, r.run.preview.splashSeconds,
            r.song.seconds - r.run.preview.splashSeconds, notes);
        results.push_back(std::move(r));
    }
    if (dryRun) return 0;

    const std::string levelsDir = engine::paths::JoinPath(contentDir, std::string(kLevelsFolder));
    if (!engine::paths::EnsureDirectory(levelsDir))
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    BlockLevelsDescription blockLevels;
    for (const SongResult& r : results) {
        if (!WriteFile(LevelSongFilePath(contentDir, r.song),
                       LevelSongGridsText(r.song.id, r.grids.grids, r.timing))) {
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
    LoadLevelCatalogue(contentDir, looks, problems);
    for (const std::string& line : ProblemLines(problems)) std::cerr << line << "\n";
    if (!problems.empty()) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    std::cout << fmt::format("wrote {} song files and {}\n", results.size(), blocksPath);
    return 0;
}
