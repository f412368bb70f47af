#pragma once
// Plays the game in a desktop window: opens it, puts the GL renderer into the game's runtime, and
// calls the game's `frame(dt)` once per displayed frame until it returns false or the window
// closes. With a
// screenshot asked for, the clock is fixed (1/fps per frame) so frame N always shows the same
// moment; frame N is written as a PNG and the run ends with 0.
//
// Exit codes: DONE; SCREENSHOT_FAILED when the screenshot could not be taken or written (or the
// game ended first); NO_DISPLAY when no window opens (one line on stderr says so) or its OpenGL
// is not usable.

#include <functional>
#include <string>

#include "engine/platform/exit_code.hpp"
#include "game/content/settings.hpp"

namespace engine {
class Runtime;
}

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Floatwell";
    std::string screenshotPath;
    int screenshotFrame = -1;  // -1: none; else the 1-based frame to capture
    int fps = 60;              // the fixed clock's rate while screenshotting
};

// What the window plays, handed over once the window is open.
struct WindowGame {
    engine::Runtime* runtime = nullptr;  // null: the game did not start, the window closes
    std::function<bool(float dt)> frame;
    // See GlRenderBackend::SetHeavyEffects; "auto" is held on while screenshotting, so frame N
    // looks the same on every machine.
    content::HeavyEffects heavyEffects = content::HeavyEffects::AUTO;
};

// Opens the window, then asks `start` for the game: whatever the game still has to load can
// load while the window opens.
engine::ExitCode RunInWindow(const WindowOptions& options,
                             const std::function<WindowGame()>& start);
