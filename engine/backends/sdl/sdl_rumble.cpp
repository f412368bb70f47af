#include "engine/backends/sdl/sdl_rumble.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::sdl {

struct ControllerRumble::State {
    bool subsystem = false;
    SDL_GameController* controller = nullptr;

    // The controller to rumble: the one open while it stays plugged in, else the first game
    // controller there is now.
    SDL_GameController* Find() {
        if (controller && SDL_GameControllerGetAttached(controller)) return controller;
        if (controller) SDL_GameControllerClose(controller);
        controller = nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        return controller;
    }
};

ControllerRumble::ControllerRumble() : s_(std::make_unique<State>()) {
    s_->subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!s_->subsystem) Log::Warning(std::string("No game controller rumble: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
    if (s_->controller) SDL_GameControllerClose(s_->controller);
    if (s_->subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::Rumble(float strength, float seconds) {
    LogRumble(strength, seconds);
    if (!s_->subsystem) return;
    SDL_GameController* controller = s_->Find();
    if (!controller) return;
    // The heavy motor carries the hit; the light one, a little weaker, its rattle.
    const auto motor = [](float share) {
        return static_cast<Uint16>(std::lround(std::clamp(share, 0.f, 1.f) * 0xFFFF));
    };
    const auto ms = static_cast<Uint32>(std::lround(std::max(seconds, 0.f) * 1000.f));
    SDL_GameControllerRumble(controller, motor(strength), motor(0.7f * strength), ms);
}

}  // namespace engine::sdl
