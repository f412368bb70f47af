/*
 * Divides the music source's playback time by the song's length, giving 0 without a manager,
 * source or positive length.
 */
#include "game/player/run_progress.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_manager.hpp"

float RunProgress() {
    const AudioManager* audio = AudioManager::Instance();
    if (!audio || !audio->musicAudioSource || audio->CurrentSongLength <= 0) return 0.f;
    return std::clamp(audio->musicAudioSource->time() / audio->CurrentSongLength, 0.f, 1.f);
}
