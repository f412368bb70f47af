/*
 * Lets the caller's callback fill a ".part" file, then closes it and renames it over the target; a
 * failure at any of these steps leaves the old target in place.
 */
#include "engine/platform/replace_file.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(std::FILE*, std::string&)>& write, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    error.clear();
    // Cleared so that an older, unrelated errno is not reported as the reason below.
    errno = 0;
    bool ok = write(out, error);
    // A full disk often shows only when the last buffer is flushed.
    if (std::fclose(out) != 0) ok = false;
    // The callback's own message takes precedence over errno.
    if (!ok && error.empty()) error = errno ? std::strerror(errno) : "write failed";
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            ok = false;
            error = "cannot move into place: " + ec.message();
        }
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        error = file.string() + ": " + error;
    }
    return ok;
}

}  // namespace engine
