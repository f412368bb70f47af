/*
 * Turns loaded songs into the level entries the game plays, one for each difficulty. A song is
 * taken whole or not at all: every block kind its levels can place must have a design among those
 * listed for that difficulty, or the song is left out with a line in `skipped`.
 */
#include "game/mysongs/my_songs_levels.hpp"

#include <set>

#include "game/core/song_identity.hpp"

namespace {

// The kinds a level's runs can place: its plan's, the straight blocks that fill the gaps and
// the pool that ends them.
std::set<BlockType> KindsOf(const BlockLevelDescription& level) {
    std::set<BlockType> kinds{BlockType::NORMAL, BlockType::POOL};
    for (const BlockPartData& entry : level.blockPartsDatas) kinds.insert(entry.blockType);
    return kinds;
}

}  // namespace

MySongsLevels LevelsOfMySongs(const std::vector<MySong>& songs, const SpawnerContent& spawning,
                              const LevelLookLibrary& looks, std::vector<std::string>& skipped) {
    MySongsLevels out;
    for (const MySong& song : songs) {
        std::string missing;
        // Stops at the first difficulty that lacks a kind; if it lacks several, the one with the
        // highest enum value is named.
        for (int d = 0; d < kDifficultyCount && missing.empty(); ++d) {
            std::set<BlockType> designed;
            for (BlockName name : song.info.designs[static_cast<size_t>(d)])
                designed.insert(spawning.designs[static_cast<size_t>(name)].blockType);
            for (BlockType kind : KindsOf(song.levels[static_cast<size_t>(d)]))
                if (!designed.contains(kind)) missing = std::string(EnumName(kind));
        }
        if (!missing.empty()) {
            skipped.push_back(SongName(song.info.id) + ": its levels place " + missing +
                              " blocks, and its designs have none");
            continue;
        }
        // music, blockLevels and designs grow in step, so one index means the same level in all
        // three. The difficulties of a song share a single grids object.
        for (int d = 0; d < kDifficultyCount; ++d) {
            MusicInfo info;
            info.id = song.info.id;
            info.difficulty = static_cast<BlockDifficulty>(d);
            info.songName = song.info.title;
            info.songFile = song.ClipFile();
            out.music.push_back(std::move(info));
            BlockLevelPtr level = MakeBlockLevel(song.levels[static_cast<size_t>(d)], looks);
            level->levelSongItemsConfig = song.grids;
            out.blockLevels.push_back(std::move(level));
            out.designs.push_back(song.info.designs[static_cast<size_t>(d)]);
        }
        out.seconds[song.info.id] = song.info.seconds;
    }
    return out;
}
