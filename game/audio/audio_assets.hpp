#pragma once
// The audio manager's authored assets: the sound list and the song list (one entry per level
// index). content/sounds.json and content/music.json are read into them (game/content).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "game/audio/sound_id.hpp"
#include "game/core/block_types.hpp"
#include "game/core/music_id.hpp"

struct SoundInfo {
    SoundID id = SoundID::UI_CLICK;
    engine::AudioClipPtr clip;
};

struct ScriptableSounds {
    // An entry the content could not describe stays in its place as nothing, so positions in the
    // list keep matching the file.
    std::optional<std::vector<std::optional<SoundInfo>>> sounds;
};

struct MusicInfo {
    MusicID id = MusicID::SUNNY_SPLASH;
    BlockDifficulty difficulty = BlockDifficulty::EASY;
    std::string songName;
    std::string fileName;  // under the resource folder "Audio/Songs"
    bool unlockedByVR = false;
    int32_t price = 0;
    // A player's own song: its music file in their data folder (fileName is then empty).
    std::string songFile;
};

struct ScriptableMusic {
    std::vector<MusicInfo> music;
};

// A named clip; kept for authored content that lists clips, the game itself does not use it.
struct AudioClipData {
    std::string name;
    bool isLevelSong = false;
    engine::AudioClipPtr audio;
};
