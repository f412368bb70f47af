#include "game/content/level_grids_file.hpp"

#include <fmt/format.h>

#include "engine/core/message_text.hpp"
#include "game/content/json_file.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

constexpr std::string_view kFormatNote =
    "30 easy grids; each grid is 18 lines of 5 cells (lanes 0 to 4), line 17 first as the player "
    "meets them. 0 empty, 1 coin, 2 obstacle, 3 power-up spot.";

std::string GridWhere(int number, int line = -1) {
    return line < 0 ? fmt::format("grid {}", number) : fmt::format("grid {} line {}", number, line);
}

// Reads one grid; false (with its problems appended) when it is malformed.
bool ReadGrid(const nlohmann::json& node, int number, const std::string& shownFile, ItemGrid& grid,
              LevelContentProblems& problems) {
    auto report = [&](int line, std::string reason) {
        problems.push_back({shownFile, GridWhere(number, line), std::move(reason)});
    };
    if (!node.is_array()) {
        report(-1, fmt::format("expected a list of {} lines", kSectionLines));
        return false;
    }
    if (node.size() != static_cast<size_t>(kSectionLines)) {
        report(-1, fmt::format("has {} lines; a grid has {}", node.size(), kSectionLines));
        return false;
    }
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
        if (cells.size() != static_cast<size_t>(kSectionLanes)) {
            report(line, fmt::format("'{}' has {} cells; a line has {} (lanes 0 to 4)",
                                     engine::Excerpt(cells), cells.size(), kSectionLanes));
            good = false;
            continue;
        }
        for (int lane = 0; lane < kSectionLanes; ++lane) {
            const char c = cells[static_cast<size_t>(lane)];
            if (c < '0' || c > '3') {
                report(line, fmt::format("lane {} holds '{}'; a cell is 0 to 3", lane, c));
                good = false;
                continue;
            }
            grid.Set(lane, line, c - '0');
        }
    }
    return good;
}

}  // namespace

std::shared_ptr<LevelSongItemsConfig> LoadLevelSongGrids(const std::string& path,
                                                         const std::string& shownFile,
                                                         std::optional<MusicID> expectedSong,
                                                         LevelContentProblems& problems) {
    const size_t problemsBefore = problems.size();
    auto config = std::make_shared<LevelSongItemsConfig>();
    try {
        const nlohmann::json root = content::LoadJsonFile(path);
        const content::Fields top(root, shownFile);
        const std::string song = top.String("song");
        if (!ParseMusicID(song))
            top.Fail("song", fmt::format("'{}' is not a song of the game", engine::Excerpt(song)));
        if (expectedSong && song != EnumName(*expectedSong))
            top.Fail("song", fmt::format("names '{}' but the file belongs to {}",
                                         engine::Excerpt(song), EnumName(*expectedSong)));
        const content::Fields grids = top.Array("grids");
        const int count = static_cast<int>(grids.Size());
        for (int i = 0; i < count && i < kSectionsPerSong; ++i)
            ReadGrid(grids.Node()[static_cast<size_t>(i)], i + 1, shownFile,
                     config->tobogans[static_cast<size_t>(i)], problems);
        for (int number = count + 1; number <= kSectionsPerSong; ++number)
            problems.push_back({shownFile, GridWhere(number), "missing"});
        for (int number = kSectionsPerSong + 1; number <= count; ++number)
            problems.push_back({shownFile, GridWhere(number),
                                fmt::format("a song has {} grids", kSectionsPerSong)});
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
    }
    if (problems.size() != problemsBefore) return nullptr;

    bool anyItems = false;
    for (const ItemGrid& grid : config->tobogans)
        anyItems = anyItems || BlockLevelsLogic::ToboganHasItems(grid);
    if (!anyItems) {
        problems.push_back(
            {shownFile, {}, "no grid holds an item above line 0; a level needs its easy grids"});
        return nullptr;
    }
    return config;
}

std::string LevelSongGridsText(MusicID song,
                               const std::array<ItemGrid, kSectionsPerSong>& easyGrids) {
    // Written by hand rather than dumped, so each grid reads as a block of 18 lines.
    std::string out;
    out += "{\n";
    out += fmt::format("  \"song\": \"{}\",\n", EnumName(song));
    out += fmt::format("  \"format\": \"{}\",\n", kFormatNote);
    out += "  \"grids\": [\n";
    for (size_t g = 0; g < easyGrids.size(); ++g) {
        const ItemGrid& grid = easyGrids[g];
        out += "    [\n";
        for (int line = grid.Lines() - 1; line >= 0; --line) {
            std::string cells;
            for (int lane = 0; lane < grid.Lanes(); ++lane)
                cells += static_cast<char>('0' + grid.At(lane, line));
            out += fmt::format("      \"{}\"{}\n", cells, line > 0 ? "," : "");
        }
        out += g + 1 < easyGrids.size() ? "    ],\n" : "    ]\n";
    }
    out += "  ]\n}\n";
    return out;
}
