/*
 * Reads level descriptions from JSON, checks them and writes them back as text. Both loaders
 * follow one path: ReadLevel turns an entry into a BlockLevelDescription and throws ContentError
 * at the first field it cannot read, then CheckLevelPlan appends whatever is readable but wrong to
 * the caller's problem list, so one load can report many problems. MakeBlockLevel swaps look names
 * for materials and relies on those checks having passed. Both text writers go through LevelJson,
 * whose keys must stay the ones ReadLevel looks up.
 */
#include "game/content/level_blocks_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/message_text.hpp"
#include "engine/core/number_text.hpp"
#include "game/content/json_file.hpp"
#include "game/core/song_identity.hpp"

namespace {

// Weights are summed by the draw; this keeps every sum far from overflowing.
constexpr int kMaxProbability = 1000000;
// Caps both timesToAppear of a plan entry and the flying object count of a level.
constexpr int kMaxTimesToAppear = 1000;

// Names a level in problem lines by its list and position: EASY and 3 give easyBlockLevels[3].
std::string LevelWhere(BlockDifficulty difficult, size_t index) {
    return fmt::format("{}[{}]", BlockLevelsListName(difficult), index);
}

std::vector<std::string> ReadNames(const content::Fields& level, std::string_view key) {
    std::vector<std::string> names;
    const content::Fields list = level.Array(key);
    for (size_t i = 0; i < list.Size(); ++i) {
        // The entries are bare strings and Fields::String reads only by key, so the raw node is
        // read here; At(i) serves to name the failing index. The type is tested first because get
        // would throw the JSON library's own exception, which the loaders' ContentError handlers
        // do not catch.
        const auto& node = list.Node()[i];
        if (!node.is_string()) list.At(i).FailHere("expected a look name");
        names.push_back(node.get<std::string>());
    }
    return names;
}

// Only blockType is required. An entry that gives nothing else has all its flags off, probability
// 0 and timesToAppear 1.
BlockPartData ReadPlanEntry(const content::Fields& entry) {
    BlockPartData data;
    const std::string kind = entry.String("blockType");
    const auto parsed = ParseBlockType(kind);
    if (!parsed)
        entry.Fail("blockType", fmt::format("unknown block kind '{}'", engine::Excerpt(kind)));
    data.blockType = *parsed;
    data.hasRandomness = entry.BoolOr("hasRandomness", false);
    data.probability = entry.IntOr("probability", 0);
    data.forceToAppear = entry.BoolOr("forceToAppear", false);
    data.timesToAppear = entry.IntOr("timesToAppear", 1);
    data.hasSpecificTime = entry.BoolOr("hasSpecificTime", false);
    data.specificTime = entry.FloatOr("specificTime", 0.f);
    // The ranges of probability and timesToAppear hold even when the flag beside them is off: a
    // probability of -1 is refused with hasRandomness false too.
    if (data.probability < 0 || data.probability > kMaxProbability)
        entry.Fail("probability", fmt::format("must be 0 to {}", kMaxProbability));
    if (data.timesToAppear < 0 || data.timesToAppear > kMaxTimesToAppear)
        entry.Fail("timesToAppear", fmt::format("must be 0 to {}", kMaxTimesToAppear));
    // The negated comparison also refuses a NaN, which a plain "less than 0" test would let
    // through. A time is checked only when hasSpecificTime is set.
    if (data.hasSpecificTime && !(data.specificTime >= 0.f))
        entry.Fail("specificTime", "must be 0 or more seconds");
    return data;
}

// Stops at the first bad field, so a level with two unreadable fields reports the second only once
// the first is corrected. Nothing here compares the level with its place in the file; the callers
// do that.
BlockLevelDescription ReadLevel(const content::Fields& level) {
    BlockLevelDescription d;
    const std::string song = level.String("song");
    const auto id = ParseSongName(song);
    if (!id)
        level.Fail("song", fmt::format("'{}' is not a song of the game", engine::Excerpt(song)));
    d.song = *id;
    // Optional text; the level's song is decided by the "song" field alone.
    d.songName = level.StringOr("songName", "");
    const std::string difficult = level.String("blockDifficult");
    const auto parsedDifficulty = ParseBlockDifficulty(difficult);
    if (!parsedDifficulty)
        level.Fail("blockDifficult",
                   fmt::format("unknown difficulty '{}'", engine::Excerpt(difficult)));
    d.blockDifficulty = *parsedDifficulty;
    d.waterMaterials = ReadNames(level, "waterMaterials");
    // The file's key differs from the member it fills, as does timesToOvnisAppearInLevel further
    // down. LevelJson writes the same two keys, so a rename has to be made in both places.
    d.slideMaterials = ReadNames(level, "toboganMaterials");
    d.skyMaterials = ReadNames(level, "skyMaterials");
    const content::Fields fog = level.Array("fogColors");
    for (size_t i = 0; i < fog.Size(); ++i) {
        const auto& node = fog.Node()[i];
        engine::Color color;
        // The string test must come first, since get on another type throws an exception that is
        // not a ContentError.
        if (!node.is_string() || !ParseFogColor(node.get<std::string>(), color))
            fog.At(i).FailHere("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        d.fogColors.push_back(color);
    }
    const content::Fields plan = level.Array("blockPartsDatas");
    for (size_t i = 0; i < plan.Size(); ++i) d.blockPartsDatas.push_back(ReadPlanEntry(plan.At(i)));
    d.timesToFlyingObjectsAppearInLevel = level.IntOr("timesToOvnisAppearInLevel", 0);
    // Each flight is planned when the level starts: a count near the int limit asks for gigabytes.
    if (d.timesToFlyingObjectsAppearInLevel < 0 ||
        d.timesToFlyingObjectsAppearInLevel > kMaxTimesToAppear)
        level.Fail("timesToOvnisAppearInLevel", fmt::format("must be 0 to {}", kMaxTimesToAppear));
    return d;
}

// Appends problems instead of throwing, so every name in the list is checked. `key` is the list's
// name in the file and `where` the level's place, which together give paths such as
// easyBlockLevels[3].skyMaterials[0].
void CheckLooks(const std::vector<std::string>& names, LookKind kind, std::string_view key,
                bool required, const std::string& shownFile, const std::string& where,
                LevelContentProblems& problems) {
    if (required && names.empty())
        problems.push_back({shownFile, where,
                            fmt::format("{} is empty; a level needs at least one {} look", key,
                                        LookKindName(kind))});
    for (size_t i = 0; i < names.size(); ++i) {
        const LevelLook* look = FindLevelLook(names[i]);
        if (!look)
            problems.push_back({shownFile, fmt::format("{}.{}[{}]", where, key, i),
                                fmt::format("unknown look '{}'", engine::Excerpt(names[i]))});
        else if (look->kind != kind)
            problems.push_back(
                {shownFile, fmt::format("{}.{}[{}]", where, key, i),
                 fmt::format("'{}' is a {} look, not a {} look", engine::Excerpt(names[i]),
                             LookKindName(look->kind), LookKindName(kind))});
    }
}

// What every level must hold, wherever it is listed: known looks of the right kinds and a plan
// whose timed entries lie within a song of `seconds` (0 when unknown).
void CheckLevelPlan(const BlockLevelDescription& d, float seconds, const std::string& shownFile,
                    const std::string& where, LevelContentProblems& problems) {
    CheckLooks(d.waterMaterials, LookKind::Water, "waterMaterials", true, shownFile, where,
               problems);
    CheckLooks(d.slideMaterials, LookKind::Slide, "toboganMaterials", true, shownFile, where,
               problems);
    // A level may have no sky looks at all, but those it lists must still be known and of the sky
    // kind.
    CheckLooks(d.skyMaterials, LookKind::Sky, "skyMaterials", false, shownFile, where, problems);

    // One flag per block kind, indexed by the enum value and set by the kind's first random entry.
    // If entries 1 and 4 both draw the same kind at random, only entry 4 is reported.
    std::array<bool, kBlockTypeCount> randomKinds{};
    for (size_t i = 0; i < d.blockPartsDatas.size(); ++i) {
        const BlockPartData& e = d.blockPartsDatas[i];
        const std::string entryWhere = fmt::format("{}.blockPartsDatas[{}]", where, i);
        // A pool entry that is only random passes this test; just forcing or timing it is refused.
        if (e.blockType == BlockType::POOL && (e.forceToAppear || e.hasSpecificTime))
            problems.push_back(
                {shownFile, entryWhere, "the pool ends the run; it cannot be forced or timed"});
        if (e.hasRandomness) {
            bool& seen = randomKinds[static_cast<size_t>(e.blockType)];
            if (seen)
                problems.push_back(
                    {shownFile, entryWhere,
                     fmt::format("a second random entry for {}; a plan draws each kind with one "
                                 "weight",
                                 EnumName(e.blockType))});
            seen = true;
        }
        // A length of 0 means unknown and turns this check off. With a 90 s song, a time of 90
        // still passes and 90.5 is reported.
        if (e.hasSpecificTime && seconds > 0.f && e.specificTime > seconds)
            problems.push_back(
                {shownFile, entryWhere,
                 fmt::format("specificTime {} lies after the song's end ({} s in songs.json)",
                             engine::NumberText(e.specificTime), engine::NumberText(seconds))});
    }
}

// The list and the position in it say what the level must be: entry 4 of hardBlockLevels has to
// hold the song whose MusicID value is 4, at HARD. Both mismatches are only appended, so the plan
// is checked as well.
void CheckLevel(const BlockLevelDescription& d, BlockDifficulty list, size_t index,
                const std::array<float, kMusicIdCount>& songSeconds, const std::string& shownFile,
                LevelContentProblems& problems) {
    const std::string where = LevelWhere(list, index);
    if (static_cast<size_t>(d.song) != index)
        problems.push_back({shownFile, where,
                            fmt::format("plays {} but entry {} belongs to {}", SongName(d.song),
                                        index, EnumName(static_cast<MusicID>(index)))});
    if (d.blockDifficulty != list)
        problems.push_back({shownFile, where,
                            fmt::format("is {} but stands in {}", EnumName(d.blockDifficulty),
                                        BlockLevelsListName(list))});
    // Only a catalogue song may index the table; another song gets 0, which skips the check of
    // timed entries against the song's end.
    const float seconds = IsCatalogueSong(d.song) ? songSeconds[static_cast<size_t>(d.song)] : 0.f;
    CheckLevelPlan(d, seconds, shownFile, where, problems);
}

// Values are written only beside a flag that is set, which keeps entries short. A value whose flag
// is off is dropped and reads back as the default of ReadPlanEntry: timesToAppear 3 without
// forceToAppear returns as 1.
nlohmann::ordered_json PlanEntryJson(const BlockPartData& e) {
    nlohmann::ordered_json j;
    j["blockType"] = std::string(EnumName(e.blockType));
    if (e.hasRandomness) {
        j["hasRandomness"] = true;
        j["probability"] = e.probability;
    }
    if (e.forceToAppear) {
        j["forceToAppear"] = true;
        j["timesToAppear"] = e.timesToAppear;
    }
    // The rounding is done in double: 12.3f widens to about 12.3000002, becomes 12300 after
    // scaling and rounding, and is written as 12.3.
    if (e.hasSpecificTime) {
        j["hasSpecificTime"] = true;
        // Milliseconds are plenty; more digits would only be float noise in the file.
        j["specificTime"] = std::round(static_cast<double>(e.specificTime) * 1000.0) / 1000.0;
    }
    return j;
}

// ordered_json keeps keys in the order they are assigned, so the order of these lines is the order
// in the file. Every key is written, even for empty lists, because ReadLevel requires all of them
// but songName and timesToOvnisAppearInLevel.
nlohmann::ordered_json LevelJson(const BlockLevelDescription& level) {
    nlohmann::ordered_json j;
    j["song"] = SongName(level.song);
    j["songName"] = level.songName;
    j["blockDifficult"] = std::string(EnumName(level.blockDifficulty));
    j["waterMaterials"] = level.waterMaterials;
    j["toboganMaterials"] = level.slideMaterials;
    j["skyMaterials"] = level.skyMaterials;
    nlohmann::ordered_json fog = nlohmann::ordered_json::array();
    for (const engine::Color& c : level.fogColors) fog.push_back(FogColorText(c));
    j["fogColors"] = fog;
    nlohmann::ordered_json plan = nlohmann::ordered_json::array();
    for (const BlockPartData& e : level.blockPartsDatas) plan.push_back(PlanEntryJson(e));
    j["blockPartsDatas"] = plan;
    j["timesToOvnisAppearInLevel"] = level.timesToFlyingObjectsAppearInLevel;
    return j;
}

// Returns -1 for anything but a hex digit, which callers must test before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// These names are the keys the loader looks up and the writer emits, as well as the places shown
// in problem lines. The empty result is reached only by a value outside the three difficulties.
std::string_view BlockLevelsListName(BlockDifficulty difficult) {
    switch (difficult) {
        case BlockDifficulty::EASY:
            return "easyBlockLevels";
        case BlockDifficulty::MEDIUM:
            return "mediumBlockLevels";
        case BlockDifficulty::HARD:
            return "hardBlockLevels";
    }
    return "";
}

// `color` is written only on success; after false it still holds what the caller put there.
bool ParseFogColor(std::string_view text, engine::Color& color) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    // The text length sets the number of channels: with 7 characters the loop stops at c = 3,
    // since 3 * 2 + 1 is not below 7, and alpha keeps its default; with 9 it also reads the fourth
    // pair.
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int hi = HexDigit(text[1 + c * 2]);
        const int lo = HexDigit(text[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Writes all four channels, so "#FF8000" comes back as "#FF8000FF". Clamping keeps each channel to
// two digits, and rounding instead of truncating returns a parsed byte unchanged: 128 / 255 scales
// back to 128.
std::string FogColorText(const engine::Color& color) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b),
                       byte(color.a));
}

// Errors are caught at three depths, so each costs as little as possible: an unreadable file
// returns three empty lists, a missing list loses one difficulty, and an unreadable level loses
// only itself.
BlockLevelsDescription LoadBlockLevelsFile(const std::string& path, const std::string& shownFile,
                                           const std::array<float, kMusicIdCount>& songSeconds,
                                           LevelContentProblems& problems) {
    BlockLevelsDescription result;
    // Declared outside the try because the Fields objects below refer into it until the function
    // ends.
    nlohmann::json root;
    try {
        root = content::LoadJsonFile(path);
        if (!root.is_object()) content::Fields(root, shownFile).FailHere("expected an object");
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
        return result;
    }
    const content::Fields top(root, shownFile);
    for (int d = 0; d < kDifficultyCount; ++d) {
        const auto difficult = static_cast<BlockDifficulty>(d);
        const std::string_view listName = BlockLevelsListName(difficult);
        std::vector<BlockLevelDescription>& levels = result.levels[static_cast<size_t>(d)];
        try {
            const content::Fields list = top.Array(listName);
            // A wrong count is reported without stopping, so the levels that are present still get
            // read and checked.
            if (list.Size() != static_cast<size_t>(kMusicIdCount))
                problems.push_back({shownFile, std::string(listName),
                                    fmt::format("holds {} levels; it needs one per song ({})",
                                                list.Size(), kMusicIdCount)});
            for (size_t i = 0; i < list.Size(); ++i) {
                try {
                    levels.push_back(ReadLevel(list.At(i)));
                    // The file index is passed, not the place in `levels`: an unreadable level is
                    // never pushed, so after a failure at entry 2, entry 3 sits at levels[2] but
                    // must still be checked as entry 3.
                    CheckLevel(levels.back(), difficult, i, songSeconds, shownFile, problems);
                } catch (const content::ContentError& e) {
                    problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
                }
            }
        } catch (const content::ContentError& e) {
            problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
        }
    }
    return result;
}

// Does not set levelSongItemsConfig, as a description holds no grids; LoadLevelCatalogue fills it
// in afterwards.
BlockLevelPtr MakeBlockLevel(const BlockLevelDescription& d, const LevelLookLibrary& looks) {
    auto level = std::make_shared<BlockLevel>();
    level->songName = d.songName;
    level->blockDifficulty = d.blockDifficulty;
    level->song = d.song;
    auto resolve = [&](const std::vector<std::string>& names) {
        std::vector<engine::MaterialPtr> materials;
        // A name the library has no material for is left out instead of stored as null, so the
        // result can be shorter than the list of names.
        for (const std::string& name : names)
            if (auto material = looks.Find(name)) materials.push_back(std::move(material));
        return materials;
    };
    level->waterMaterials = resolve(d.waterMaterials);
    level->slideMaterials = resolve(d.slideMaterials);
    level->skyMaterials = resolve(d.skyMaterials);
    level->fogColors = d.fogColors;
    level->blockPartsDatas = d.blockPartsDatas;
    level->timesToFlyingObjectsAppearInLevel = d.timesToFlyingObjectsAppearInLevel;
    return level;
}

std::string BlockLevelsText(const BlockLevelsDescription& description) {
    nlohmann::ordered_json root;
    // A note for people who open the file; the loader does not look this key up.
    root["format"] =
        "One level per song in MusicID order for each difficulty; the level index runs over "
        "easyBlockLevels, then mediumBlockLevels, then hardBlockLevels. Look names come from the "
        "level look vocabulary (game/content/level_looks.cpp).";
    for (int d = 0; d < kDifficultyCount; ++d) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const BlockLevelDescription& level : description.levels[static_cast<size_t>(d)]) {
            nlohmann::ordered_json j = LevelJson(level);
            list.push_back(std::move(j));
        }
        root[std::string(BlockLevelsListName(static_cast<BlockDifficulty>(d)))] = std::move(list);
    }
    return root.dump(2) + "\n";
}

