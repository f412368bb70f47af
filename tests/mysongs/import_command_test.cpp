// floatwell-songs import and list on a save of the test's own: what comes in is listed after the
// catalogue's 75 levels, three levels a song; each outcome is one line and an exit code a script
// can read (0 imported or already there, 2 a file refused, 6 a folder it cannot write).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_signals.hpp"
#include "tests/support/tool_run.hpp"

namespace fs = std::filesystem;

namespace {

ToolRun Songs(const std::string& args) {
    return RunTool(std::string(FLOATWELL_BINARY_DIR "/bin/floatwell-songs ") + args +
                   " --content " FLOATWELL_SOURCE_DIR "/content --resources " +
                   FLOATWELL_BINARY_DIR "/resources");
}

TEST(ImportCommand, ImportsListsAndSaysWhyNot) {
    const fs::path dir =
        fs::temp_directory_path() / ("floatwell-songs-cli-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = " --save " + (dir / "save.db").string();
    const std::string loop = (dir / "loop.wav").string();
    mysongstest::WriteWavFile(loop, mysongstest::MakeDrumLoop({}));

    const ToolRun imported = Songs("import " + loop + save);
    EXPECT_EQ(imported.code, 0) << imported.output;
    EXPECT_NE(imported.output.find("Imported \"loop\" (0:40, "), std::string::npos)
        << imported.output;
    EXPECT_NE(imported.output.find("into My songs: levels 75 to 77\n"), std::string::npos)
        << imported.output;
    const ToolRun again = Songs("import " + loop + save);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.output, "\"loop\" is already in My songs: levels 75 to 77\n");

    const ToolRun list = Songs("list" + save);
    EXPECT_EQ(list.code, 0);
    for (const char* row : {"\n   75  MY_", "\n   77  MY_"})
        EXPECT_NE(list.output.find(row), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("loop                   HARD     40.000       0  mine\n"),
              std::string::npos)
        << list.output;
    EXPECT_EQ(list.output.find("\n   78  "), std::string::npos);

    std::ofstream(dir / "notes.mp3") << "not music";
    const ToolRun refused = Songs("import " + (dir / "notes.mp3").string() + save);
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.output, "\"notes.mp3\" is not audio the game can read\n");

    // The save's folder is a file: no songs folder can be made beside it.
    std::ofstream(dir / "blocked") << "x";
    const ToolRun blocked =
        Songs("import " + loop + " --save " + (dir / "blocked" / "save.db").string());
    EXPECT_EQ(blocked.code, 6);
    EXPECT_NE(blocked.output.find("Cannot write to "), std::string::npos) << blocked.output;
    fs::remove_all(dir);
}

}  // namespace
