// levelgen: writes the starter level content of every song (its easy grids, one row a half
// beat) and the block levels of all three difficulties, so that each run's coins come on its
// song's beats and its splash into the pool on the song's last downbeat. The output is data a
// designer may edit by hand.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/levelmaking/level_maker.hpp"
#include "song_score.hpp"
#include "tools/cli_parse.hpp"

namespace {

// A failed open leaves the stream in its failed state, so the insertion does nothing and the
// result is false. Binary mode keeps "\n" line ends as they are on Windows too.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Keeps one song's finished levels in memory, so that main can compose the whole catalogue before
// it writes to the content folder.
struct SongResult {
    LevelSongInfo song;
    MadeLevels made;
};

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
    // The levels already in the folder are an input too: LoadSpawnerContent takes the kinds found
    // in them. A folder whose present levels do not load therefore stops the tool, even on a dry
    // run.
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

    std::vector<SongResult> results;
    std::cout << "song                  bpm   song s  pieces blocks  grids  coins  splash at   "
                 "lead  notes\n";
    for (size_t i = 0; i < songs.size(); ++i) {
        SongResult r;
        r.song = songs[i];
        SongMap map;
        std::string error;
        if (!ReadSongScore(songsJson, std::string(EnumName(r.song.id)), map, error)) {
            std::cerr << EnumName(r.song.id) << ": " << error << "\n";
            return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
        }
        const int songIndex = static_cast<int>(i);
        LevelMakerInput input;
        input.song = r.song;
        // Design levels are numbered through all songs of one difficulty before the next begins:
        // song index 2 gets 2, then kMusicIdCount + 2, then 2 * kMusicIdCount + 2.
        for (int d = 0; d < kDifficultyCount; ++d)
            input.designLevels[static_cast<size_t>(d)] = d * kMusicIdCount + songIndex;
        input.variant = songIndex;
        // The large factor keeps the seeds of neighbouring runs apart while the id separates the
        // songs: --seed 1 with id 2 gives 1000005, --seed 2 with id 2 gives 2000008.
        input.seed = seed * 1000003u + static_cast<uint64_t>(r.song.id);
        if (!MakeLevels(map, input, spawning, r.made, error)) {
            std::cerr << EnumName(r.song.id) << ": " << error << "\n";
            return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
        }
        const MadeLevels& m = r.made;
        std::string notes;
        for (const std::string& n : m.notes) notes += (notes.empty() ? "" : "; ") + n;
        // The climax counts as a piece only when it has a time. The lead is song length minus
        // splash time: a 120 s song with its splash at 118.5 s shows 1.50, and a splash after the
        // end shows a negative lead.
        std::cout << fmt::format(
            "{:<20} {:5.0f} {:8.1f} {:6} {:6} {:6} {:6} {:10.2f} {:6.2f}  {}\n",
            EnumName(r.song.id), r.song.bpm, r.song.seconds,
            m.shape.setPieces.size() + (m.shape.climax.seconds > 0 ? 1 : 0), m.run.timeline.Size(),
            m.grids.grids.size(), m.grids.coinRows, m.run.preview.splashSeconds,
            r.song.seconds - m.run.preview.splashSeconds, notes);
        // `m` refers into `r`, so the row has to be printed before this move.
        results.push_back(std::move(r));
    }
    // A dry run ends only after the full composition, so it still reports a song that cannot be
    // made.
    if (dryRun) return 0;

    const std::string levelsDir = engine::paths::JoinPath(contentDir, std::string(kLevelsFolder));
    if (!engine::paths::EnsureDirectory(levelsDir))
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    BlockLevelsDescription blockLevels;
    for (const SongResult& r : results) {
        if (!WriteFile(LevelSongFilePath(contentDir, r.song),
                       LevelSongGridsText(r.song.id, r.made.grids.grids, r.made.timing))) {
            std::cerr << "cannot write " << LevelSongFilePath(contentDir, r.song) << "\n";
            return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
        }
        // Songs are appended in catalogue order, so a level's place in its difficulty's list
        // equals the songIndex it was made with.
        for (int d = 0; d < kDifficultyCount; ++d)
            blockLevels.levels[static_cast<size_t>(d)].push_back(
                r.made.levels[static_cast<size_t>(d)]);
    }
    const std::string blocksPath =
        engine::paths::JoinPath(levelsDir, std::string(kBlockLevelsFileName));
    if (!WriteFile(blocksPath, BlockLevelsText(blockLevels))) {
        std::cerr << "cannot write " << blocksPath << "\n";
        return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);
    }

    // What was written must load as the game loads it.
    LoadLevelCatalogue(contentDir, looks, problems);
    // The list was empty when composing began, so what it holds now comes from reading the folder
    // back. The new files are already in place and stay there when this ends in an error.
    for (const std::string& line : ProblemLines(problems)) std::cerr << line << "\n";
    if (!problems.empty()) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    std::cout << fmt::format("wrote {} song files and {}\n", results.size(), blocksPath);
    return 0;
}
