#include "engine/platform/open_url.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/log.hpp"

namespace engine {

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return url.size() > i;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    return true;
}

bool OpenUrlWithDesktop(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    // Fork twice so the opener is adopted by init and never lingers as our zombie.
    pid_t child = fork();
    if (child < 0) {
        Log::Error("Error: could not start the browser for " + url);
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            execvp("xdg-open", const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
