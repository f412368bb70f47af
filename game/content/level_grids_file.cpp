/*
 * Turns a song's level file into the item grids and beat timing the game plays, and writes such a
 * file back from grids in memory. Loading settles the song and the placement first, then reads the
 * timing when rows lie on the beat, and only then the grids, since the placement decides how many
 * grids are wanted. A wrong field outside the grids ends the load through an exception, while
 * faults in grids are gathered one by one so a single run shows them together. One added problem
 * is enough for the caller to get null.
 */
#include "game/content/level_grids_file.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/message_text.hpp"
#include "game/content/json_file.hpp"
#include "game/core/song_identity.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

constexpr std::string_view kFormatNote =
    "30 easy grids; each grid is 18 lines of 5 cells (lanes 0 to 4), line 17 first as the player "
    "meets them. 0 empty, 1 coin, 2 obstacle, 3 power-up spot.";
constexpr std::string_view kBeatFormatNote =
    "Easy grids laid on the beat: every row is a moment of the song (rowsPerBeat rows a beat, "
    "from the beats' bpm or their listed times), laid where the player crosses it. Each grid is 18 "
    "rows of 5 cells (lanes 0 to 4), row 17 first as the player meets them. 0 empty, 1 coin, 2 "
    "obstacle, 3 power-up spot. The splash into the pool is due at splashAt seconds.";
// Upper bound for rowsPerBeat; the lower bound of 1 in ReadBeatTiming matters as well, because
// BeatsOf divides by this value.
constexpr int kMostRowsPerBeat = 8;
constexpr double kSlowestBpm = 20.0, kFastestBpm = 400.0;

std::string GridWhere(int number, int line = -1) {
    return line < 0 ? fmt::format("grid {}", number) : fmt::format("grid {} line {}", number, line);
}

// Reads one grid; false (with its problems appended) when it is malformed.
bool ReadGrid(const nlohmann::json& node, int number, const std::string& shownFile, ItemGrid& grid,
              LevelContentProblems& problems) {
    // Captures the grid number and file name, so each check below only supplies a line and a
    // reason; -1 stands for the whole grid.
    auto report = [&](int line, std::string reason) {
        problems.push_back({shownFile, GridWhere(number, line), std::move(reason)});
    };
    if (!node.is_array()) {
        report(-1, fmt::format("expected a list of {} lines", kSectionLines));
        return false;
    }
    // The row loop indexes the node without further checks, so the count has to be exact before it
    // starts.
    if (node.size() != static_cast<size_t>(kSectionLines)) {
        report(-1, fmt::format("has {} lines; a grid has {}", node.size(), kSectionLines));
        return false;
    }
    // From here on a fault is noted and reading goes on, so one pass reports every bad line and
    // cell of the grid. Cells that were fine are already stored in the grid by then, so its
    // content counts only when the result is true.
    bool good = true;
    for (int row = 0; row < kSectionLines; ++row) {
        const int line = kSectionLines - 1 - row;
        const nlohmann::json& text = node[static_cast<size_t>(row)];
        if (!text.is_string()) {
            report(line, fmt::format("expected a text of {} digits", kSectionLanes));
            good = false;
            continue;
        }
        const std::string cells = text.get<std::string>();
        // The size counts bytes, so a character outside ASCII takes more than one cell and fails
        // here.
        if (cells.size() != static_cast<size_t>(kSectionLanes)) {
            report(line, fmt::format("'{}' has {} cells; a line has {} (lanes 0 to 4)",
                                     engine::Excerpt(cells), cells.size(), kSectionLanes));
            good = false;
            continue;
        }
        for (int lane = 0; lane < kSectionLanes; ++lane) {
            const char c = cells[static_cast<size_t>(lane)];
            // Each wrong cell gets its own problem: "01x42" reports lane 2 for 'x' and lane 3 for
            // '4', while lanes 0, 1 and 4 are still stored.
            if (c < '0' || c > '3') {
                report(line, fmt::format("lane {} holds '{}'; a cell is 0 to 3", lane, c));
                good = false;
                continue;
            }
            // Subtracting '0' turns the digit into its value, so '2' is stored as 2.
            grid.Set(lane, line, c - '0');
        }
    }
    return good;
}

