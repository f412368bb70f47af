/*
 * Turns the command line into an AppOptions: each option is bound to a field, CLI11 fills the
 * fields and checks their ranges as it parses, and the rules that span two options are tested
 * afterwards. A field whose option is not given keeps its default, which is how the later tests
 * tell a missing option from a given one. Each refusal prints its message before the exit code is
 * returned.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

std::optional<engine::ExitCode> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Floatwell: slide down the water slide to the music."};
    cli.add_option("--content", o.content, "Folder of authored content (JSON)");
    cli.add_option("--resources", o.resources, "Folder of built resources (audio, art)");
    cli.add_option("--save", o.save, "Save file (SQLite)");
    cli.add_option("--seed", o.seed, "Seed of the shared random source");
    cli.add_flag("--headless", o.headless, "Run without window and sound device");
    cli.add_option("--fps", o.fps, "Frames per second of the fixed headless clock")
        ->check(CLI::Range(1, 1000));
    // The range is checked on a value from the command line only, so the default of -1 stays
    // possible while "--frames -1" is refused.
    cli.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(CLI::Range(0, 100000000));
    cli.add_option("--script", o.script, "JSON script of input steps");
    cli.add_flag("--events", o.events, "Print the JSON Lines event log on stdout");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window at --screenshot-frame");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame for --screenshot")
        ->check(CLI::Range(0, 100000000));
    cli.add_option("--audio-wave", o.audioWave, "Render the audio mix into this WAV file");
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
    cli.add_option("--level", o.level,
                   "Play this level (song-list index) once the main menu shows");
    cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays the run: drags to start, steers toward coins and around obstacles");
    cli.add_option("--record", o.record,
                   "Write the run's inputs to this file as a script that replays it");
    cli.add_option("--heavy-effects", o.heavyEffects,
                   "on, off or auto (while frames keep up): the water's ripples and the sky's "
                   "gradient in a window (default: heavyEffects of content/settings.json)")
        ->check(CLI::IsMember({"on", "off", "auto"}));
    try {
        // CallForHelp derives from ParseError, so its handler has to stand first; otherwise --help
        // would end as BAD_ARGUMENTS. In both handlers cli.exit prints the text, and its return
        // value gives way to the app's own codes.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return engine::ExitCode::DONE;
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return engine::ExitCode::BAD_ARGUMENTS;
    }
    // A given frame is 0 or more by its range check, so a negative one means the option was left
    // out.
    if (!o.screenshot.empty() && o.screenshotFrame < 0) {
        std::cerr << "--screenshot needs --screenshot-frame N\n";
        return engine::ExitCode::BAD_ARGUMENTS;
    }
    if (o.screenshot.empty() && o.screenshotFrame >= 0) {
        std::cerr << "--screenshot-frame needs --screenshot FILE\n";
        return engine::ExitCode::BAD_ARGUMENTS;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "--screenshot draws the window; it cannot be combined with --headless\n";
        return engine::ExitCode::BAD_ARGUMENTS;
    }
    return std::nullopt;
}
