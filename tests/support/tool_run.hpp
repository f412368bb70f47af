#pragma once
// One of the built tools run as a shell would run it, its stdout and stderr read together.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
    int code = -1;  // the exit code; -1 when it did not exit on its own
    std::string output;
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    std::FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) run.output += buffer;
    const int status = pclose(out);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
