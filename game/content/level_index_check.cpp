/*
 * Compares the song list with the block levels by walking the difficulties in order and numbering
 * their levels straight through. It only appends problems and changes neither input, so both must
 * have been loaded beforehand.
 */
#include "game/content/level_index_check.hpp"

#include <fmt/format.h>

#include "engine/core/enum_names.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/content/music_list_file.hpp"

void CheckLevelIndexes(const ScriptableMusic& music, const BlockLevelsDescription& blocks,
                       LevelContentProblems& problems) {
    const std::string musicFile(kMusicListFileName);
    const std::string blocksFile = fmt::format("{}/{}", kLevelsFolder, kBlockLevelsFileName);
    // Runs on across the difficulties while k restarts: if the first list holds 10 levels, the
    // second list's level 0 has index 10.
    size_t index = 0;
    for (int d = 0; d < kDifficultyCount; ++d) {
        const auto& levels = blocks.levels[static_cast<size_t>(d)];
        for (size_t k = 0; k < levels.size(); ++k, ++index) {
            // Skips the comparison but keeps counting, so that index ends as the total number of
            // block levels for the length check below.
            if (index >= music.music.size()) continue;
            const MusicInfo& entry = music.music[index];
            const BlockLevelDescription& level = levels[k];
            if (entry.id == level.song && entry.difficulty == level.blockDifficulty) continue;
            problems.push_back(
                {musicFile, fmt::format("field music[{}]", index),
                 fmt::format("is {} at {}, but level {} of {} ({}[{}]) plays {} at {}",
                             EnumName(entry.id), EnumName(entry.difficulty), index, blocksFile,
                             BlockLevelsListName(level.blockDifficulty), k, EnumName(level.song),
                             EnumName(level.blockDifficulty))});
        }
    }
    // A difference in length is reported once here, whichever side is longer, instead of once for
    // each unmatched level.
    if (index != music.music.size())
        problems.push_back({musicFile, "field music",
                            fmt::format("lists {} levels, but {} holds {}", music.music.size(),
                                        blocksFile, index)});
}