// Reads "beats" and "splashAt" of a file laid out on the beat.
BeatTiming ReadBeatTiming(const content::Fields& top) {
    BeatTiming timing;
    const content::Fields beats = top.Object("beats");
    timing.rowsPerBeat = beats.IntOr("rowsPerBeat", 2);
    if (timing.rowsPerBeat < 1 || timing.rowsPerBeat > kMostRowsPerBeat)
        beats.Fail("rowsPerBeat",
                   fmt::format("{} is not 1 to {}", timing.rowsPerBeat, kMostRowsPerBeat));
    // Listed times win over a tempo: when "times" is there, "bpm" is not read and stays 0, which
    // is how BeatsOf and LevelSongGridsText later tell the two kinds apart.
    if (beats.Has("times")) {
        const content::Fields times = beats.Array("times");
        if (times.Size() < 2) beats.Fail("times", "lists fewer than two beats");
        for (size_t i = 0; i < times.Size(); ++i) {
            const double t = times.FloatAt(i);
            // Times must rise strictly and may start at 0. The list 0, 0.5, 0.5 fails at beat 2,
            // because an equal time is refused too.
            if (t < 0 || (i > 0 && t <= timing.beatSeconds.back()))
                times.FailHere(
                    fmt::format("beat {} at {} s does not come after the one before", i, t));
            timing.beatSeconds.push_back(t);
        }
    } else {
        timing.bpm = beats.Float("bpm");
        // Written as a negated range so that a value that is not a number would fail as well. The
        // lower bound also keeps bpm above 0, the mark of a steady tempo.
        if (!(timing.bpm >= kSlowestBpm && timing.bpm <= kFastestBpm))
            beats.Fail("bpm",
                       fmt::format("{} is not {} to {}", timing.bpm, kSlowestBpm, kFastestBpm));
        timing.firstBeat = beats.FloatOr("first", 0.f);
        if (timing.firstBeat < 0) beats.Fail("first", "a song's first beat cannot come before it");
    }
    timing.splashSeconds = top.Float("splashAt");
    if (!(timing.splashSeconds > 0)) top.Fail("splashAt", "the splash must come after the start");
    return timing;
}

}  // namespace

// Chooses the kind of timing by bpm alone. rowsPerBeat must be at least 1, which ReadBeatTiming
// ensures for files; a caller that fills a BeatTiming itself has to keep to it.
SongBeats BeatsOf(const BeatTiming& timing, int grids) {
    SongBeats beats;
    if (timing.bpm > 0) {
        // The division drops its remainder, and the 2 extra beats more than make up for it. For 30
        // grids of 18 lines at 8 rows a beat, 540 / 8 gives 67, plus 2 is 69 beats, room for 552
        // rows.
        const int rows = grids * kSectionLines;
        beats = SongBeats::Steady(timing.bpm, timing.firstBeat, rows / timing.rowsPerBeat + 2,
                                  timing.rowsPerBeat);
    } else {
        // Listed beats are taken over as they are; the number of grids plays no part in this
        // branch.
        beats.beatSeconds = timing.beatSeconds;
        beats.rowsPerBeat = timing.rowsPerBeat;
    }
    beats.splashSeconds = timing.splashSeconds;
    return beats;
}

