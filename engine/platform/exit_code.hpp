#pragma once
// What the game and its tools tell the shell when they stop. Each code has one meaning, so a
// script (or CI) can tell a broken content folder from a machine without a display.

namespace engine {

enum class ExitCode : int {
    DONE = 0,
    BROKEN_CONTENT = 1,     // a content file (or a built resource it names) is missing or malformed
    BAD_ARGUMENTS = 2,      // a bad command-line argument or script file
    SCRIPT_TIMED_OUT = 3,   // a script step waited longer than its timeout_frames
    NO_DISPLAY = 4,         // no window could be opened, or its OpenGL is not usable
    SCREENSHOT_FAILED = 5,  // the screenshot could not be taken or written, or the game ended first
    OUTPUT_FAILED = 6,      // a tool could not write its output (files, a WAV, a folder)
};

constexpr int ToInt(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace engine
