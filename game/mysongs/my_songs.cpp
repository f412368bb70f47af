/*
 * Reads, lists and removes the imported songs kept on disk, one folder to a song. LoadMySongs
 * first clears hidden leftovers, then passes each folder with an imported song's name to LoadOne,
 * which reads the info, grids and levels and turns a content error into a line in `skipped`.
 * MySongInfoText writes the text that ReadInfo parses, so a key changed in one must change in the
 * other. No state is kept between calls: the folder itself is the record.
 */
#include "game/mysongs/my_songs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/core/song_identity.hpp"
#include "game/level/level_song_items_config.hpp"

namespace fs = std::filesystem;

namespace {

// Hidden folders: a song being written, and one being removed.
constexpr std::string_view kIncomingPrefix = ".incoming-";
constexpr std::string_view kRemovedPrefix = ".removed-";

std::string Join(const std::string& folder, std::string_view name) {
    return engine::paths::JoinPath(folder, std::string(name));
}

// Checks every field as it reads it. The code after a failed check depends on Fail not returning:
// `*id` is read right after the test that it holds a value.
MySongInfo ReadInfo(const std::string& path, const std::string& shown) {
    const nlohmann::json root = content::LoadJsonFile(path);
    const content::Fields top(root, shown);
    MySongInfo info;
    const std::string song = top.String("song");
    const auto id = ParseSongName(song);
    if (!id || !IsImportedSong(*id)) top.Fail("song", "'" + song + "' is not a player's song");
    info.id = *id;
    info.title = top.String("title");
    info.seconds = top.Float("seconds");
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(info.seconds > 0.f)) top.Fail("seconds", "a song lasts some time");
    info.bpm = top.Float("bpm");
    const nlohmann::json& imported = root.at("importedAt");
    if (!imported.is_number_integer()) top.Fail("importedAt", "expected whole seconds");
    info.importedAt = imported.get<int64_t>();
    const std::string hash = top.String("fileHash");
    try {
        size_t used = 0;
        info.fileHash = std::stoull(hash, &used, 16);
        // stoull stops quietly at the first character that is no digit: "12xy" parses as 0x12 with
        // `used` 2 against a size of 4. The throw lands in the handler below, so partial, empty
        // and too large values all give the same message.
        if (used != hash.size()) throw std::invalid_argument(hash);
    } catch (const std::exception&) {
        top.Fail("fileHash", "expected hexadecimal digits");
    }
    const content::Fields designs = top.Array("designs");
    // info.designs has a fixed size, so this check has to come before the loop that indexes it by
    // d.
    if (designs.Size() != static_cast<size_t>(kDifficultyCount))
        top.Fail("designs", fmt::format("needs one list per difficulty ({})", kDifficultyCount));
    for (size_t d = 0; d < designs.Size(); ++d) {
        const content::Fields list = designs.At(d);
        for (size_t i = 0; i < list.Size(); ++i) {
            const nlohmann::json& node = list.Node()[i];
            const auto name =
                node.is_string() ? ParseBlockName(node.get<std::string>()) : std::nullopt;
            if (!name) list.At(i).FailHere("expected a block design's name");
            info.designs[d].push_back(*name);
        }
    }
    return info;
}

// One song's folder; nothing, with a line in `skipped`, when a file of it is damaged or missing.
std::optional<MySong> LoadOne(const std::string& folder, MusicID id,
                              std::vector<std::string>& skipped) {
    MySong song;
    song.folder = folder;
    const std::string shown = std::string(kSongsFolderName) + "/" + SongName(id);
    try {
        song.info =
            ReadInfo(Join(folder, kMySongInfoFile), shown + "/" + std::string(kMySongInfoFile));
        // The folder's name and the id inside must agree, because MySongFolder finds a song again
        // by its id alone.
        if (song.info.id != id)
            throw content::ContentError(shown + ": its song.json names another song");
        if (!engine::paths::FileExists(song.ClipFile()))
            throw content::ContentError(shown + ": its music (song.ogg) is missing");
        LevelContentProblems problems;
        song.grids = LoadLevelSongGrids(Join(folder, kMySongGridsFile),
                                        shown + "/" + std::string(kMySongGridsFile), id, problems);
        song.levels = LoadSongLevelsFile(Join(folder, kMySongLevelsFile),
                                         shown + "/" + std::string(kMySongLevelsFile), id,
                                         song.info.seconds, problems);
        // The two loaders collect their problems instead of stopping; the first one is enough to
        // drop the song, which keeps `skipped` at one line a song.
        if (!problems.empty()) throw content::ContentError(problems.front().Text());
    } catch (const content::ContentError& e) {
        skipped.push_back(e.what());
        return std::nullopt;
    }
    return song;
}

