/*
 * Imports one music file into the songs folder beside the save and reports where it landed. The
 * game's content is loaded first, then ImportSong does the work, and its outcome decides the
 * output stream, the text and the exit code. Success goes to standard output, a refusal or failure
 * to standard error.
 */
#include <fmt/format.h>

#include <iostream>

#include "engine/platform/exit_code.hpp"
#include "game/content/audio_content.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/mysongs/song_import.hpp"
#include "game/world/world_content.hpp"
#include "song_tool.hpp"

namespace {

engine::ExitCode CodeOf(ImportOutcome outcome) {
    switch (outcome) {
        case ImportOutcome::Imported:
        // A song imported earlier is a success too, so repeating an import does not fail.
        case ImportOutcome::AlreadyThere:
            return engine::ExitCode::DONE;
        case ImportOutcome::Refused:
        case ImportOutcome::TooLong:
            return engine::ExitCode::BAD_ARGUMENTS;
        case ImportOutcome::CannotWrite:
            return engine::ExitCode::OUTPUT_FAILED;
    }
    return engine::ExitCode::BAD_ARGUMENTS;
}

// "levels 75 to 77": where the song stands in the song list.
std::string LevelsOf(MusicID id) {
    const auto& music = content::CurrentAudioContent().music->music;
    int first = -1, last = -1;
    for (size_t i = 0; i < music.size(); ++i)
        if (music[i].id == id) {
            // `first` is set once and `last` at each match, so entries 75, 76 and 77 with this id
            // give "levels 75 to 77".
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    return first < 0 ? std::string("not in the song list")
                     : fmt::format("levels {} to {}", first, last);
}

}  // namespace

int ImportSongFile(const SongToolPaths& paths, const ImportCommand& command) {
    if (!LoadSongContent(paths)) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    ImportRequest request;
    request.file = command.file;
    request.title = command.title;
    request.firstTenMinutes = command.firstTenMinutes;
    request.songsFolder = SongsFolderBeside(paths.save);
    const ImportResult result = ImportSong(request, world::SpawningContent());
    if (result.outcome == ImportOutcome::Imported ||
        result.outcome == ImportOutcome::AlreadyThere) {
        // LevelsOf searches the current song list, so the songs folder has to be loaded again
        // before the line is printed.
        world::LoadMySongsContent(request.songsFolder);
        std::cout << result.message << ": " << LevelsOf(result.id) << '\n';
    } else {
        std::cerr << result.message
                  << (result.outcome == ImportOutcome::TooLong
                          ? " (--first-ten imports its first ten)"
                          : "")
                  << '\n';
    }
    return engine::ToInt(CodeOf(result.outcome));
}
