// floatwell: plays in a window, or runs headless with a fixed clock for scripts and tests.

#include "app/game_app.hpp"
#include "app/play_in_window.hpp"

// ParseOptions refuses an fps below 1, so the headless step never divides by zero: 60 fps gives
// 1/60 s a frame.
int main(int argc, char** argv) {
    AppOptions options;
    if (auto code = ParseOptions(argc, argv, options)) return engine::ToInt(*code);

    GameApp app(options);
    if (options.headless) {
        if (auto code = app.Start()) return engine::ToInt(*code);
        const float dt = 1.f / static_cast<float>(options.fps);
        while (app.Frame(dt)) {
        }
        return engine::ToInt(app.Finish());
    }
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.title = "Floatwell";
    window.screenshotPath = options.screenshot;
    window.screenshotFrame = options.screenshotFrame;
    window.fps = options.fps;
    const engine::ExitCode code =
        PlayInWindow(app, window, [&](float dt) { return app.Frame(dt); });
    // Finish runs whatever the window returned, so a recording under way is still written. A
    // window code other than DONE then wins over the code of Finish.
    const engine::ExitCode finished = app.Finish();
    return engine::ToInt(code != engine::ExitCode::DONE ? code : finished);
}
