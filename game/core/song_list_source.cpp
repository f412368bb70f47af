/*
 * Supplies song lists as copies, one read afresh from the audio manager on each call, the other
 * stored here and empty until set.
 */
#include "game/core/song_list_source.hpp"

#include "game/audio/audio_manager.hpp"

namespace {
// A local static is built on first use, whatever the start-up order of other files.
std::vector<SaveDataManager::SongKey>& Legacy() {
    static std::vector<SaveDataManager::SongKey> list;
    return list;
}
}  // namespace

std::vector<SaveDataManager::SongKey> SongListFromAudioManager() {
    std::vector<SaveDataManager::SongKey> out;
    AudioManager* audio = AudioManager::Instance();
    if (!audio || !audio->musicAsset) return out;
    out.reserve(audio->musicAsset->music.size());
    for (const MusicInfo& m : audio->musicAsset->music) out.push_back({m.id, m.difficulty});
    return out;
}

std::vector<SaveDataManager::SongKey> LegacySongList() { return Legacy(); }
void SetLegacySongList(std::vector<SaveDataManager::SongKey> list) { Legacy() = std::move(list); }
