#include "game/spawning/scene_run_environment.hpp"

#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawner.hpp"

float SceneRunEnvironment::SpawnerOffSet() const {
    const Spawner* spawner = Spawner::instance.Get();
    return spawner ? spawner->offSet : LevelRunEnvironment::SpawnerOffSet();
}

float SceneRunEnvironment::PlayerMovementSpeed() const {
    const PlayerController* player = PlayerController::instance;
    return player ? player->movementSpeed : LevelRunEnvironment::PlayerMovementSpeed();
}

bool SceneRunEnvironment::MusicHasClip() const {
    const AudioManager* audio = AudioManager::Instance();
    return audio && audio->musicAudioSource && audio->musicAudioSource->clip != nullptr;
}

bool SceneRunEnvironment::HasPlayer() const {
    return PlayerController::instance != nullptr;
}

glm::vec3 SceneRunEnvironment::PlayerPosition() const {
    const PlayerController* player = PlayerController::instance;
    return player ? player->transform().position() : glm::vec3(0.f);
}
