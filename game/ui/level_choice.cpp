#include "game/ui/level_choice.hpp"

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"

namespace Floatwell::Menus {

namespace {

// The 0.3 s wait before the load of the level chosen last; held weakly, so it ends with its app.
engine::RoutineHandle g_choice;

// The running game's list once the audio manager has it, else the loaded content's.
const ScriptableMusic* SongList() {
    if (auto* audio = AudioManager::Instance(); audio && audio->musicAsset)
        return audio->musicAsset.get();
    return content::CurrentAudioContent().music.get();
}

}  // namespace

int LevelCount() {
    const ScriptableMusic* list = SongList();
    return list ? static_cast<int>(list->music.size()) : 0;
}

std::optional<std::string> LevelIndexProblem(int index) {
    const int count = LevelCount();
    if (count == 0) return std::string("the song list is empty");
    if (index >= 0 && index < count) return std::nullopt;
    return "the song list has " + std::to_string(count) + " levels (0 to " +
           std::to_string(count - 1) + ")";
}

bool ChooseLevel(int index) {
    if (auto problem = LevelIndexProblem(index)) {
        engine::Log::Error("Error: level " + std::to_string(index) +
                           " cannot be played: " + *problem);
        return false;
    }
    auto* scenes = Core::ScenesTransitionsManager::Instance();
    if (!scenes) {
        engine::Log::Error("Error: ScenesTransitionsManager is null; level " +
                           std::to_string(index) + " cannot start");
        return false;
    }
    // One start at a time: a second tap while the first is under way changes nothing.
    if (g_choice.IsRunning() || scenes->IsBusy()) {
        engine::Log::Warning("Warning: a level or a scene is already loading; level " +
                             std::to_string(index) + " is not started");
        return false;
    }
    const MusicInfo& song = SongList()->music[static_cast<size_t>(index)];
    // The row shows, and the save keys use, the block level's difficulty where there is one.
    BlockDifficulty difficulty = song.difficulty;
    if (auto* levels = BlockLevelsManager::Instance();
        levels && index < static_cast<int>(levels->blockLevels.size()) &&
        levels->blockLevels[static_cast<size_t>(index)]) {
        difficulty = levels->blockLevels[static_cast<size_t>(index)]->blockDifficulty;
    }
    Core::RunOwner::Current().Begin({index, song.id, difficulty});

    // The wait lets the click be heard; meanwhile no other load may start (a tap on the room's
    // button, say), so the run is what follows.
    engine::Ref<Core::ScenesTransitionsManager> manager = scenes;
    auto reservation = scenes->ReserveLoad();
    g_choice = scenes->StartRoutine(
        Utils::ShortTween::Play(0.3f, [manager, reservation, index](float t) mutable {
            if (t < 1.f || !manager) return;
            reservation.reset();
            // Whatever got under way all the same goes on alone.
            if (manager->IsBusy()) {
                engine::Log::Warning("Warning: a scene is already loading; level " +
                                     std::to_string(index) + " is not started");
                return;
            }
            // Its own load mode, behind the loading screen, cleared and with the transition.
            manager->StartRoutine(manager->LoadScene(
                manager->Config(Core::SceneNames::GamePruebaLoop), Core::SceneLoadOptions{}));
        }));
    return true;
}

}  // namespace Floatwell::Menus
