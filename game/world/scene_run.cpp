/*
 * Answers the run's hooks by passing each call to the scene object that can carry it out: the
 * player, curved changer and HUD held by the run context, or the spawner and pools reached through
 * the spawner manager. UseSceneRun installs the object, and FindRunObjects refreshes the player
 * and curved changer the other calls rely on. Queries give 0 or false when there is no player.
 */
#include "game/world/scene_run.hpp"

#include <memory>

#include "engine/core/find.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/curved_changer.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/ui/game_ui.hpp"

namespace world {

void SceneRun::ResetPlayer() {
    if (PlayerController* p = Player()) p->ResetForRun();
}

void SceneRun::ResetCurvedChanger() {
    if (CurvedChanger* c = run_.curvedChanger.Get()) c->stopCurving = false;
}

// False means there was no spawner to hand the blocks to. True says only that the spawner was
// asked, even if no blocks were left to move.
bool SceneRun::ReturnBlocksToPool() {
    SpawnerManager* manager = SpawnerManager::Instance();
    if (!manager || !manager->spawner) return false;
    manager->spawner->MoveRemainingBlocksToPool();
    return true;
}

void SceneRun::FindRunObjects() {
    // The player is looked up anew on each call and becomes null if none is found, while a curved
    // changer that is still alive is kept.
    run_.player = engine::FindObjectOfType<PlayerController>();
    if (!run_.curvedChanger) run_.curvedChanger = engine::FindObjectOfType<CurvedChanger>();
}

void SceneRun::LayOutFirstBlocks() {
    SpawnerManager* manager = SpawnerManager::Instance();
    if (!manager) return;
    // The spawner found is stored on the manager, because ReturnBlocksToPool does not search for
    // one itself.
    if (!manager->spawner) manager->spawner = engine::FindObjectOfType<Spawner>();
    if (manager->spawner) manager->spawner->InitBlocks();
}

void SceneRun::DisableAllPooledUnits() {
    // The pools are the spawner manager's: without one there is nothing pooled to park.
    if (SpawnerManager::Instance()) SpawnPoolManager::Instance().DisableAllUnits();
}

void SceneRun::ApplyPowerUpEffect() {
    if (PlayerController* p = Player()) p->ApplyPowerUpEffect();
}

void SceneRun::DisablePowerUpEffect() {
    if (PlayerController* p = Player()) p->DisablePowerUpEffect();
}

float SceneRun::PlayerTimeRunning() const {
    const PlayerController* p = Player();
    return p ? p->TimeRunning() : 0.f;
}

void SceneRun::SetPlayerMovementSpeed(float value) {
    if (PlayerController* p = Player()) p->SetMovementSpeed(value);
}

void SceneRun::ShowPowerUpOnHud(bool shown, const std::string& sprite) {
    if (GameUI* hud = run_.hud.Get()) hud->ShowPowerUp(shown, sprite);
}

void SceneRun::ClearPlayerHasUsedPowerUp() {
    if (GameUI* hud = run_.hud.Get()) hud->playerHasUsedPowerUp = false;
}

bool SceneRun::PlayerCanMove() const {
    const PlayerController* p = Player();
    return p && p->CanMove();
}

int SceneRun::PlayerComboNumber() const {
    const PlayerController* p = Player();
    return p ? p->ComboNumber() : 0;
}

void UseSceneRun(engine::Runtime& runtime) {
    Floatwell::Core::RunContext& run = Floatwell::Core::RunOwner::Of(runtime).Run();
    // The run owns its hooks and the hooks refer back to that same run, so a SceneRun must not be
    // handed to another run.
    run.SetHooks(std::make_unique<SceneRun>(run));
}

}  // namespace world
