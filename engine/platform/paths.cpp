/*
 * Works out where the program's folders lie and wraps a few filesystem calls. Content and
 * resources are searched for relative to the executable, while the data folder comes from
 * environment variables and the save path builds on it. Lookups use error codes rather than
 * exceptions, so a failed one yields a fallback or false.
 */
#include "engine/platform/paths.hpp"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace engine::paths {

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, the search starts from the working directory instead.
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

namespace {
// The order of candidates is their priority, and the list must not be empty. If none is a
// directory, the first comes back as given, so callers can receive a path that does not exist.
std::string FirstDirectory(std::initializer_list<fs::path> candidates) {
    for (const auto& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    }
    return candidates.begin()->string();
}
}  // namespace

std::string DefaultContentDir() {
    fs::path bin = ExecutableDir();
    return FirstDirectory({bin / ".." / "content", bin / ".." / ".." / "content",
                           bin / ".." / "share" / "floatwell" / "content"});
}

std::string DefaultResourcesDir() {
    fs::path bin = ExecutableDir();
    return FirstDirectory({bin / ".." / "resources", bin / ".." / "share" / "floatwell" / "resources"});
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return (fs::path(xdg) / "floatwell").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "floatwell").string();
}

std::string DefaultSavePath() { return (fs::path(DefaultDataDir()) / "save.db").string(); }

// An absolute `b` replaces `a`: "/x" joined with "/y" gives "/y".
std::string JoinPath(const std::string& a, const std::string& b) { return (fs::path(a) / b).string(); }

std::string ParentDir(const std::string& path) {
    fs::path p = fs::path(path).parent_path();
    // A bare "save.db" has no parent part, so it yields "." rather than an empty path.
    return p.empty() ? std::string(".") : p.string();
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool EnsureDirectory(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec) {
        Log::Error("Error: cannot create the folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::paths
