/*
 * Prints a song's three difficulty grids as rows of digits: the file is loaded, the config builds
 * its grids in Init, and each is written under its own header. If loading fails, only the problems
 * are written, to err.
 */
#include <ostream>

#include "commands.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

// One character per cell, so a row is readable for values 0 to 9: three lanes holding 0, 2 and 1
// print as 021.
void PrintWholeLevel(const char* header, const ItemGrid& whole, std::ostream& out) {
    out << header << "\n";
    std::string cells(static_cast<size_t>(whole.Lanes()), '0');
    for (int line = 0; line < whole.Lines(); ++line) {
        for (int lane = 0; lane < whole.Lanes(); ++lane)
            cells[static_cast<size_t>(lane)] = static_cast<char>('0' + whole.At(lane, line));
        out << cells << "\n";
    }
}

}  // namespace

int RunDerive(const std::string& songFile, uint64_t seed, std::ostream& out, std::ostream& err) {
    LevelContentProblems problems;
    auto config = LoadLevelSongGrids(songFile, songFile, std::nullopt, problems);
    if (!config) {
        for (const std::string& line : ProblemLines(problems)) err << line << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    // Seeded before Init, so that its random draws start from the given seed.
    engine::Random::Seed(seed);
    config->Init();
    PrintWholeLevel("# EASY", config->GetWholeLevelEasyArray(), out);
    PrintWholeLevel("# MEDIUM", config->GetWholeLevelNormalArray(), out);
    PrintWholeLevel("# HARD", config->GetWholeLevelHardArray(), out);
    return engine::ToInt(engine::ExitCode::DONE);
}
