#pragma once
// The audio manager's content as the running game holds it: the sound list and the song list,
// read once at start-up.

#include <memory>
#include <string>

#include "game/audio/audio_assets.hpp"

namespace content {

struct AudioContent {
    std::shared_ptr<const ScriptableSounds> sounds;
    std::shared_ptr<const ScriptableMusic> music;
};

// Reads content/music.json and content/sounds.json (with the sound clips from the resources
// folder). A song-list problem is an error line and false: the game must not start. A sound-list
// problem is a warning line; the game starts with what could be used.
bool LoadAudioContentForGame(const std::string& contentDir);

const AudioContent& CurrentAudioContent();
void SetCurrentAudioContent(AudioContent content);

}  // namespace content
