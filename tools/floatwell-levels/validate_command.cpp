/*
 * Loads a folder's level catalogue and music list and tells whether the content is fit to ship as
 * it stands. Both loaders and the index check append to one shared problem list, so a single run
 * shows what they all found instead of stopping at the first. The lines go to `out` and their
 * count to `err`, with the broken-content exit code; an empty list gives the totals and 0.
 */
#include <fmt/format.h>

#include <ostream>

#include "commands.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/level_index_check.hpp"
#include "game/content/music_list_file.hpp"
#include "game/level/level_song_items_config.hpp"

int RunValidate(const std::string& contentDir, std::ostream& out, std::ostream& err) {
    const LevelLookLibrary looks;
    LevelContentProblems problems;
    const LevelCatalogue catalogue = LoadLevelCatalogue(contentDir, looks, problems);
    // The song list's order is checked against the block levels only once both have loaded.
    const size_t before = problems.size();
    const auto music = LoadMusicList(contentDir, problems);
    // Only problems added by LoadMusicList stop this check: with 2 from the catalogue and still 2
    // after the music, it runs.
    if (music && problems.size() == before)
        CheckLevelIndexes(*music, catalogue.description, problems);
    for (const std::string& line : ProblemLines(problems)) out << line << "\n";
    if (!problems.empty()) {
        err << fmt::format("{} problem(s) in {}\n", problems.size(), contentDir);
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    size_t levels = 0, grids = 0, onBeats = 0;
    for (const auto& list : catalogue.blockLevels) levels += list.size();
    for (const auto& song : catalogue.songGrids) {
        // A song may have no grid, so the entry is tested before it is read.
        if (!song) continue;
        grids += song->slides.size();
        onBeats += song->placement == ItemPlacement::Beats;
    }
    out << fmt::format(
        "{}: {} songs ({} laid out on the beat), {} item grids, {} block levels, "
        "no problems\n",
        contentDir, catalogue.songs.size(), onBeats, grids, levels);
    return 0;
}
