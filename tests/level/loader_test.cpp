// Loading the level content: every kind of bad input is reported with its file, place and
// reason, and the game refuses to start on any of them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/content/level_catalogue.hpp"

namespace fs = std::filesystem;

namespace {

// A copy of the committed content in a scratch folder, to break one thing at a time.
class ContentCopy {
public:
    // The folder name joins `name` with the process id, so test processes running side by side
    // don't share a folder. Within one process two live copies need different names, because the
    // second would wipe the first.
    explicit ContentCopy(const std::string& name)
        : dir_(fs::temp_directory_path() /
               ("floatwell_level_" + name + "_" + std::to_string(getpid()))) {
        // A leftover folder has to go first: `copy_file` with its default options fails when the
        // target already exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "levels");
        const fs::path source = fs::path(FLOATWELL_SOURCE_DIR) / "content";
        fs::copy_file(source / "songs.json", dir_ / "songs.json");
        for (const auto& entry : fs::directory_iterator(source / "levels"))
            fs::copy_file(entry.path(), dir_ / "levels" / entry.path().filename());
        // The first song laid out in lines, thirty grids, as a designer may still write one; the
        // others stay on the beat as levelgen writes them.
        EditJson("sunny_splash.json", [](nlohmann::json& j) {
            // Without these three keys the song counts as laid out in lines, which is what makes
            // the fixed count of thirty grids apply to it. The loop pads with empty grids, each an
            // array of eighteen "00000" lines; the parentheses in `json(18, "00000")` matter, as
            // braces would build the two-element list [18, "00000"].
            for (const char* key : {"placement", "beats", "splashAt"}) j.erase(key);
            while (j["grids"].size() < 30) j["grids"].push_back(nlohmann::json(18, "00000"));
        });
    }
    // The folder lives only as long as the object, so anything that reads it must run while the
    // copy is in scope.
    ~ContentCopy() { fs::remove_all(dir_); }

    std::string Dir() const { return dir_.string(); }
    // Reaches only files inside `levels`; `songs.json` lies one folder up and has to be addressed
    // through `Dir()`.
    fs::path Level(const std::string& file) const { return dir_ / "levels" / file; }

