/*
 * Gives the durability tests a fresh save folder, whole-file reads and writes, and a way to run a
 * program and collect its output. Spawn returns a Child holding the process id and the read end of
 * a pipe on its standard output. Call ReadAll before Reap: a child blocked on a full pipe never
 * exits, so waiting first could hang. Each of the two sets its half of the Child to -1 once it is
 * used up.
 */
#include "durability_support.hpp"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace durability {

void SaveFolderTest::SetUp() {
    // The lines these tests provoke are read back from captures, not shown.
    engine::Log::SetConsoleEnabled(false);
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("fw_durability_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "save.db").string();
}

void SaveFolderTest::TearDown() {
    // A case may leave a folder without write or search rights; give them back to clean up.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto ends = [&](const std::string& s) {
            return name.size() >= s.size() &&
                   name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        // A save and its side files count once: "save.db.corrupt-1" is listed,
        // "save.db.corrupt-1-wal" is not.
        if (name.rfind("save.db.corrupt-", 0) == 0 && !ends("-wal") && !ends("-shm") &&
            !ends("-journal"))
            out.push_back(it->path());
    }
    return out;
}

Child Spawn(const std::vector<std::string>& argv, const std::string& errFile, int asUid) {
    int pipeFds[2];
    // Close-on-exec drops both pipe ends in the new program; the copy dup2 puts on standard output
    // stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        // Groups go before the user id, since giving up root first would take away the right to
        // change them.
        if (asUid >= 0) {
            const gid_t gid = static_cast<gid_t>(asUid);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                ::setresuid(asUid, asUid, asUid) != 0)
                ::_exit(126);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return {};
    }
    return {pid, pipeFds[0]};
}

// A child killed by signal 9 gives 128 + 9 = 137, as a shell reports it.
int Reap(Child& child) {
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.pid = -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::string ReadAll(Child& child) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(child.out);
    child.out = -1;
    return text;
}

// Unset or empty gives the fallback; text that is not a number gives 0.
int FromEnv(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

}  // namespace durability
