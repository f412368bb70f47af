/*
 * Finds a level's song and answers its length, or 0 for a bad index, a null level or an unlisted
 * song.
 */
#include "game/level/song_length_source.hpp"

float SongCatalogueLengths::SongLengthSeconds(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels_.size())) return 0.f;
    const BlockLevelPtr& level = levels_[static_cast<size_t>(levelIndex)];
    if (!level) return 0.f;
    const int song = static_cast<int>(level->song);
    // Other ids would index outside the array, so they go to the map.
    if (song >= 0 && song < kMusicIdCount) return secondsBySong_[static_cast<size_t>(song)];
    const auto other = otherSeconds_.find(level->song);
    return other == otherSeconds_.end() ? 0.f : other->second;
}
