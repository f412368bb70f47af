#include <fmt/format.h>

#include <future>
#include <iostream>
#include <map>

#include "engine/audio/resources.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/content/music_list_file.hpp"
#include "song_tool.hpp"

int ListSongs(const SongToolPaths& paths) {
    LevelContentProblems problems;
    auto list = LoadMusicList(paths.content, problems);
    for (const std::string& line : ProblemLines(problems)) std::cerr << line << '\n';
    if (!list) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    engine::Resources::SetResourcesDir(paths.resources);

    std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", "level", "id",
                             "title", "diff", "seconds", "price", "unlock");
    // Each song is listed at three difficulties: decode each once, all at the same time.
    std::map<std::string, std::future<engine::AudioClipPtr>> clips;
    for (const MusicInfo& m : list->music) {
        if (clips.contains(m.fileName)) continue;
        clips[m.fileName] = std::async(std::launch::async, [path = "Audio/Songs/" + m.fileName] {
            return engine::Resources::LoadAudioClip(path);
        });
    }
    std::map<std::string, float> lengths;
    for (auto& [name, clip] : clips)
        if (auto c = clip.get()) lengths[name] = c->length();
    for (size_t i = 0; i < list->music.size(); ++i) {
        const MusicInfo& m = list->music[i];
        auto it = lengths.find(m.fileName);
        const std::string length = it != lengths.end() ? fmt::format("{:.3f}", it->second) : "-";
        std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", i, EnumName(m.id),
                                 m.songName, EnumName(m.difficulty), length, m.price,
                                 m.unlockedByVR ? "video" : (m.price == 0 ? "free" : "coins"));
    }
    return 0;
}
