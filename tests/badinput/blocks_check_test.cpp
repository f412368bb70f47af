// `floatwell-blocks check` on a damaged content folder: it reads the designs as the game does at
// start-up, so whatever stops the game is named by the tool too (exit 1), a missing design file
// and a folder in its place included.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app_process.hpp"
#include "content_folder.hpp"
#include "engine/core/log.hpp"
#include "game/world/game_world.hpp"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh fixture, and so its own undamaged copy of the content. Check() and
// GameErrors() read that same folder, which is what makes their lines comparable.
class BlocksCheck : public ::testing::Test {
protected:
    // Only the output file needs removing here; the folder deletes itself in its destructor.
    void TearDown() override { fs::remove(output); }

    drill::AppRun Check() const {
        return drill::RunProgram(FLOATWELL_BINARY_DIR "/bin/floatwell-blocks",
                                 {"check", "--content", folder.Dir().string()}, output, 60);
    }

    // The error lines of a start-up on the same folder.
    std::vector<std::string> GameErrors() const {
        // The capture must exist before the load starts, or the lines would not be collected.
        engine::LogCapture log;
        world::WorldOptions options;
        options.contentDir = folder.Dir().string();
        options.resourcesDir = FLOATWELL_BINARY_DIR "/resources";
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(world::LoadContent(options));
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    drill::ContentFolder folder{"blocks-check"};
    const std::string output =
        (fs::temp_directory_path() / ("floatwell-blocks-check-" + std::to_string(::getpid())))
            .string();
};

TEST_F(BlocksCheck, TheShippedDesignsHaveNoProblems) {
    const drill::AppRun run = Check();
    EXPECT_EQ(run.code, 0) << run.output;
    // The count is part of the expected text, so adding or removing a shipped design means
    // changing it here.
    EXPECT_NE(run.output.find("30 designs, no problems"), std::string::npos) << run.output;
}

TEST_F(BlocksCheck, WhatStopsTheGameIsNamedByTheToolWithTheSameLine) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& blocks)> damage;
        // The message without a prefix; the game's log line has "Error: " in front of it.
        std::string line;
    };
    const Case cases[] = {
        {"a design file missing", [](const fs::path& b) { fs::remove(b / "meta_3.json"); },
         "blocks/meta_3.json: file is missing (no design for META_3)"},
        {"a folder where a design file should be",
         [](const fs::path& b) {
             // The file has to go first, as a directory cannot be created over it.
             fs::remove(b / "jump.json");
             fs::create_directory(b / "jump.json");
         },
         "blocks/jump.json: is a folder, not a file"},
        {"a trigger larger than any block",
         [](const fs::path& b) {
             std::string text = drill::ReadFile(b / "jump.json");
             const std::string from = "\"size\": [\n        90,\n        90,\n        4\n      ]";
             // The search text must match the shipped file's layout to the space. If it is not
             // found, replace throws and the test fails instead of going on with an undamaged
             // design.
             text.replace(text.find(from), from.size(), "\"size\": [90, 1e30, 4]");
             std::ofstream(b / "jump.json", std::ios::trunc) << text;
         },
         "blocks/jump.json: field triggers[0].size[1]: 1e+30 is larger than the block's room "
         "(1794)"},
    };
    engine::Log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path blocks = folder.Dir() / "blocks";
        c.damage(blocks);
        const drill::AppRun run = Check();
        EXPECT_EQ(run.code, 1) << run.output;
        // The line break pins the end of the message, so extra words after it would fail the case.
        EXPECT_NE(run.output.find(c.line + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("no problems"), std::string::npos) << run.output;
        const std::vector<std::string> errors = GameErrors();
        // ASSERT, because errors[0] below needs an element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Error: " + c.line);
        // The whole folder is replaced because a case may have left a directory where a file
        // belongs. Without this the next case would report two errors.
        fs::remove_all(blocks);
        fs::copy(FLOATWELL_SOURCE_DIR "/content/blocks", blocks);
    }
}

}  // namespace
