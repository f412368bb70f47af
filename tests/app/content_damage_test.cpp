// Damaged content files, as a mutation drill makes them: whatever is in a file, the game stops
// with lines naming that file, never with an abort, and never reads a value it cannot hold.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/game_app.hpp"
#include "app/script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/message_text.hpp"
#include "game/world/game_world.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Replaces the first `from` in the text; the case fails if it is not there.
std::function<void(std::string&)> Replace(std::string from, std::string to) {
    return [from, to](std::string& text) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
}

std::function<void(std::string&)> Whole(std::string text) {
    return [text](std::string& t) { t = text; };
}

struct Damage {
    const char* file;  // inside the content folder
    std::function<void(std::string&)> edit;
    std::string line;  // an error line holds this
};

std::vector<Damage> Cases() {
    std::vector<Damage> cases;
    for (const char* file :
         {"settings.json", "music.json", "scenes.json", "sounds.json", "music_legacy.json",
          "songs.json", "levels/sunny_splash.json", "levels/block_levels.json"}) {
        cases.push_back({file, Whole("1e999"), std::string(file) + ": not valid JSON ("});
        cases.push_back({file, Whole("{\"a\": [1, 2,"), std::string(file) + ": not valid JSON ("});
    }
    const std::string rtlo = "\xe2\x80\xae";  // U+202E, right-to-left override
    // 100000 lists in lists: refused at the 65th, named by where it opens.
    std::string deepPath;
    for (int i = 0; i < 64; ++i) deepPath += "[0]";
    cases.insert(
        cases.end(),
        {
            {"music.json", Replace("\"price\": 100}", "\"price\": 1e999}"),
             "music.json: not valid JSON ("},
            {"music.json", Replace("\"price\": 100}", "\"price\": 4294967396}"),
             "music.json: field music[1].price: is outside the whole numbers the game holds"},
            {"music.json", Replace("\"price\": 100}", "\"price\": -4294967196}"),
             "music.json: field music[1].price: is outside the whole numbers the game holds"},
            {"songs.json", Replace("\"bpm\": 118", "\"bpm\": 1e39"),
             "songs.json: field songs[0].bpm: is not a finite number the game can hold"},
            {"songs.json", Replace("\"C major\"", "\"H major\""),
             "songs.json: field songs[0].key: 'H major' is not a key such as \"C major\" or "
             "\"F# minor\""},
            {"music.json", Replace("\"price\": 100}", "\"price\": 100, \"price\": 5}"),
             "music.json: field music[1].price: is given twice in one object"},
            {"settings.json",
             Replace("\"termsUrl\":", "\"termsUrl\": \"https://a.example/\", \"termsUrl\":"),
             "settings.json: field termsUrl: is given twice in one object"},
            {"settings.json", Replace("example.org/terms", "example.org/" + rtlo + "smret"),
             "settings.json: field termsUrl: expected an http or https address"},
            {"settings.json", Replace("\"5f1e2d3c\"", "\"5F1E2D3C\""),
             "settings.json: field adAppKey: expected 8 lowercase hexadecimal characters"},
            {"settings.json", Replace("\"5f1e2d3c\"", "\"5f1e2d3\""),
             "settings.json: field adAppKey: expected 8 lowercase hexadecimal characters"},
            {"settings.json", Replace("\"5f1e2d3c\"", "\"5f1e2d3g\""),
             "settings.json: field adAppKey: expected 8 lowercase hexadecimal characters"},
            {"settings.json", Replace("\"videoSeconds\": 15", "\"videoSeconds\": 0"),
             "videoSeconds: expected a number > 0"},
            {"sounds.json", Replace("\"UI_BACK\"", "\"UI_BACKK\""),
             "sounds.json: field sounds[1].id: 'UI_BACKK' is not a sound of the game"},
            {"music.json", Whole(std::string(100000, '[') + std::string(100000, ']')),
             "music.json: field " + deepPath + ": is nested more than 64 lists or objects deep"},
            {"blocks/jump.json",
             Replace("\"at\": [\n      0,\n      0,\n      620", "\"at\": [1e300, 0, 620"),
             "blocks/jump.json: field items.at[0]: is not a finite number the game can hold"},
            {"blocks/jump.json",
             Replace("\"at\": [\n        0,\n        10,\n        4", "\"at\": [0, -3.5e38, 4"),
             "blocks/jump.json: field triggers[0].at[1]: is not a finite number the game can hold"},
            // Text quoted from the file stays on the one error line, its line breaks escaped.
            {"sounds.json", Replace("\"UI_BACK\"", "\"UI_\\nBACK\""),
             "sounds.json: field sounds[1].id: 'UI_\\nBACK' is not a sound of the game"},
            {"levels/sunny_splash.json", Replace("\"00010\"", "\"0001\\r\""),
             "levels/sunny_splash.json: grid 1 line 9: lane 4 holds '\\r'; a cell is 0 to 3"},
            // Two levels of the song list swapped: each index would show another level's badge.
            {"music.json",
             [](std::string& t) {
                 const std::string easy = R"("SUNNY_SPLASH", "difficulty": "EASY")";
                 const std::string hard = R"("SUNNY_SPLASH", "difficulty": "HARD")";
                 const size_t e = t.find(easy);
                 t.replace(e, easy.size(), hard);
                 t.replace(t.find(hard, e + hard.size()), hard.size(), easy);
             },
             "music.json: field music[0]: is SUNNY_SPLASH at HARD, but level 0 of "
             "levels/block_levels.json (easyBlockLevels[0]) plays SUNNY_SPLASH at EASY"},
            // Every flight is planned as the level starts: this many would ask for gigabytes.
            {"levels/block_levels.json",
             Replace("\"timesToOvnisAppearInLevel\": 1",
                     "\"timesToOvnisAppearInLevel\": 2147483647"),
             "timesToOvnisAppearInLevel: must be 0 to 1000"},
            {"levels/block_levels.json",
             Replace("\"probability\": 85", "\"probability\": 4294967381"),
             "levels/block_levels.json: field easyBlockLevels[0].blockPartsDatas[0].probability: "
             "is "
             "outside"},
            // A value is quoted in its first 80 characters, however long it is (here 4 million).
            {"sounds.json", Replace("\"UI_BACK\"", "\"" + std::string(4000000, 'B') + "\""),
             "sounds.json: field sounds[1].id: '" + std::string(80, 'B') +
                 "...' is not a sound of the game"},
            {"settings.json",
             Replace("\"https://floatwell.example.org/terms\"",
                     "\"https://" + std::string(4000000, 't')),
             "settings.json: not valid JSON ("},
            // Thousands of problems: the first twenty, then how many more.
            {"levels/sunny_splash.json",
             [](std::string& text) {
                 std::string grids;
                 for (int i = 0; i < 5000; ++i) grids += "[\"0\"], ";
                 text.insert(text.find("\"grids\": [") + 10, grids);
             },
             "Error: level content: ... and "},
        });
    return cases;
}