    // Reads, edits and rewrites one level file. The file must still hold valid JSON, since parsing
    // throws otherwise; text that is deliberately broken goes through `WriteText`.
    void EditJson(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json j;
        {
            // The inner scope closes the reader before the same file is opened again for writing.
            std::ifstream in(Level(file));
            in >> j;
        }
        edit(j);
        // The temporary stream is destroyed at the end of the statement, which flushes the text to
        // disk before a loader opens the file.
        std::ofstream(Level(file)) << j.dump(1);
    }
    void WriteText(const std::string& file, const std::string& text) {
        std::ofstream(Level(file)) << text;
    }

private:
    fs::path dir_;
};

// Returns just the problems and drops the catalogue. Look library and problem list are new on each
// call, so nothing carries over from one case to the next.
LevelContentProblems Load(const ContentCopy& content) {
    const LevelLookLibrary looks;
    LevelContentProblems problems;
    LoadLevelCatalogue(content.Dir(), looks, problems);
    return problems;
}

struct BadInput {
    const char* name;
    const char* file;
    // With a null edit, the wording of `expected` decides how the test damages the file.
    std::function<void(nlohmann::json&)> edit;  // null: the case writes the file itself
    // Being a prefix, it can stop before a part that depends on the committed content, such as the
    // index of an appended plan entry or a computed block count.
    std::string expected;                       // the start of the problem's text
};

// Laid out in lines by `ContentCopy`, so the cases about thirty grids use this song; the cases
// about beats and splash need `kBeatSong`, which keeps its placement.
const char* kSong = "sunny_splash.json";
const char* kBeatSong = "tide_pool_tango.json";
const char* kBlocks = "block_levels.json";

std::vector<BadInput> Cases() {
    // The explicit reference return type lets a case change the document in place; a plain `auto`
    // return would hand back a copy and the edit would be lost. The cases capture this helper by
    // value because they outlive the function.
    auto level = [](nlohmann::json& j, const char* list, int i) -> nlohmann::json& {
        return j[list][static_cast<size_t>(i)];
    };
    return {
        {"short grid", kSong, [](auto& j) { j["grids"][3].erase(0); },
         "levels/sunny_splash.json: grid 4: has 17 lines; a grid has 18"},
        {"grid not a list", kSong, [](auto& j) { j["grids"][4] = "00000"; },
         "levels/sunny_splash.json: grid 5: expected a list of 18 lines"},
        {"short line", kSong, [](auto& j) { j["grids"][0][2] = "0000"; },
         "levels/sunny_splash.json: grid 1 line 15: '0000' has 4 cells; a line has 5"},
        {"value 4", kSong, [](auto& j) { j["grids"][1][0] = "00400"; },
         "levels/sunny_splash.json: grid 2 line 17: lane 2 holds '4'; a cell is 0 to 3"},
        {"not a digit", kSong, [](auto& j) { j["grids"][29][17] = "0x000"; },
         "levels/sunny_splash.json: grid 30 line 0: lane 1 holds 'x'; a cell is 0 to 3"},
        {"line not a text", kSong, [](auto& j) { j["grids"][6][1] = 11; },
         "levels/sunny_splash.json: grid 7 line 16: expected a text of 5 digits"},
        {"missing grid", kSong, [](auto& j) { j["grids"].erase(29); },
         "levels/sunny_splash.json: grid 30: missing"},
        {"extra grid", kSong, [](auto& j) { j["grids"].push_back(j["grids"][0]); },
         "levels/sunny_splash.json: grid 31: a song has 30 grids"},
        {"wrong song", kSong, [](auto& j) { j["song"] = "CANNONBALL"; },
         "levels/sunny_splash.json: field song: names 'CANNONBALL' but the file belongs to "
         "SUNNY_SPLASH"},
        {"no items", kSong,
         [](auto& j) {
             for (auto& grid : j["grids"])
                 for (auto& line : grid) line = "00000";
         },
         "levels/sunny_splash.json: no grid holds an item above line 0"},
        {"not json", kSong, nullptr, "levels/sunny_splash.json: not valid JSON"},
        {"missing file", kSong, nullptr, "levels/sunny_splash.json: file is missing"},
        {"unknown kind", kBlocks,
         [=](auto& j) {
             // Unlike grids, entries of the block level lists are reported by their zero-based
             // index, so index 2 here is also [2] in the message.
             level(j, "easyBlockLevels", 2)["blockPartsDatas"][0]["blockType"] = "LOOPY";
         },
         "levels/block_levels.json: field easyBlockLevels[2].blockPartsDatas[0].blockType: "
         "unknown block kind 'LOOPY'"},
        {"no water", kBlocks,
         [=](auto& j) {
             // The key stays with an empty list, so the case exercises the emptiness check and not
             // a missing field.
             level(j, "mediumBlockLevels", 4)["waterMaterials"] = nlohmann::json::array();
         },
         "levels/block_levels.json: mediumBlockLevels[4]: waterMaterials is empty; a level needs "
         "at least one water look"},
        {"no slide", kBlocks,
         [=](auto& j) {
             level(j, "hardBlockLevels", 9)["toboganMaterials"] = nlohmann::json::array();
         },
         "levels/block_levels.json: hardBlockLevels[9]: toboganMaterials is empty"},
        {"unknown look", kBlocks,
         [=](auto& j) { level(j, "hardBlockLevels", 0)["skyMaterials"][0] = "sky_mars"; },
         "levels/block_levels.json: hardBlockLevels[0].skyMaterials[0]: unknown look 'sky_mars'"},
        {"look of another kind", kBlocks,
         [=](auto& j) { level(j, "easyBlockLevels", 0)["waterMaterials"][1] = "slide_sunny"; },
         "levels/block_levels.json: easyBlockLevels[0].waterMaterials[1]: 'slide_sunny' is a "
         "slide look, not a water look"},
        {"two random entries of one kind", kBlocks,
         [=](auto& j) {
             // Just one entry is added, so the clash relies on the committed plan already holding
             // a random NORMAL entry. Its index depends on the plan's length, which is why the
             // expected text ends at the bracket.
             level(j, "easyBlockLevels", 3)["blockPartsDatas"].push_back(
                 {{"blockType", "NORMAL"}, {"hasRandomness", true}, {"probability", 5}});
         },
         "levels/block_levels.json: easyBlockLevels[3].blockPartsDatas["},
        {"bad fog", kBlocks,
         [=](auto& j) { level(j, "easyBlockLevels", 0)["fogColors"][1] = "blue"; },
         "levels/block_levels.json: field easyBlockLevels[0].fogColors[1]: expected a colour"},
        {"levels out of order", kBlocks,
         [=](auto& j) { level(j, "easyBlockLevels", 1)["song"] = "SUNNY_SPLASH"; },
         "levels/block_levels.json: easyBlockLevels[1]: plays SUNNY_SPLASH but entry 1 belongs "
         "to TIDE_POOL_TANGO"},
        {"difficulty in the wrong list", kBlocks,
         [=](auto& j) { level(j, "hardBlockLevels", 5)["blockDifficult"] = "EASY"; },
         "levels/block_levels.json: hardBlockLevels[5]: is EASY but stands in hardBlockLevels"},
        {"a level short", kBlocks, [](auto& j) { j["mediumBlockLevels"].erase(24); },
         "levels/block_levels.json: mediumBlockLevels: holds 24 levels; it needs one per song "
         "(25)"},
        {"negative weight", kBlocks,
         [=](auto& j) { level(j, "easyBlockLevels", 7)["blockPartsDatas"][0]["probability"] = -3; },
         "levels/block_levels.json: field easyBlockLevels[7].blockPartsDatas[0].probability: must "
         "be 0 to"},
        {"timed after the song", kBlocks,
         [=](auto& j) {
             level(j, "easyBlockLevels", 0)["blockPartsDatas"].push_back(
                 {{"blockType", "JUMP"}, {"hasSpecificTime", true}, {"specificTime", 500.0}});
         },
         "levels/block_levels.json: easyBlockLevels[0].blockPartsDatas["},
        {"a run longer than the song's tables", kBlocks,
         [=](auto& j) {
             // Forty forced blocks push up the longest possible run; the next case forces as many
             // of another kind and looks for the message about the shortest run. One edit may
             // cause several problems, as the test accepts a match anywhere in the list.
             level(j, "easyBlockLevels", 0)["blockPartsDatas"].push_back(
                 {{"blockType", "NORMAL"}, {"forceToAppear", true}, {"timesToAppear", 40}});
         },
         "levels/block_levels.json: easyBlockLevels[0]: a run can have "},
        {"a run too short for its forced kinds", kBlocks,
         [=](auto& j) {
             level(j, "easyBlockLevels", 0)["blockPartsDatas"].push_back(
                 {{"blockType", "JUMP"}, {"forceToAppear", true}, {"timesToAppear", 40}});
         },
         "levels/block_levels.json: easyBlockLevels[0]: a run can be as short as "},
        {"unknown placement", kBeatSong, [](auto& j) { j["placement"] = "bars"; },
         "levels/tide_pool_tango.json: field placement: 'bars' is neither"},
        {"no beats", kBeatSong, [](auto& j) { j.erase("beats"); },
         "levels/tide_pool_tango.json: field beats:"},
        {"a tempo no song has", kBeatSong, [](auto& j) { j["beats"]["bpm"] = 4000; },
         "levels/tide_pool_tango.json: field beats.bpm: 4000 is not 20 to 400"},
        {"beats out of order", kBeatSong,
         [](auto& j) {
             // Replaces the whole `beats` object, tempo included. Beats count from 0: beat 2 at
             // 0.4 comes before beat 1 at 0.5.
             j["beats"] = {{"rowsPerBeat", 2}, {"times", {0.0, 0.5, 0.4, 1.5}}};
         },
         "levels/tide_pool_tango.json: field beats.times: beat 2 at 0.4"},
        {"too many rows a beat", kBeatSong, [](auto& j) { j["beats"]["rowsPerBeat"] = 9; },
         "levels/tide_pool_tango.json: field beats.rowsPerBeat: 9 is not 1 to 8"},
        {"a splash after the song", kBeatSong, [](auto& j) { j["splashAt"] = 500.0; },
         "levels/tide_pool_tango.json: splashAt: 500.000 s comes after the song ends"},
        {"a splash before the start", kBeatSong, [](auto& j) { j["splashAt"] = 0; },
         "levels/tide_pool_tango.json: field splashAt: the splash must come after the start"},
        {"too many grids", kBeatSong,
         [](auto& j) {
             while (j["grids"].size() <= 400) j["grids"].push_back(j["grids"][0]);
         },
         "levels/tide_pool_tango.json: grid 401: a song has at most 400 grids"},
        {"pool forced", kBlocks,
         [=](auto& j) {
             level(j, "easyBlockLevels", 0)["blockPartsDatas"].push_back(
                 {{"blockType", "POOL"}, {"forceToAppear", true}});
         },
         "levels/block_levels.json: easyBlockLevels[0].blockPartsDatas["},
    };
}

// Each case gets its own copy of the content with a single fault, so one case's damage can't reach
// the next.
TEST(LevelContentLoader, ReportsEveryKindOfBadInputWithItsPlace) {
    for (const BadInput& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Case names contain spaces, so their hash serves as the folder name.
        ContentCopy content(std::string("bad_") + std::to_string(std::hash<std::string>{}(c.name)));
        // The order of the branches matters: "missing grid" also has "missing" in its expected
        // text, but its edit is taken first. Among cases without an edit, that word removes the
        // file, and the others get JSON cut off in the middle.
        if (c.edit)
            content.EditJson(c.file, c.edit);
        else if (c.expected.find("missing") != std::string::npos)
            fs::remove(content.Level(c.file));
        else
            content.WriteText(c.file, "{ \"song\": ");
        const LevelContentProblems problems = Load(content);
        // Stops the whole test on an empty list, which also keeps `problems.front()` below valid.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // `rfind` with position 0 can match only at the very start, so this is a prefix test.
        for (const auto& p : problems) found = found || p.Text().rfind(c.expected, 0) == 0;
        EXPECT_TRUE(found) << "first problem: " << problems.front().Text();
    }
}

// The faults sit in two separate grids, so the load has to carry on past the first one to report
// both.
TEST(LevelContentLoader, TheGameRefusesToStartWithOneLinePerProblem) {
    ContentCopy content("refuse");
    content.EditJson(kSong, [](auto& j) {
        j["grids"][0][0] = "9";
        j["grids"][2][5] = "00500";
    });
    // Has to exist before the load, or the lines logged there would be missed.
    engine::LogCapture log;
    const LevelLookLibrary looks;
    LevelCatalogue catalogue;
    EXPECT_FALSE(LoadLevelCatalogueForGame(content.Dir(), looks, catalogue));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Error: level content: levels/sunny_splash.json: grid 1 line 17: '9' "
                             "has 1 cells; a line has 5 (lanes 0 to 4)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Error: level content: levels/sunny_splash.json: grid 3 line 12: "
                             "lane 2 holds '5'; a cell is 0 to 3"));
    // The count is exact: the "9" line must yield one problem, for its length, and none for its
    // value, and the rest of the committed content must add none.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Error: the level content has 2 problem(s); the game cannot start"));
}

