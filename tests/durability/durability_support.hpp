#pragma once
// Shared pieces of the save durability tests: a fresh folder per test, a file's bytes, the files
// the store moved aside, and child processes whose output the test reads.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace durability {

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir;
    std::string path;  // dir / "save.db"
};

std::string Bytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The save files moved aside in `dir` ("save.db.corrupt-..."), journal files left out.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir);

// A child process with its stdout on a pipe the parent reads.
struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of the child's stdout
};

// Starts `argv[0]` with `argv`; stderr goes to `errFile`. With `asUid` >= 0 the child drops to
// that user (and its group) before it runs: how a root test sees what a player would.
Child Spawn(const std::vector<std::string>& argv, const std::string& errFile, int asUid = -1);
// Waits for the child's end; its exit code, or 128 + the signal that ended it.
int Reap(Child& child);
// Reads what the child wrote until its stdout closes.
std::string ReadAll(Child& child);

// A user other than root to run the game as when the test itself runs as root: root writes to
// read-only files and folders, a player does not.
constexpr int kNobody = 65534;

// A drill's setting from the environment (FLOATWELL_DRILL_KILLS, FLOATWELL_DRILL_SEED), else
// `fallback`.
int FromEnv(const char* name, int fallback);

}  // namespace durability
