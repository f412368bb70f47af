#include "game/spawning/scene_run_environment.hpp"

#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/spawner_manager.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/player_controller.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/spawner.hpp"

float SceneRunEnvironment::SpawnerOffSet() const {
    const Spawner* spawner = Spawner::instance.Get();
    return spawner ? spawner->offSet : LevelRunEnvironment::SpawnerOffSet();
}

float SceneRunEnvironment::PlayerMovementSpeed() const {
    const PlayerController* player = PlayerController::instance;
    return player ? player->movementSpeed : LevelRunEnvironment::PlayerMovementSpeed();
}

namespace {

// The rider of the first template of `kind` in the spawner manager's first level data; null when
// there is no such template or it has no rider.
template <class Rider>
const Rider* FirstRider(BlockType kind) {
    const SpawnerManager* manager = SpawnerManager::Instance();
    if (!manager || manager->levelDatas.empty()) return nullptr;
    const auto& byType = manager->levelDatas.front().levelBlocksByType;
    auto it = byType.find(kind);
    if (it == byType.end() || it->second.empty() || !it->second.front()) return nullptr;
    return it->second.front()->GetComponent<Rider>();
}

}  // namespace

float SceneRunEnvironment::LoopRiderSpeed() const {
    const LoopSkywalker* rider = FirstRider<LoopSkywalker>(BlockType::LOOP_SINGLE);
    return rider ? rider->speed : LevelRunEnvironment::LoopRiderSpeed();
}

float SceneRunEnvironment::VerticalLoopRiderSpeed() const {
    const VerticalLoopSkywalker* rider =
        FirstRider<VerticalLoopSkywalker>(BlockType::LOOP_VERTICAL);
    return rider ? rider->speed : LevelRunEnvironment::VerticalLoopRiderSpeed();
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
