#pragma once
// The game in a window, as the floatwell executable plays it. Loading the content and opening the
// window (a GL context, its shaders) each take a good part of the wait for the menu, so the game
// starts on a thread of its own while the main thread opens the window; the first frame waits
// for both. Starting touches no window and no GL, and the thread is joined before the main thread
// reads anything it made.

#include <functional>

#include "app/game_app.hpp"
#include "app/window_host.hpp"

// Starts `app` and plays it in a window with `frame` (usually app.Frame) each frame. The game's
// own exit code when it cannot start (it wins over a window that cannot open), else the window's.
engine::ExitCode PlayInWindow(GameApp& app, const WindowOptions& window,
                              const std::function<bool(float dt)>& frame);