TEST(ContentDamage, EveryDamagedFileStopsTheGameWithLinesNamingIt) {
    const fs::path source = fs::path(FLOATWELL_SOURCE_DIR) / "content";
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-damage-" + std::to_string(::getpid()));
    engine::Log::SetConsoleEnabled(false);
    for (const Damage& c : Cases()) {
        SCOPED_TRACE(std::string(c.file) + " holding " + c.line);
        fs::remove_all(dir);
        fs::copy(source, dir, fs::copy_options::recursive);
        std::string text = ReadText(dir / c.file);
        c.edit(text);
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << text;

        engine::LogCapture log;
        world::WorldOptions options;
        options.contentDir = dir.string();
        options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
        EXPECT_FALSE(world::LoadContent(options));
        bool named = false;
        // The first problem is never buried: a screenful of short lines at most.
        EXPECT_LE(log.Lines().size(), engine::kMostProblemsShown + 2);
        for (const engine::LogLine& line : log.Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Error) << line.text.substr(0, 300);
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text.substr(0, 300);
            EXPECT_LE(line.text.size(), 600u) << line.text.substr(0, 300);
            named = named || line.text.find(c.line) != std::string::npos;
        }
        EXPECT_TRUE(named) << (log.Lines().empty() ? std::string("no line")
                                                   : log.Lines().front().text);
    }
    fs::remove_all(dir);
}

// A file far larger than any content is refused by its size, before a byte of it is read (947 MB
// of shoes once took minutes to parse before its error).
TEST(ContentDamage, AFileLargerThanAnyContentIsRefusedBeforeItIsRead) {
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-large-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(FLOATWELL_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
    // Sparse: the test writes nothing like that much.
    fs::resize_file(dir / "dressing/shoes.json", 993001472);
    engine::LogCapture log;
    world::WorldOptions options;
    options.contentDir = dir.string();
    options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
    EXPECT_FALSE(world::LoadContent(options));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Error: " + (dir / "dressing/shoes.json").string() +
                                       ": is 993001472 bytes; a content file may be at most 8 MiB");
    fs::remove_all(dir);
}

