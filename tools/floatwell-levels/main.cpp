// floatwell-levels: the level designer's tool. Checks the level content, shows a song's derived
// medium and hard grids, and shows the block sequence a run of a level builds.

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "commands.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "engine/platform/paths.hpp"
#include "tools/cli_parse.hpp"

namespace {
// The seed the game's random source starts from when none is given.
constexpr uint64_t kDefaultSeed = 0x5eed;
}  // namespace

int main(int argc, char** argv) {
    // The tool prints its own results; the game's log lines would only get in their way.
    engine::Log::SetConsoleEnabled(false);

    CLI::App app{"Floatwell level designer's tool"};
    app.require_subcommand(1);
    std::string contentDir = engine::paths::DefaultContentDir();
    app.add_option("--content", contentDir, "content folder")->capture_default_str();
    // Subcommands inherit this, so --content may also follow the command's name.
    app.fallthrough();

    auto* validate = app.add_subcommand("validate", "check every level file and the block levels");

    std::string songFile;
    uint64_t seed = kDefaultSeed;
    auto* derive = app.add_subcommand(
        "derive", "print a song's easy, medium and hard grids as whole levels, line 0 first");
    derive->add_option("SONGFILE", songFile, "a song's level file")->required();
    derive->add_option("--seed", seed, "seed of the random corridor")->capture_default_str();

    int levelIndex = 0;
    auto* plan = app.add_subcommand("plan", "print the blocks of one run of a level");
    plan->add_option("LEVEL_INDEX", levelIndex, "level index (easy levels, then medium, then hard)")
        ->required();
    plan->add_option("--seed", seed, "seed of the run's random draws")->capture_default_str();

    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    try {
        if (*validate) return RunValidate(contentDir, std::cout, std::cerr);
        if (*derive) return RunDerive(songFile, seed, std::cout, std::cerr);
        if (*plan) return RunPlan(contentDir, levelIndex, seed, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "floatwell-levels: " << e.what() << "\n";
        return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    }
    return engine::ToInt(engine::ExitCode::BAD_ARGUMENTS);
}
