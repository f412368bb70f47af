#pragma once
// The two questions spawning asks the state machine: is there a current state, and is it the
// power-up state.

#include "game/core/state_manager.hpp"

namespace spawning {

inline bool HasCurrentState() {
    auto* states = Floatwell::Core::StateManager::Instance();
    return states && states->CurrentState();
}

inline bool InPowerUpState() {
    return HasCurrentState() &&
           Floatwell::Core::StateManager::Instance()->CurrentState()->GetStateType() ==
               Floatwell::Core::StateType::POWER_UP;
}

}  // namespace spawning
