#pragma once
// Command-line parsing for the tools with the game's exit codes: CLI11's own codes (105, 106,
// ...) would mean nothing to a script, so a parse error is a bad argument and help is done.

#include <CLI/CLI.hpp>
#include <optional>

#include "engine/platform/exit_code.hpp"

// Nothing when the tool should run; else the code to exit with (after CLI11 printed why).
inline std::optional<int> ParseToolArguments(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return engine::ToInt(app.exit(e) == 0 ? engine::ExitCode::DONE
                                              : engine::ExitCode::BAD_ARGUMENTS);
    }
    return std::nullopt;
}
