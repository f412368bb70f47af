#pragma once
// What the state machine and the score ask of the run's own objects: the player, the world
// bender, the spawner and its pools, and the HUD. The game scene's run answers with the live
// objects; until it is given one, the run has no objects, and each call does nothing (a reset
// then finds no blocks to return).

#include <string>

namespace Floatwell::Core {

class RunHooks {
public:
    virtual ~RunHooks() = default;

    // The state entries' common reset.
    virtual void ResetPlayer() {}
    virtual void ResetCurvedChanger() {}
    // False when there is no spawner to return them.
    virtual bool ReturnBlocksToPool() { return false; }

    // The game scene has loaded: its player and world bender join the run, and after the game
    // state is entered the spawner lays out the first blocks.
    virtual void FindRunObjects() {}
    virtual void LayOutFirstBlocks() {}
    // After a replay's load, every unit already pooled is parked again.
    virtual void DisableAllPooledUnits() {}

    // The player's side of a power-up, its clock since the run started and its forward speed.
    virtual void ApplyPowerUpEffect() {}
    virtual void DisablePowerUpEffect() {}
    virtual float PlayerTimeRunning() const { return 0.f; }
    virtual void SetPlayerMovementSpeed(float) {}
    // The HUD's side of a power-up: its icon and countdown, and its "has used" flag.
    virtual void ShowPowerUpOnHud(bool /*shown*/, const std::string& /*sprite*/) {}
    virtual void ClearPlayerHasUsedPowerUp() {}

    // Whether the score grows this frame, and by which combo.
    virtual bool PlayerCanMove() const { return false; }
    virtual int PlayerComboNumber() const { return 0; }
};

}  // namespace Floatwell::Core
