#pragma once
// The game scene's run, as the state machine and the score reach it: the run's registered
// player, world bender and HUD, and the spawner manager's spawner and pools. Each part that is
// missing (no player in the menu, no HUD in a test) is left out.

#include "game/core/run_context.hpp"

namespace engine {
class Runtime;
}  // namespace engine

namespace world {

class SceneRun final : public Floatwell::Core::RunHooks {
public:
    explicit SceneRun(Floatwell::Core::RunContext& run) : run_(run) {}

    void ResetPlayer() override;
    void ResetCurvedChanger() override;
    bool ReturnBlocksToPool() override;
    void FindRunObjects() override;
    void LayOutFirstBlocks() override;
    void DisableAllPooledUnits() override;
    void ApplyPowerUpEffect() override;
    void DisablePowerUpEffect() override;
    float PlayerTimeRunning() const override;
    void SetPlayerMovementSpeed(float value) override;
    void ShowPowerUpOnHud(bool shown, const std::string& sprite) override;
    void ClearPlayerHasUsedPowerUp() override;
    bool PlayerCanMove() const override;
    int PlayerComboNumber() const override;

private:
    PlayerController* Player() const { return run_.player.Get(); }

    Floatwell::Core::RunContext& run_;
};

// Gives the runtime's run the game scene's answers.
void UseSceneRun(engine::Runtime& runtime);

}  // namespace world
