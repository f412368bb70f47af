#pragma once
// Rumble through SDL's game-controller interface: the first game controller plugged in shakes
// in the player's hands. Without one, or with one that has no motors, nothing moves; every
// rumble is still written as the "rumble" event.
//
// Implements: rumble of the first game controller, found again when one is plugged in later.
// Does not implement: several controllers, trigger motors, haptic devices that are not game
// controllers.

#include <memory>

#include "engine/platform/haptics.hpp"

namespace engine::sdl {

class ControllerRumble : public Haptics {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Rumble(float strength, float seconds) override;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::sdl