TEST(ContentDamage, TheShippedContentLoads) {
    engine::LogCapture log;
    world::WorldOptions options;
    options.contentDir = FLOATWELL_SOURCE_DIR "/content";
    options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
    EXPECT_TRUE(world::LoadContent(options));
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// With the event log on, an error line quoting a damaged file's raw bytes is still written.
TEST(ContentDamage, TheEventLogWritesLinesQuotingBytesThatAreNotUtf8) {
    const fs::path source = fs::path(FLOATWELL_SOURCE_DIR) / "content";
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-utf8-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(source, dir, fs::copy_options::recursive);
    std::string text = ReadText(dir / "sounds.json");
    Replace("\"UI_BACK\"", "\"UI_\xff\xfe\"")(text);
    std::ofstream(dir / "sounds.json", std::ios::binary | std::ios::trunc) << text;

    AppOptions options;
    options.headless = true;
    options.events = true;
    options.content = dir.string();
    options.resources = FLOATWELL_BINARY_DIR "/resources";
    options.save = (dir / "save.db").string();
    engine::LogCapture log;
    std::optional<engine::ExitCode> code;
    // The event log goes straight to the standard output's file descriptor, line by line.
    const fs::path written_to = dir / "events.jsonl";
    const int console = ::dup(STDOUT_FILENO);
    const int file = ::open(written_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    {
        GameApp app(options);
        EXPECT_NO_THROW(code = app.Start());
    }
    ::dup2(console, STDOUT_FILENO);
    ::close(console);
    std::ifstream out(written_to);
    EXPECT_EQ(code, std::optional<engine::ExitCode>(engine::ExitCode::BROKEN_CONTENT));
    // The parser quotes what it last read, bad bytes and all.
    bool quoted = false;
    for (const engine::LogLine& line : log.Lines())
        quoted = quoted || (line.text.rfind("Error: sounds.json: not valid JSON (", 0) == 0 &&
                            line.text.find("\xff") != std::string::npos);
    EXPECT_TRUE(quoted);
    std::string event;
    bool written = false;
    while (std::getline(out, event))
        written = written || (event.find("sounds.json: not valid JSON") != std::string::npos &&
                              event.find("\xef\xbf\xbd") != std::string::npos);
    EXPECT_TRUE(written) << ReadText(written_to);
    fs::remove_all(dir);
}

// A damaged script is the script's own error, which the app reports as a bad argument.
TEST(ContentDamage, ADamagedScriptIsItsOwnError) {
    const fs::path file =
        fs::temp_directory_path() / ("floatwell-script-" + std::to_string(::getpid()) + ".json");
    for (const char* text :
         {"1e999", "[{\"wait_frames\": 1e999}]", "[{\"drag\": {\"from\": \"x\", \"to\": [1, 2]}}]",
          "[{\"focus\": \"yes\"}]",
          // Numbers past what a step holds are refused, never wrapped or made infinite.
          "[{\"wait_frames\": 4294967296}]",
          "[{\"wait_frames\": 1, \"timeout_frames\": 4294967297}]",
          "[{\"drag\": {\"from\": [1e300, 0], \"to\": [1, 2]}}]",
          "[{\"drag\": {\"from\": [0, 0], \"to\": [1, 2], \"seconds\": 1e30}}]",
          "[{\"drag\": {\"from\": [0, 0], \"to\": [1, 2], \"seconds\": \"slow\"}}]"}) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_THROW(LoadScriptFile(file.string()), std::invalid_argument);
    }
    // A value nested 100000 deep would overflow the stack as the step copies it.
    std::ofstream(file, std::ios::trunc)
        << "[{\"wait_event\": {\"kind\": " << std::string(100000, '[') << std::string(100000, ']')
        << "}}]";
    EXPECT_THROW(LoadScriptFile(file.string()), std::invalid_argument);
    // Far longer than any recording: refused by its size, unread.
    fs::resize_file(file, 17u << 20);
    try {
        LoadScriptFile(file.string());
        ADD_FAILURE() << "a script of 17 MiB was read";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "script: " + file.string() +
                                             ": is 17825792 bytes; a script may be at most 16 MiB");
    }
    fs::remove(file);
}

}  // namespace
