/*
 * Renders one level's song to a WAV file by running the game's audio manager on a runtime of its
 * own. The content is loaded and the level checked first; then the song is loaded, its pitch set
 * and playback started, and frames are stepped until the source stops or the time limit is
 * reached. The closing line reports how much was rendered.
 */
#include <fmt/format.h>

#include <iostream>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/resources.hpp"
#include "engine/core/number_text.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/exit_code.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/song_identity.hpp"
#include "game/level/difficulty_speed.hpp"
#include "song_tool.hpp"

namespace {
constexpr float kFrameSeconds = 1 / 60.f;
// Past the song's own length a render stops anyway, so a source that never ends cannot hang it.
constexpr double kSpareSeconds = 5;
}  // namespace

int RenderSong(const SongToolPaths& paths, const RenderRequest& request) {
    if (!LoadSongContent(paths)) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
    const auto& list = content::CurrentAudioContent().music;
    // The sign is tested first because the index is cast to size_t below.
    if (request.level < 0 || request.level >= static_cast<int>(list->music.size())) {
        std::cerr << fmt::format("--level {} is not a level; the song list has levels 0 to {}\n",
                                 request.level, list->music.size() - 1);
        return engine::ToInt(engine::ExitCode::BAD_ARGUMENTS);
    }

    const MusicInfo& info = list->music[static_cast<size_t>(request.level)];
    // A pitch of 0 means none was asked for, so the difficulty's own is used.
    const float pitch = request.pitch > 0 ? request.pitch : SpeedOf(info.difficulty).musicPitch;
    double rendered = 0;
    double songLength = 0;
    {
        // The runtime lives only in this block. `rendered` and `songLength` are declared outside
        // it because the closing message needs them after it is gone.
        engine::Runtime runtime;
        engine::AudioSystem& audio =
            engine::InstallAudio(runtime, engine::AudioOutputKind::Wave, request.out);
        // InstallAudio may end up with another kind of output than the one asked for; going on
        // would then play the song without writing the file.
        if (audio.kind() != engine::AudioOutputKind::Wave)
            return engine::ToInt(engine::ExitCode::OUTPUT_FAILED);

        auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        manager->musicAsset = list;
        manager->soundsAsset = content::CurrentAudioContent().sounds;
        manager->Init();
        manager->LoadSong(request.level);
        engine::AudioClipPtr clip = manager->GetAudioByMusicId(info.id);
        // The level names a clip the resources folder does not hold.
        if (!clip) return engine::ToInt(engine::ExitCode::BROKEN_CONTENT);
        // Pitch changes speed as well: a 180 s clip at pitch 1.25 lasts 144 s.
        songLength = clip->length() / pitch;
        manager->musicAudioSource->pitch = pitch;
        AudioManager::PlayMusic(info.id, true);

        const double limit = request.seconds > 0 ? request.seconds : songLength + kSpareSeconds;
        while (manager->musicAudioSource->isPlaying() && rendered < limit) {
            const double left = limit - rendered;
            // The last frame is shortened to end on the limit: 0.04 s is two full frames and one
            // of about 0.0067 s.
            const float dt = left < kFrameSeconds ? static_cast<float>(left) : kFrameSeconds;
            runtime.Frame(dt);
            rendered += dt;
        }
        manager->Clear();
    }
    std::cout << fmt::format(
        "level {} ({} at {}, \"{}\") at pitch {}: {} s written to {} (the song lasts {} s at "
        "this pitch)\n",
        request.level, SongName(info.id), EnumName(info.difficulty), info.songName,
        engine::NumberText(pitch), engine::NumberText(rendered, 3), request.out,
        engine::NumberText(songLength, 3));
    return 0;
}
