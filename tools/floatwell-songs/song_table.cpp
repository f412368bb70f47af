/*
 * Loads the song content for the tool's commands and prints the song list as a table. ListSongs
 * first decodes the clips in parallel, one per distinct file, to learn their lengths, and then
 * prints the levels in list order, looking each length up by the same file key. Log lines above
 * Info level go to standard error, so the table on standard output stays free of them.
 */
#include <fmt/format.h>

#include <future>
#include <iostream>
#include <map>

#include "engine/audio/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/song_identity.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/world/game_world.hpp"
#include "game/world/world_content.hpp"
#include "song_tool.hpp"

namespace {

// Errors, and the warnings on a damaged song of the player's, go to the console; what else the
// game says as it loads is noise here.
class WarningsToConsole : public engine::LogSink {
public:
    // The log's own console output is turned off so that this sink alone decides what is shown.
    WarningsToConsole() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(this);
    }
    ~WarningsToConsole() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel level, std::string_view text) override {
        if (level != engine::LogLevel::Info) std::cerr << text << '\n';
    }
};

}  // namespace

bool LoadSongContent(const SongToolPaths& paths) {
    // Static, so the sink is added once, at the first load, and keeps listening until the program
    // ends.
    static WarningsToConsole console;
    return world::LoadContent({paths.content, paths.resources, "", SongsFolderBeside(paths.save)});
}

int ListSongs(const SongToolPaths& paths) {
    if (!LoadSongContent(paths)) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    const auto& list = content::CurrentAudioContent().music;

    std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", "level", "id",
                             "title", "diff", "seconds", "price", "unlock");
    // Each song is listed at three difficulties: decode each once, all at the same time.
    std::map<std::string, std::future<engine::AudioClipPtr>> clips;
    for (const MusicInfo& m : list->music) {
        const std::string key = m.songFile.empty() ? m.fileName : m.songFile;
        if (clips.contains(key)) continue;
        // The task holds its own copy of the entry. With launch::async each decode starts at once;
        // a deferred one would wait for get() and run in turn.
        clips[key] = std::async(std::launch::async, [m] {
            return m.songFile.empty()
                       ? engine::Resources::LoadAudioClip("Audio/Songs/" + m.fileName)
                       : engine::Resources::LoadAudioFile(m.songFile);
        });
    }
    std::map<std::string, float> lengths;
    // get() waits for each decode. A clip that did not load gets no entry, and its levels show "-"
    // for the length.
    for (auto& [name, clip] : clips)
        if (auto c = clip.get()) lengths[name] = c->length();
    for (size_t i = 0; i < list->music.size(); ++i) {
        const MusicInfo& m = list->music[i];
        auto it = lengths.find(m.songFile.empty() ? m.fileName : m.songFile);
        const std::string length = it != lengths.end() ? fmt::format("{:.3f}", it->second) : "-";
        // The first match wins: an imported song is "mine" whatever its price, and a video song
        // with price 0 reads "video", not "free".
        const std::string unlock = IsImportedSong(m.id) ? "mine"
                                   : m.unlockedByVR     ? "video"
                                   : m.price == 0       ? "free"
                                                        : "coins";
        std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", i, SongName(m.id),
                                 m.songName, EnumName(m.difficulty), length, m.price, unlock);
    }
    return 0;
}
