/*
 * Turns the music list into a vector whose index is the old level number, so entries keep their
 * file order and a bad one throws instead of being skipped, which would shift every level after
 * it.
 */
#include "game/content/legacy_music.hpp"

#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace content {

std::vector<SaveDataManager::SongKey> LoadLegacyMusic(const std::string& contentDir) {
    const std::string file = engine::paths::JoinPath(contentDir, "music_legacy.json");
    auto doc = LoadJsonFile(file);
    // Fields holds a reference to its JSON node, so doc must outlive list and the entries taken
    // from it.
    Fields list = Fields(doc, file).Array("music");
    if (list.Size() > 60)
        list.FailHere("lists " + std::to_string(list.Size()) + " levels; the old layout had 60");
    std::vector<SaveDataManager::SongKey> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        Fields e = list.At(i);
        auto id = ParseMusicID(e.String("id"));
        if (!id) e.Fail("id", "unknown song \"" + engine::Excerpt(e.String("id")) + "\"");
        auto difficulty = ParseBlockDifficulty(e.String("difficulty"));
        if (!difficulty) e.Fail("difficulty", "expected EASY, MEDIUM or HARD");
        out.push_back({*id, *difficulty});
    }
    return out;
}

}  // namespace content