// Deletes everything under either hidden prefix, including a folder still being written, so it
// must not run while an import is filling one.
void ClearLeftovers(const std::string& songsFolder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(songsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kIncomingPrefix) || name.starts_with(kRemovedPrefix))
            fs::remove_all(entry.path(), ec);
    }
}

}  // namespace

std::string SongsFolderBeside(const std::string& savePath) {
    return Join(engine::paths::ParentDir(savePath), kSongsFolderName);
}

std::string MySongFolder(const std::string& songsFolder, MusicID id) {
    return Join(songsFolder, SongName(id));
}

std::string IncomingSongFolder(const std::string& songsFolder, MusicID id) {
    return Join(songsFolder, std::string(kIncomingPrefix) + SongName(id));
}

std::string MySong::ClipFile() const {
    return Join(folder, kMySongClipFile);
}

std::string MySongInfoText(const MySongInfo& info) {
    nlohmann::ordered_json root;
    root["format"] =
        "A player's own song: what the game knows of it. Its music is song.ogg, its grids "
        "level.json and its levels levels.json, beside this file.";
    root["song"] = SongName(info.id);
    root["title"] = info.title;
    // Kept to the millisecond, and the tempo to a hundredth: 183.45678 is stored as 183.457, and
    // 127.996 as 128.
    root["seconds"] = std::round(static_cast<double>(info.seconds) * 1000.0) / 1000.0;
    root["bpm"] = std::round(info.bpm * 100.0) / 100.0;
    root["importedAt"] = info.importedAt;
    // Stored as text because a JSON number read as a double cannot hold all 64 bits. 255 becomes
    // "00000000000000ff", which ReadInfo parses in base 16.
    root["fileHash"] = fmt::format("{:016x}", info.fileHash);
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    for (const auto& list : info.designs) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (BlockName name : list) names.push_back(std::string(EnumName(name)));
        designs.push_back(std::move(names));
    }
    root["designs"] = std::move(designs);
    return root.dump(2) + "\n";
}

std::vector<MySong> LoadMySongs(const std::string& songsFolder, std::vector<std::string>& skipped) {
    std::vector<MySong> songs;
    if (!engine::paths::IsDirectory(songsFolder)) return songs;
    ClearLeftovers(songsFolder);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(songsFolder, ec)) {
        const auto id = ParseSongName(entry.path().filename().string());
        // Anything that is not a folder named after an imported song is passed over without a line
        // in `skipped`.
        if (!entry.is_directory(ec) || !id || !IsImportedSong(*id)) continue;
        if (auto song = LoadOne(entry.path().string(), *id, skipped))
            songs.push_back(std::move(*song));
    }
    // Directory order is unspecified, so songs imported in the same second are ordered by id to
    // keep the list stable between runs.
    std::sort(songs.begin(), songs.end(), [](const MySong& a, const MySong& b) {
        if (a.info.importedAt != b.info.importedAt) return a.info.importedAt < b.info.importedAt;
        return static_cast<int32_t>(a.info.id) < static_cast<int32_t>(b.info.id);
    });
    return songs;
}

bool MySongLoads(const std::string& songsFolder, MusicID id) {
    std::vector<std::string> skipped;
    return LoadOne(MySongFolder(songsFolder, id), id, skipped).has_value();
}

bool RemoveMySong(const std::string& songsFolder, MusicID id, std::string& error) {
    const fs::path folder = MySongFolder(songsFolder, id);
    const fs::path gone = Join(songsFolder, std::string(kRemovedPrefix) + SongName(id));
    std::error_code ec;
    // A leftover from an earlier removal would make the rename fail, since a folder cannot replace
    // one that still has files in it. The result in `ec` is not needed here: the rename sets it
    // anew.
    fs::remove_all(gone, ec);
    // Renamed first, so a removal cut short leaves no half-song in the list.
    fs::rename(folder, gone, ec);
    if (ec) {
        error = "cannot remove " + folder.string() + ": " + ec.message();
        return false;
    }
    // The song is already out of the list, so a failure here still counts as removed; the next
    // LoadMySongs tries the deletion again.
    fs::remove_all(gone, ec);
    return true;
}