// The steps run from the song to the placement, the timing, the grids and last the check for
// items, each relying on the ones before.
std::shared_ptr<LevelSongItemsConfig> LoadLevelSongGrids(const std::string& path,
                                                         const std::string& shownFile,
                                                         std::optional<MusicID> expectedSong,
                                                         LevelContentProblems& problems) {
    // The caller may pass a list that already holds problems from other files, so success is
    // judged by growth, not by emptiness.
    const size_t problemsBefore = problems.size();
    std::shared_ptr<LevelSongItemsConfig> config;
    try {
        const nlohmann::json root = content::LoadJsonFile(path);
        const content::Fields top(root, shownFile);
        const std::string song = top.String("song");
        if (!ParseSongName(song))
            top.Fail("song", fmt::format("'{}' is not a song of the game", engine::Excerpt(song)));
        // Runs after the name has been recognised, so a mismatch here means a real song in the
        // wrong file. Without an expected song any recognised name passes.
        if (expectedSong && song != SongName(*expectedSong))
            top.Fail("song", fmt::format("names '{}' but the file belongs to {}",
                                         engine::Excerpt(song), SongName(*expectedSong)));
        const std::string placement = top.StringOr("placement", "lines");
        if (placement != "lines" && placement != "beats")
            top.Fail("placement", fmt::format("'{}' is neither \"lines\" nor \"beats\"",
                                              engine::Excerpt(placement)));
        const bool onBeats = placement == "beats";
        const std::optional<BeatTiming> timing =
            onBeats ? std::optional<BeatTiming>(ReadBeatTiming(top)) : std::nullopt;
        const content::Fields grids = top.Array("grids");
        // The clamp below turns both extremes into problems. An empty beat file still wants 1
        // grid, so grid 1 is reported missing; a file of 403 wants 400, so grids 401 to 403 are
        // reported as too many.
        const int count = static_cast<int>(grids.Size());
        // Lines: exactly thirty grids. Beats: as many as the song's rows fill.
        const int wanted = onBeats ? std::clamp(count, 1, kMostBeatGrids) : kSectionsPerSong;
        config = std::make_shared<LevelSongItemsConfig>(wanted);
        // Stops at the smaller of the two counts, so neither the file's list nor the slides are
        // indexed past their end. ReadGrid's result can be ignored because a malformed grid has
        // added a problem, which the check after the try block sees.
        for (int i = 0; i < count && i < wanted; ++i)
            ReadGrid(grids.Node()[static_cast<size_t>(i)], i + 1, shownFile,
                     config->slides[static_cast<size_t>(i)], problems);
        // At most one of these two loops runs. A "lines" file with 28 grids reports 29 and 30 as
        // missing; one with 31 reports grid 31 as surplus.
        for (int number = count + 1; number <= wanted; ++number)
            problems.push_back({shownFile, GridWhere(number), "missing"});
        for (int number = wanted + 1; number <= count; ++number)
            problems.push_back({shownFile, GridWhere(number),
                                onBeats ? fmt::format("a song has at most {} grids", kMostBeatGrids)
                                        : fmt::format("a song has {} grids", kSectionsPerSong)});
        if (timing) {
            config->placement = ItemPlacement::Beats;
            config->beats = BeatsOf(*timing, wanted);
        }
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
    }
    // Problems found before an exception stay in the list next to the one it carried, and a partly
    // filled config is dropped here.
    if (problems.size() != problemsBefore || !config) return nullptr;

    // A file can be well formed and still hold nothing to play, so this check comes only once the
    // grids are known to be complete.
    bool anyItems = false;
    for (const ItemGrid& grid : config->slides)
        anyItems = anyItems || BlockLevelsLogic::SlideHasItems(grid);
    if (!anyItems) {
        problems.push_back(
            {shownFile, {}, "no grid holds an item above line 0; a level needs its easy grids"});
        return nullptr;
    }
    return config;
}

// Writes the fields LoadLevelSongGrids reads, plus "format", which is a note for people and is not
// read back. The number of grids is not checked here: without beats the loader accepts only the
// fixed count per song, so the caller must pass that many.
std::string LevelSongGridsText(MusicID song, const std::vector<ItemGrid>& easyGrids,
                               const std::optional<BeatTiming>& beats) {
    // Written by hand rather than dumped, so each grid reads as a block of 18 lines.
    std::string out;
    out += "{\n";
    out += fmt::format("  \"song\": \"{}\",\n", SongName(song));
    out += fmt::format("  \"format\": \"{}\",\n", beats ? kBeatFormatNote : kFormatNote);
    if (beats) {
        out += "  \"placement\": \"beats\",\n";
        // The same test as in BeatsOf: a bpm above 0 writes a tempo, 0 writes the listed times.
        // The doubled braces in the patterns are fmt's way of printing a single one.
        if (beats->bpm > 0) {
            out +=
                fmt::format("  \"beats\": {{\"bpm\": {}, \"first\": {}, \"rowsPerBeat\": {}}},\n",
                            beats->bpm, beats->firstBeat, beats->rowsPerBeat);
        } else {
            std::string times;
            // Four decimals keep a time to a tenth of a millisecond. Beats need to lie at least
            // that far apart to still rise strictly when the file is read again.
            for (size_t i = 0; i < beats->beatSeconds.size(); ++i)
                times += fmt::format("{}{:.4f}", i ? ", " : "", beats->beatSeconds[i]);
            out += fmt::format("  \"beats\": {{\"rowsPerBeat\": {}, \"times\": [{}]}},\n",
                               beats->rowsPerBeat, times);
        }
        out += fmt::format("  \"splashAt\": {:.4f},\n", beats->splashSeconds);
    }
    out += "  \"grids\": [\n";
    for (size_t g = 0; g < easyGrids.size(); ++g) {
        const ItemGrid& grid = easyGrids[g];
        out += "    [\n";
        for (int line = grid.Lines() - 1; line >= 0; --line) {
            std::string cells;
            // One character per cell works only for values 0 to 9, and the loader takes just 0 to
            // 3.
            for (int lane = 0; lane < grid.Lanes(); ++lane)
                cells += static_cast<char>('0' + grid.At(lane, line));
            out += fmt::format("      \"{}\"{}\n", cells, line > 0 ? "," : "");
        }
        out += g + 1 < easyGrids.size() ? "    ],\n" : "    ]\n";
    }
    out += "  ]\n}\n";
    return out;
}