// A single try covers the whole file, unlike in LoadBlockLevelsFile. If levels[1] cannot be read,
// levels[0] stays filled while 1 and 2 keep the defaults of BlockLevelDescription, which look like
// real levels, so callers must consult `problems` before using the result.
std::array<BlockLevelDescription, kDifficultyCount> LoadSongLevelsFile(
    const std::string& path, const std::string& shownFile, MusicID song, float songSeconds,
    LevelContentProblems& problems) {
    std::array<BlockLevelDescription, kDifficultyCount> levels;
    try {
        const nlohmann::json root = content::LoadJsonFile(path);
        const content::Fields top(root, shownFile);
        const content::Fields list = top.Array("levels");
        // Any other count ends the load: a shorter list would leave the loop without an entry to
        // read, and the tail of a longer one would go unnoticed.
        if (list.Size() != static_cast<size_t>(kDifficultyCount))
            list.FailHere(fmt::format("holds {} levels; a song has one per difficulty ({})",
                                      list.Size(), kDifficultyCount));
        for (int d = 0; d < kDifficultyCount; ++d) {
            const auto difficulty = static_cast<BlockDifficulty>(d);
            const std::string where = fmt::format("levels[{}]", d);
            BlockLevelDescription& level = levels[static_cast<size_t>(d)];
            level = ReadLevel(list.At(static_cast<size_t>(d)));
            if (level.song != song)
                problems.push_back({shownFile, where,
                                    fmt::format("plays {} but the file belongs to {}",
                                                SongName(level.song), SongName(song))});
            if (level.blockDifficulty != difficulty)
                problems.push_back(
                    {shownFile, where,
                     fmt::format("is {} but stands for {}", EnumName(level.blockDifficulty),
                                 EnumName(difficulty))});
            // The length comes from the caller, not from the catalogue's table; 0 again skips the
            // check of timed entries.
            CheckLevelPlan(level, songSeconds, shownFile, where, problems);
        }
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(shownFile, path, e.what()));
    }
    return levels;
}

// Levels are written in array order and the loader takes position as difficulty, so the array must
// run easy, medium, hard.
std::string SongLevelsText(const std::array<BlockLevelDescription, kDifficultyCount>& levels) {
    nlohmann::ordered_json root;
    root["format"] =
        "One song's levels, easy, medium and hard, as in content/levels/block_levels.json.";
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BlockLevelDescription& level : levels) list.push_back(LevelJson(level));
    root["levels"] = std::move(list);
    return root.dump(2) + "\n";
}
