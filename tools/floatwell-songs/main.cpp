// floatwell-songs: the song list as the game sees it, and a level's song rendered the way the
// game plays it.
//
//   floatwell-songs list [--content DIR] [--resources DIR]
//   floatwell-songs render --level N [--pitch P] [--seconds S] --out FILE.wav
//                          [--content DIR] [--resources DIR]

#include <CLI/CLI.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "song_tool.hpp"
#include "tools/cli_parse.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Lists the song list's levels and renders a level's song into a WAV file"};
    app.require_subcommand(1);
    SongToolPaths paths;
    auto addPaths = [&](CLI::App* command) {
        command->add_option("--content", paths.content, "authored content folder")
            ->check(CLI::ExistingDirectory);
        command->add_option("--resources", paths.resources, "built resources folder")
            ->check(CLI::ExistingDirectory);
    };
    CLI::App* list =
        app.add_subcommand("list", "levels with id, title, difficulty, length and price");
    addPaths(list);
    CLI::App* render =
        app.add_subcommand("render", "a level's song through the game's audio manager");
    RenderRequest request;
    render->add_option("--level", request.level, "level index")->required();
    render
        ->add_option("--pitch", request.pitch,
                     "music pitch (default: the pitch of the level's difficulty)")
        ->check(CLI::Range(0.25f, 4.f));
    render->add_option("--seconds", request.seconds, "stop after this many seconds of output")
        ->check(CLI::PositiveNumber);
    render->add_option("--out", request.out, "the WAV file to write")->required();
    addPaths(render);
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    if (paths.content.empty()) paths.content = engine::paths::DefaultContentDir();
    if (paths.resources.empty()) paths.resources = engine::paths::DefaultResourcesDir();
    if (*list) return ListSongs(paths);
    return RenderSong(paths, request);
}
