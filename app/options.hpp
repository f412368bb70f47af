#pragma once
// Command-line options of the floatwell executable.

#include <cstdint>
#include <optional>
#include <string>
#include "engine/platform/exit_code.hpp"

struct AppOptions {
    std::string content;    // authored data; default: found from the executable
    std::string resources;  // built clips and art; default: found from the executable
    std::string save;       // the save file; default: $XDG_DATA_HOME/floatwell/save.db
    // The player's own songs; default: the songs folder beside the save. Not a flag: the balance
    // report plays a save's songs on fresh saves of its own.
    std::string songs;
    std::optional<uint64_t> seed;
    bool headless = false;
    int fps = 60;
    int frames = -1;  // -1: until the script ends or the game quits
    std::string script;
    bool events = false;
    std::string screenshot;
    int screenshotFrame = -1;
    std::string audioWave;
    int width = 540;
    int height = 960;
    // After start-up, the level chosen as if its row in the song list had been tapped.
    std::optional<int> level;
    // A bot steers the run through the pointer, as a finger would.
    bool autoplay = false;
    // The run's inputs written to this file as a script that replays it.
    std::string record;
    // The window's heavy effects "on", "off" or "auto"; unset: as content/settings.json says.
    std::optional<std::string> heavyEffects;
};

// Parses the command line. Returns an exit code when the app should stop right away (help:
// DONE, bad arguments: BAD_ARGUMENTS), nothing when it should run.
std::optional<engine::ExitCode> ParseOptions(int argc, char** argv, AppOptions& out);
