/*
 * Runs a program as a child process with a time limit and reports how it ended along with what it
 * printed. Both output streams go to a file that is read once the child is gone, so a chatty child
 * cannot block on a full pipe while the parent only polls. ErrorLines and HasSanitizerReport then
 * search that text.
 */
#include "app_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "content_folder.hpp"

extern char** environ;

namespace drill {

AppRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                  const std::string& outputFile, double seconds) {
    AppRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer. Its other entries point into binary and args,
    // which outlive the spawn.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must follow the open: stderr copies descriptor 1, which by then is the file, so both streams
    // share one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.output = "cannot start " + binary;
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child, so no zombie stays behind and the output file has its last
            // write from it.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.output = ReadFile(outputFile);
    if (!run.timedOut && WIFEXITED(status)) {
        run.exited = true;
        run.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A killed, timed-out run gets here too, with SIGKILL as its code, so timedOut is to be
        // checked first.
        run.code = WTERMSIG(status);
    }
    return run;
}

AppRun RunApp(const std::vector<std::string>& args, const std::string& outputFile, double seconds) {
    return RunProgram(FLOATWELL_BINARY_DIR "/bin/floatwell", args, outputFile, seconds);
}

std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    // The mark counts only at the start of a line, and its 8 characters are cut off: "[error] bad
    // key" gives "bad key".
    while (std::getline(in, line))
        if (line.rfind("[error] ", 0) == 0) lines.push_back(line.substr(8));
    return lines;
}

bool HasSanitizerReport(const std::string& output) {
    // The undefined behaviour checker's messages say "runtime error:" without naming a sanitizer,
    // hence the second search.
    return output.find("Sanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

}  // namespace drill
