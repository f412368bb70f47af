#pragma once
// The game's states and the current one: the main menu, a run, a replay of the same run, the
// end of a run and an active power-up. Scene loads move it between them. Entering the menu, the
// game or a replay begins with the common reset of the run's counters, sounds and leftover
// blocks; the finish runs it only once the transition hides the run, and a power-up, which the
// run goes on through, not at all. The states reach the run's objects through the run's hooks.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/routine.hpp"
#include "game/core/initializable.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/scene_loading_config.hpp"

#define FLOATWELL_STATE_TYPES(X)                                                             \
    X(NONE, 0)       /* before the first state entry; no state reports it */                 \
    X(MENU, 1)       /* the main menu (and the song list) is showing */                      \
    X(GAME, 2)       /* a run is laid out or under way */                                    \
    X(PLAY_AGAIN, 3) /* the game scene is reloading for the same song, until it is loaded */ \
    X(DEAD, 4)       /* the run has ended (pool or obstacle); never becomes current */       \
    X(POWER_UP, 5)   /* a power-up is active in the run, until a second after it ends */

#define FLOATWELL_POWER_UP_TYPES(X) \
    X(NONE, 0)                      \
    X(DESTROY_OBJECTS, 1)

namespace Floatwell::Core {

FLOATWELL_ENUM(StateType, int, FLOATWELL_STATE_TYPES)
FLOATWELL_ENUM(PowerUpType, int, FLOATWELL_POWER_UP_TYPES)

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
    // What the replay's load does once it completes: re-parks the pooled units and sets the
    // song's pitch, the player's speed and (above easy) the game's time scale.
    static void AfterGameSceneLoaded();

    static constexpr float kReplayMovementSpeed = 230.f;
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
    using PowerUpType = Core::PowerUpType;

    struct PowerUpData {
        PowerUpType powerUpType = PowerUpType::DESTROY_OBJECTS;
        int timeToDisable = 10;     // seconds: the longest it lasts
        std::string powerUpSprite;  // the HUD's icon while it is active
        int initialAmount = 1;      // the stock given at boot when the stored stock is 0
        int buyPrice = 50;          // coins, in the HUD's buy button
    };

    StatePowerUp(StateManager& manager, const std::vector<PowerUpData>& powerUpsData);
    StateType GetStateType() const override { return StateType::POWER_UP; }
    void SetState() override;
    void DisableState() override;

    // (1 - p / L) x (L - 2) clamped to 0 .. timeToDisable, with p the seconds of the song
    // played and L its length: a power-up never outlasts the song.
    static float Duration(float timeToDisable, float songLength, float songPlayed);
    // The seconds at the song's end that no power-up reaches into.
    static constexpr float kSongTail = 2.f;

    std::map<PowerUpType, PowerUpData> powerUpsDataByType;
    PowerUpType currentPowerUpType = PowerUpType::NONE;
    float powerUpCountDown = 0;
};

class StateManager : public Utils::InitializableSingleton<StateManager> {
public:
    static constexpr std::string_view kTypeName = "Floatwell.Core.StateManager";
    // One stored stock and one "initial amount set" flag per kind.
    static constexpr size_t kMaxPowerUps = 4;

    void AfterManagersInit() override;
    void RaiseEvents() override;

    void OnSceneLoaded(const SceneLoadingConfig& sceneConfig);
    void ResetGameIndexes();
    // The reset every state entry begins with: the counters, the power-up's timer and its
    // return to the game state, the blocks.
    void CommonReset();
    void SetPowerUpsAmount();
    // Makes `state` current and tells the event log.
    void MakeCurrent(State* state);
    // Asks for `state` to be entered, or (`enter` false) only to become current again, as the
    // game state does a second after a power-up. The runtime makes the changes asked for in one
    // place of the frame, after the updates and routines and before the tweens and animators
    // step, in the order they were asked: whatever runs in a frame's updates and routines sees
    // the state the frame began with, no state is entered halfway through another object's
    // update, and what an entry starts (a transition) moves in the same frame. Asking again for
    // the change last asked for adds nothing.
    void Request(State& state, bool enter = true);
    // The changes asked for since the last call, made now.
    void ApplyRequests();
    bool HasRequests() const { return requestCount_ > 0; }
    // Waits `_delay` seconds of game time, then runs `_action` if given.
    engine::Routine DoActionAfterDelay(float _delay, std::function<void()> _action);

    State* CurrentState() const { return currentState; }

    State* currentState = nullptr;
    std::unique_ptr<StateMenu> stateMenu;
    std::unique_ptr<StateGame> stateGame;
    std::unique_ptr<StateFinish> stateFinish;
    std::unique_ptr<StatePlayAgain> statePlayAgain;
    std::unique_ptr<StatePowerUp> statePowerUp;
    std::vector<StatePowerUp::PowerUpData> powerUpsData;
    engine::RoutineHandle powerUpTimer;
    // The second after a power-up ends, before the game state is current again.
    engine::RoutineHandle returnToGame;

    // The run's objects, as the states reach them.
    RunHooks& Run() { return run_().Hooks(); }

    // More changes than a frame ever asks for.
    static constexpr size_t kMaxRequests = 4;

private:
    struct StateRequest {
        State* state = nullptr;
        bool enter = true;
    };

    RunLink run_;
    std::array<StateRequest, kMaxRequests> requests_{};
    size_t requestCount_ = 0;
};

}  // namespace Floatwell::Core
