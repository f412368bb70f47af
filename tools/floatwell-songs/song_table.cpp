#include <fmt/format.h>

#include <iostream>
#include <map>

#include "engine/audio/resources.hpp"
#include "game/content/music_list_file.hpp"
#include "song_tool.hpp"

int ListSongs(const SongToolPaths& paths) {
    LevelContentProblems problems;
    auto list = LoadMusicList(paths.content, problems);
    for (const auto& p : problems) std::cerr << p.Text() << '\n';
    if (!list) return 1;
    engine::Resources::SetResourcesDir(paths.resources);

    std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", "level", "id",
                             "title", "diff", "seconds", "price", "unlock");
    // Each song is listed at three difficulties; decode it once.
    std::map<std::string, engine::AudioClipPtr> clips;
    for (size_t i = 0; i < list->music.size(); ++i) {
        const MusicInfo& m = list->music[i];
        auto [it, fresh] = clips.try_emplace(m.fileName);
        if (fresh) it->second = engine::Resources::LoadAudioClip("Audio/Songs/" + m.fileName);
        const std::string length = it->second ? fmt::format("{:.3f}", it->second->length()) : "-";
        std::cout << fmt::format("{:>5}  {:<20} {:<22} {:<6} {:>8}  {:>6}  {}\n", i, EnumName(m.id),
                                 m.songName, EnumName(m.difficulty), length, m.price,
                                 m.unlockedByVR ? "video" : (m.price == 0 ? "free" : "coins"));
    }
    return 0;
}
