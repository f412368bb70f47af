#include "game/spawning/scene_run_environment.hpp"

#include "engine/audio/audio_source.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/spawner.hpp"

namespace {

// Asked while a run is planned or a flying object comes by, never each frame: the run is looked
// up then, and outside any runtime there is none.
const Floatwell::Core::RunContext* Run() {
    return engine::Runtime::HasCurrent() ? &Floatwell::Core::CurrentRun() : nullptr;
}
const Spawner* RunSpawner() {
    const Floatwell::Core::RunContext* run = Run();
    return run ? run->spawner.Get() : nullptr;
}
const PlayerController* RunPlayer() {
    const Floatwell::Core::RunContext* run = Run();
    return run ? run->player.Get() : nullptr;
}

}  // namespace

BlockRide SceneRunEnvironment::RideOf(int levelIndex, BlockType kind) const {
    // The level's first design of the kind: its designs of one kind ride alike (the content
    // checks see to it).
    const SpawnerManager* manager = SpawnerManager::Instance();
    const std::vector<Block*>* designs =
        manager ? manager->LevelBlocksOfType(levelIndex, kind) : nullptr;
    if (designs && !designs->empty() && designs->front()) return designs->front()->ride;
    return LevelRunEnvironment::RideOf(levelIndex, kind);
}

float SceneRunEnvironment::FirstBlockZ() const {
    const Spawner* spawner = RunSpawner();
    return spawner ? spawner->initialZpos : LevelRunEnvironment::FirstBlockZ();
}

int SceneRunEnvironment::InitialBlocks() const {
    const Spawner* spawner = RunSpawner();
    return spawner ? spawner->initialNumberOfBlocks : LevelRunEnvironment::InitialBlocks();
}

float SceneRunEnvironment::PlayerStartZ() const {
    // The run is planned before the player sets off, where it stands then.
    const PlayerController* player = RunPlayer();
    if (!player) return LevelRunEnvironment::PlayerStartZ();
    const bool setOff = player->CanMove() || player->TimeRunning() > 0.f;
    return setOff ? player->OriginalPosition().z : player->transform().position().z;
}

bool SceneRunEnvironment::MusicHasClip() const {
    const AudioManager* audio = AudioManager::Instance();
    return audio && audio->musicAudioSource && audio->musicAudioSource->clip != nullptr;
}

bool SceneRunEnvironment::HasPlayer() const {
    return RunPlayer() != nullptr;
}

glm::vec3 SceneRunEnvironment::PlayerPosition() const {
    const PlayerController* player = RunPlayer();
    return player ? player->transform().position() : glm::vec3(0.f);
}
