// floatwell-songs: the song list as the game sees it, a level's song rendered the way the game
// plays it, and a player's music file imported as a song of their own.
//
//   floatwell-songs list [--save PATH] [--content DIR] [--resources DIR]
//   floatwell-songs render --level N [--pitch P] [--seconds S] --out FILE.wav [--save PATH] ...
//   floatwell-songs import FILE [--title T] [--first-ten] [--save PATH] [--content DIR] ...

#include <CLI/CLI.hpp>

#include "engine/platform/paths.hpp"
#include "song_tool.hpp"
#include "tools/cli_parse.hpp"

int main(int argc, char** argv) {
    CLI::App app{
        "Lists the song list's levels, renders a level's song into a WAV file and "
        "imports a music file as a song of the player's own"};
    app.require_subcommand(1);
    SongToolPaths paths;
    auto addPaths = [&](CLI::App* command) {
        command->add_option("--content", paths.content, "authored content folder")
            ->check(CLI::ExistingDirectory);
        command->add_option("--resources", paths.resources, "built resources folder")
            ->check(CLI::ExistingDirectory);
        command->add_option("--save", paths.save,
                            "the save file whose own songs (the songs folder beside it) count");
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
    CLI::App* import = app.add_subcommand(
        "import", "a music file (WAV, FLAC, OGG Vorbis, MP3) as one of the save's own songs");
    ImportCommand command;
    import->add_option("FILE", command.file, "the music file; it is only read")->required();
    import->add_option("--title", command.title, "the song's title (default: its tag or name)");
    import->add_flag("--first-ten", command.firstTenMinutes,
                     "a song over ten minutes comes in as its first ten");
    addPaths(import);
    if (auto code = ParseToolArguments(app, argc, argv)) return *code;

    if (paths.content.empty()) paths.content = engine::paths::DefaultContentDir();
    if (paths.resources.empty()) paths.resources = engine::paths::DefaultResourcesDir();
    if (paths.save.empty()) paths.save = engine::paths::DefaultSavePath();
    if (*list) return ListSongs(paths);
    if (*import) return ImportSongFile(paths, command);
    return RenderSong(paths, request);
}
