#pragma once
// The game's states and the current one: the main menu, a run, a replay of the same run, the
// end of a run and an active power-up. Scene loads move it between them, and every entry begins
// with the same reset of the run's counters, sounds and leftover blocks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/enum_names.hpp"
#include "engine/core/routine.hpp"
#include "game/core/initializable.hpp"
#include "game/scenes/scene_loading_config.hpp"

#define FLOATWELL_STATE_TYPES(X) \
    X(NONE, 0)                   \
    X(MENU, 1)                   \
    X(GAME, 2)                   \
    X(PLAY_AGAIN, 3)             \
    X(DEAD, 4)                   \
    X(POWER_UP, 5)

namespace Floatwell::Core {

FLOATWELL_ENUM(StateType, int, FLOATWELL_STATE_TYPES)

class StateManager;

class State {
public:
    explicit State(StateManager& manager) : manager_(manager) {}
    virtual ~State() = default;
    virtual StateType GetStateType() const = 0;
    // Entering; the base runs the common reset.
    virtual void SetState();
    virtual void DisableState() {}

protected:
    StateManager& manager_;
};

class StateMenu : public State {
public:
    using State::State;
    StateType GetStateType() const override { return StateType::MENU; }
    void SetState() override;
};

class StateGame : public State {
public:
    using State::State;
    StateType GetStateType() const override { return StateType::GAME; }
    void SetState() override;
};

class StatePlayAgain : public State {
public:
    using State::State;
    StateType GetStateType() const override { return StateType::PLAY_AGAIN; }
    void SetState() override;
};

class StateFinish : public State {
public:
    using State::State;
    StateType GetStateType() const override { return StateType::DEAD; }
    void SetState() override;
    void UpdateScore();
    void UpdateCoins();
};

class StatePowerUp : public State {
public:
    enum class PowerUpType { NONE = 0, DESTROY_OBJECTS = 1 };
    using State::State;
    StateType GetStateType() const override { return StateType::POWER_UP; }
    void SetState() override;
    PowerUpType currentPowerUpType = PowerUpType::NONE;
};

class StateManager : public Utils::InitializableSingleton<StateManager> {
public:
    static constexpr std::string_view kTypeName = "Floatwell.Core.StateManager";

    struct PowerUpData {
        StatePowerUp::PowerUpType powerUpType = StatePowerUp::PowerUpType::DESTROY_OBJECTS;
        int timeToDisable = 10;
        std::string powerUpSprite;
        int initialAmount = 1;
        int buyPrice = 50;
    };

    void AfterManagersInit() override;
    void RiseEvents() override;

    void OnSceneLoaded(const SceneLoadingConfig& sceneConfig);
    void ResetGameIndexes();
    void SetPowerUpsAmount();
    // Makes `state` current and tells the event log.
    void MakeCurrent(State* state);

    State* CurrentState() const { return currentState; }

    State* currentState = nullptr;
    std::unique_ptr<StateMenu> stateMenu;
    std::unique_ptr<StateGame> stateGame;
    std::unique_ptr<StateFinish> stateFinish;
    std::unique_ptr<StatePlayAgain> statePlayAgain;
    std::unique_ptr<StatePowerUp> statePowerUp;
    std::vector<PowerUpData> powerUpsData;
    engine::RoutineHandle powerUpTimer;

    // The run's parts that join with the player and spawning code: each reset step and the first
    // layout of a run call through these when they are set.
    static inline std::function<void()> resetPlayer;
    static inline std::function<void()> resetCurvedChanger;
    static inline std::function<bool()> returnBlocksToPool;  // false: no spawner
    static inline std::function<void()> findRunObjects;
    static inline std::function<void()> layOutFirstBlocks;
    // The spawn pools re-park every unit already pooled (after a replay's load).
    static inline std::function<void()> disableAllPooledUnits;
    // The player's side of a power-up, its clock since the run started and its forward speed.
    static inline std::function<void()> applyPowerUpEffect, disablePowerUpEffect;
    static inline std::function<float()> playerTimeRunning;
    static inline std::function<void(float)> setPlayerMovementSpeed;
    // The HUD's side of a power-up: its icon and countdown, and its "has used" flag.
    static inline std::function<void(bool shown, const std::string& sprite)> showPowerUpOnHud;
    static inline std::function<void()> clearPlayerHasUsedPowerUp;
};

}  // namespace Floatwell::Core