TEST(LevelContentLoader, ABrokenSongListStopsEverything) {
    ContentCopy content("songs");
    // Valid JSON with an empty list, so the count of songs is at fault and not the syntax.
    std::ofstream(fs::path(content.Dir()) / "songs.json") << "{\"songs\": []}";
    const auto problems = Load(content);
    ASSERT_FALSE(problems.empty());
    // Looks at the first problem alone, unlike the table of cases above: the song list must be
    // reported ahead of anything else.
    EXPECT_EQ(problems.front().Text().rfind("songs.json: field songs: holds 0 songs", 0), 0u)
        << problems.front().Text();
}

TEST(LevelContentLoader, FogColoursReadAsHex) {
    engine::Color c;
    ASSERT_TRUE(ParseFogColor("#FF8000", c));
    // Six digits leave alpha at 1. Hex 80 is 128, so green is 128/255, slightly over one half.
    EXPECT_EQ(c, (engine::Color{1.f, 128 / 255.f, 0.f, 1.f}));
    ASSERT_TRUE(ParseFogColor("#00000080", c));
    EXPECT_FLOAT_EQ(c.a, 128 / 255.f);
    // The round trip must give back 80 exactly, so turning 128/255 into a byte may not lose a
    // step.
    EXPECT_EQ(FogColorText(c), "#00000080");
    // In order: no hash sign, four digits, letters outside hex, ten digits, and an empty text.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF800000FF", ""})
        EXPECT_FALSE(ParseFogColor(bad, c)) << bad;
}

}  // namespace
