/*
 * Starts an Xvfb process for the lifetime of one object and points DISPLAY at it. The constructor
 * looks for the program on PATH, spawns it with the write end of a pipe, and waits for the display
 * number to come back through that pipe. Each failure leaves a reason in why_ and ok_ false
 * instead of throwing, so the caller has to check ok() before opening a window. The destructor
 * stops the process by the pid kept from the spawn.
 */
#include "tests/render/xvfb_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace rendertest {

namespace {
// Tries each PATH entry in turn and returns the first executable Xvfb, or an empty string. With
// "/usr/bin:/bin" the colon is at 8, so the second entry starts at 9. An empty entry means the
// current directory.
std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // Without this break, npos + 1 would wrap to 0 and the search would start over for ever.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}
}  // namespace

XvfbDisplay::XvfbDisplay() {
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        why_ = "Xvfb is not installed (Debian package xvfb); the window test needs it";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "cannot make a pipe for Xvfb";
        return;
    }
    // Only the read end is closed on exec; Xvfb must inherit the write end, whose number it gets
    // as an argument.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Xvfb writes the display it chose to this descriptor once it accepts connections.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{xvfb,           "-displayfd", fd,    "-screen", "0",
                                  "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers borrow from args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read returns 0 if Xvfb exits early, instead of waiting out
    // the poll.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        pid_ = -1;
        why_ = "Xvfb cannot be started";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline; each wait lasts at
    // most 10 seconds.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    // pid_ stays set on this path, so the destructor still stops the process.
    if (number.empty()) {
        why_ = "Xvfb started but offered no display";
        return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ok_ = true;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so no zombie is left behind.
    waitpid(pid_, &status, 0);
    unsetenv("DISPLAY");
}

}  // namespace rendertest
