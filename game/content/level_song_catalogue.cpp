/*
 * Reads the song catalogue into a list whose positions equal the MusicID values, and spreads
 * single fields of it into arrays indexed by that id. The read is all or nothing: the first wrong
 * field throws, the problem is recorded and the list comes back empty. Callers should therefore
 * look at the problems before using the arrays.
 */
#include "game/content/level_song_catalogue.hpp"

#include "engine/core/message_text.hpp"
#include "game/content/json_file.hpp"

namespace {
constexpr const char* kFile = "songs.json";
}

std::vector<LevelSongInfo> LoadLevelSongCatalogue(const std::string& songsJsonPath,
                                                  LevelContentProblems& problems) {
    std::vector<LevelSongInfo> songs;
    try {
        const nlohmann::json root = content::LoadJsonFile(songsJsonPath);
        const content::Fields top(root, kFile);
        const content::Fields list = top.Array("songs");
        // Together with the order check below, this exact count means each song appears once: no
        // gap and no duplicate can pass.
        if (list.Size() != static_cast<size_t>(kMusicIdCount))
            list.FailHere("holds " + std::to_string(list.Size()) + " songs; the game has " +
                          std::to_string(kMusicIdCount));
        for (size_t i = 0; i < list.Size(); ++i) {
            const content::Fields entry = list.At(i);
            LevelSongInfo song;
            const std::string id = entry.String("id");
            const auto parsed = ParseMusicID(id);
            if (!parsed)
                entry.Fail("id", "'" + engine::Excerpt(id) + "' is not a song of the game");
            // Entry 2 must be the song whose MusicID value is 2. The dereference relies on the
            // failure above having thrown for an unknown id.
            if (static_cast<size_t>(*parsed) != i)
                entry.Fail("id", "'" + engine::Excerpt(id) + "' is out of MusicID order");
            song.id = *parsed;
            song.title = entry.String("title");
            song.fileName = entry.String("fileName");
            // Any character outside the listed set fails, including dots, slashes and spaces; so
            // does an empty name, which the search alone would let through.
            if (song.fileName.empty() ||
                song.fileName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                    std::string::npos)
                entry.Fail("fileName", "must be lower-case letters, digits and '_'");
            song.bpm = entry.Float("bpm");
            song.beatsPerBar = entry.Int("beatsPerBar");
            song.bars = entry.Int("bars");
            song.seconds = entry.Float("seconds");
            const std::string key = entry.String("key");
            const std::optional<MusicalKey> parsedKey = ParseMusicalKey(key);
            if (!parsedKey)
                entry.Fail("key", "'" + key + "' is not a key such as \"C major\" or \"F# minor\"");
            song.key = *parsedKey;
            // The negated comparison also refuses a value that is not a number, which "<= 0" would
            // let pass.
            if (!(song.bpm > 0.f)) entry.Fail("bpm", "must be above 0");
            if (song.beatsPerBar <= 0) entry.Fail("beatsPerBar", "must be above 0");
            if (!(song.seconds > 0.f)) entry.Fail("seconds", "must be above 0");
            songs.push_back(std::move(song));
        }
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(kFile, songsJsonPath, e.what()));
        // Drops the entries read before the failure, so no caller sees a shortened catalogue.
        songs.clear();
    }
    return songs;
}

// Songs absent from the list keep 0 seconds, so an empty catalogue gives all zeros. Each id must
// be a valid MusicID, as it is used as an index unchecked.
std::array<float, kMusicIdCount> SongSecondsById(const std::vector<LevelSongInfo>& songs) {
    std::array<float, kMusicIdCount> seconds{};
    for (const LevelSongInfo& song : songs) seconds[static_cast<size_t>(song.id)] = song.seconds;
    return seconds;
}

// Songs absent from the list keep a default-made key, which cannot be told from a real one here.
std::array<MusicalKey, kMusicIdCount> SongKeysById(const std::vector<LevelSongInfo>& songs) {
    std::array<MusicalKey, kMusicIdCount> keys{};
    for (const LevelSongInfo& song : songs) keys[static_cast<size_t>(song.id)] = song.key;
    return keys;
}
