/*
 * Looks up a level's song clip and returns its length in seconds, else the fallback's, else 0.
 */
#include "game/level/audio_song_lengths.hpp"

#include "game/audio/audio_manager.hpp"

float AudioClipSongLengths::SongLengthSeconds(int levelIndex) const {
    const AudioManager* audio = AudioManager::Instance();
    if (audio && audio->musicAsset && levelIndex >= 0 &&
        levelIndex < static_cast<int>(audio->musicAsset->music.size())) {
        const MusicID song = audio->musicAsset->music[static_cast<size_t>(levelIndex)].id;
        // A clip reporting zero length counts as not loaded, so the fallback answers.
        if (const engine::AudioClipPtr clip = audio->GetAudioByMusicId(song))
            if (clip->length() > 0.f) return clip->length();
    }
    return fallback_ ? fallback_->SongLengthSeconds(levelIndex) : 0.f;
}
