/*
 * Holds the sound and song lists in one file-wide object, which CurrentAudioContent hands out by
 * reference. Loading takes the songs first, then the sounds, and stores both only when both pass,
 * so a failure leaves the earlier content in place.
 */
#include "game/content/audio_content.hpp"

#include "engine/core/log.hpp"
#include "game/content/music_list_file.hpp"
#include "game/content/sounds_file.hpp"

namespace content {

namespace {
AudioContent g_audio;
}

bool LoadAudioContentForGame(const std::string& contentDir) {
    LevelContentProblems musicProblems;
    auto music = LoadMusicList(contentDir, musicProblems);
    for (const std::string& line : ProblemLines(musicProblems))
        engine::Log::Error("Error: " + line);
    if (!music) {
        engine::Log::Error("Error: the song list has " + std::to_string(musicProblems.size()) +
                           " problem(s); the game cannot start");
        return false;
    }
    LevelContentProblems soundProblems;
    auto sounds = LoadSoundList(contentDir, soundProblems);
    // A broken sound list stops the game like every other content file: half the sounds
    // missing is not a game to ship.
    for (const std::string& line : ProblemLines(soundProblems))
        engine::Log::Error("Error: " + line);
    // Stricter than the song list, which is refused only when no list came back: a single sound
    // problem is enough to return false here.
    if (!soundProblems.empty()) {
        engine::Log::Error("Error: the sound list has " + std::to_string(soundProblems.size()) +
                           " problem(s); the game cannot start");
        return false;
    }
    SetCurrentAudioContent({std::move(sounds), std::move(music)});
    return true;
}

const AudioContent& CurrentAudioContent() {
    return g_audio;
}
void SetCurrentAudioContent(AudioContent content) {
    g_audio = std::move(content);
}

}  // namespace content
