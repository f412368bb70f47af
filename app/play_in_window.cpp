/*
 * Starts the game and opens its window side by side, and joins the two before the first frame.
 */
#include "app/play_in_window.hpp"

#include <optional>
#include <thread>

engine::ExitCode PlayInWindow(GameApp& app, const WindowOptions& window,
                              const std::function<bool(float dt)>& frame) {
    std::optional<engine::ExitCode> cannotStart;
    std::thread starting([&] { cannotStart = app.Start(); });
    const engine::ExitCode code = RunInWindow(window, [&]() -> WindowGame {
        // Must run at most once, as a second join would throw. cannotStart is read only after it.
        starting.join();
        if (cannotStart) return {};
        return {&app.runtime(), frame, app.HeavyEffects()};
    });
    // A window that never opened never asked for the game.
    if (starting.joinable()) starting.join();
    return cannotStart ? *cannotStart : code;
}
