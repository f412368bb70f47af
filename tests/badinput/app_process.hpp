#pragma once
// Runs the real floatwell binary as a child process, for the few drill cases that must show what
// the shell sees: the exit code, and never a signal or a hang.

#include <string>
#include <vector>

namespace drill {

struct AppRun {
    bool exited = false;  // false: killed by a signal, or stopped after the time limit
    int code = -1;        // the exit code when exited, else the signal
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

// Runs `binary` with `args`, stopping it after `seconds`.
AppRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                  const std::string& outputFile, double seconds = 120);

// Runs build/bin/floatwell with `args`, stopping it after `seconds`.
AppRun RunApp(const std::vector<std::string>& args, const std::string& outputFile,
              double seconds = 120);

// The error lines ("[error] ...") of a run's output.
std::vector<std::string> ErrorLines(const std::string& output);

// A sanitizer's report in a run's output.
bool HasSanitizerReport(const std::string& output);

}  // namespace drill
