// The designer tools' numbers from the command line: out of range or not a real number, each is
// refused as a bad argument naming the flag, never turned into a huge allocation or "null" points.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool_run.hpp"

namespace {

ToolRun Blocks(const std::string& args) {
    return RunTool(std::string(FLOATWELL_BINARY_DIR "/bin/floatwell-blocks path loop ") + args);
}

TEST(ToolArguments, LoopPathNumbersOutOfRangeAreBadArgumentsNamingTheFlag) {
    const struct {
        const char* args;
        const char* flag;
    } cases[] = {
        {"--samples 2147483647 --radius 60", "--samples"},
        {"--samples -1 --radius 60", "--samples"},
        {"--samples 24 --radius nan", "--radius"},
        {"--samples 24 --radius inf", "--radius"},
        {"--samples 24 --radius 1e39", "--radius"},
        {"--samples 24 --radius 60 --offset -inf", "--offset"},
        {"--samples 24 --radius 60 --start 0 0 nan", "--start"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Blocks(c.args);
        EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.flag), std::string::npos) << c.args << "\n" << run.output;
    }
    const ToolRun good = Blocks("--samples 4 --radius 60");
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_EQ(good.output, "[[60.0,0.0,0.0],[0.0,-60.0,0.0],[-60.0,0.0,0.0],[0.0,60.0,0.0]]\n");
}

}  // namespace
