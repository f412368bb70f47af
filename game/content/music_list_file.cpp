/*
 * Loads the song list and checks it both entry by entry and as a whole. Each entry is read under
 * its own exception handler, so a bad one is recorded and the next still gets its turn. A table of
 * song against difficulty then shows which pairs came twice and which never came. Any problem
 * added on the way turns the result into null.
 */
#include "game/content/music_list_file.hpp"

#include <fmt/format.h>
#include <array>

#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace {

const std::string kFile(kMusicListFileName);
// Sizes the table in LoadMusicList, which is indexed by the difficulty's value, so those values
// must run from 0 to 2.
constexpr int kDifficulties = 3;  // EASY, MEDIUM, HARD

// The emptiness test is needed because searching an empty name finds no wrong character.
bool IsFileName(const std::string& name) {
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

// Stops at the first wrong field, so an entry yields at most one problem from here. The
// dereferences of song and level are valid only because Fail throws.
MusicInfo ReadEntry(const content::Fields& entry) {
    MusicInfo info;
    const std::string id = entry.String("id");
    const auto song = ParseMusicID(id);
    if (!song) entry.Fail("id", "'" + engine::Excerpt(id) + "' is not a song of the game");
    info.id = *song;
    const std::string difficulty = entry.String("difficulty");
    const auto level = ParseBlockDifficulty(difficulty);
    if (!level)
        entry.Fail("difficulty",
                   "'" + engine::Excerpt(difficulty) + "' is not EASY, MEDIUM or HARD");
    info.difficulty = *level;
    info.songName = entry.String("songName");
    if (info.songName.empty()) entry.Fail("songName", "is empty");
    info.fileName = entry.String("fileName");
    if (!IsFileName(info.fileName))
        entry.Fail("fileName", "must be lower-case letters, digits and '_'");
    info.unlockedByVR = entry.Bool("unlockedByVR");
    info.price = entry.Int("price");
    // A price of 0 is allowed.
    if (info.price < 0) entry.Fail("price", "must not be negative");
    return info;
}

}  // namespace

std::shared_ptr<ScriptableMusic> LoadMusicList(const std::string& contentDir,
                                               LevelContentProblems& problems) {
    const std::string path = engine::paths::JoinPath(contentDir, kFile);
    // Remembers the count because the list may already hold problems from other files.
    const size_t problemsBefore = problems.size();
    auto asset = std::make_shared<ScriptableMusic>();
    try {
        const nlohmann::json root = content::LoadJsonFile(path);
        const content::Fields list = content::Fields(root, kFile).Array("music");
        if (list.Size() == 0) list.FailHere("lists no levels");
        // Level index of each song and difficulty, -1 while none.
        std::array<std::array<int, kDifficulties>, kMusicIdCount> levelOf;
        // Uses -1 because 0 is a real level index.
        for (auto& perSong : levelOf) perSong.fill(-1);
        for (size_t i = 0; i < list.Size(); ++i) {
            const content::Fields entry = list.At(i);
            try {
                MusicInfo info = ReadEntry(entry);
                // A reference into the table, so assigning it below records this entry as the
                // owner of its song and difficulty.
                int& first =
                    levelOf[static_cast<size_t>(info.id)][static_cast<size_t>(info.difficulty)];
                // The first entry keeps the slot. If entries 3 and 7 name the same pair, the
                // problem is reported at entry 7 and says it is already level 3.
                if (first >= 0) {
                    problems.push_back(
                        {kFile, fmt::format("field {}", entry.Path()),
                         fmt::format("{} at {} is already level {}", EnumName(info.id),
                                     EnumName(info.difficulty), first)});
                } else {
                    first = static_cast<int>(i);
                }
                asset->music.push_back(std::move(info));
            } catch (const content::ContentError& e) {
                // Caught inside the loop so the remaining entries are still checked. The skipped
                // entry shifts later positions in the asset, which does no harm because the asset
                // is dropped at the end.
                problems.push_back(ProblemFromMessage(kFile, path, e.what()));
            }
        }
        // An entry that could not be read has left its slot at -1, so its pair can be reported
        // here as well, in addition to the entry's own problem.
        for (int song = 0; song < kMusicIdCount; ++song) {
            for (int d = 0; d < kDifficulties; ++d) {
                if (levelOf[static_cast<size_t>(song)][static_cast<size_t>(d)] >= 0) continue;
                problems.push_back(
                    {kFile, "field music",
                     fmt::format("no level plays {} at {}", EnumName(static_cast<MusicID>(song)),
                                 EnumName(static_cast<BlockDifficulty>(d)))});
            }
        }
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(kFile, path, e.what()));
    }
    if (problems.size() != problemsBefore) return nullptr;
    return asset;
}
