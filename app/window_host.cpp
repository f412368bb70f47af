#include "app/window_host.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "app/effects_governor.hpp"
#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_rumble.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/render_system.hpp"

namespace {

// Keeps the loop near the runtime's target rate when the display does not pace it (no vsync,
// Xvfb). The target is read every frame: the splash asks for a high one, so the boot behind it
// is not held to 60 frames a second.
class FramePacer {
public:
    // Seconds since the previous frame, after waiting out what is left of this one at `fps`
    // (none or below 1: 60; at most 240, more than a display shows).
    float Next(bool wait, int fps) {
        const double period = 1.0 / (fps > 0 ? std::min(fps, 240) : 60);
        double now = Now();
        if (wait && last_ > 0 && now - last_ < period) {
            std::this_thread::sleep_for(std::chrono::duration<double>(period - (now - last_)));
            now = Now();
        }
        double dt = last_ > 0 ? now - last_ : period;
        last_ = now;
        // A stall (a dragged window, a breakpoint) must not throw the game a huge step.
        return static_cast<float>(std::min(dt, 0.25));
    }

private:
    static double Now() {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    double last_ = 0;
};

}  // namespace

engine::ExitCode RunInWindow(const WindowOptions& options,
                             const std::function<WindowGame()>& start) {
    const bool screenshot = options.screenshotFrame >= 0 && !options.screenshotPath.empty();
    const int fps = options.fps > 0 ? options.fps : 60;
    engine::sdl::Window window;
    engine::sdl::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.title = options.title;
    // A screenshot run goes as fast as it can; frame N is the same moment either way.
    config.vsync = !screenshot;
    std::string why;
    if (!window.Open(config, why)) {
        std::cerr << "floatwell: cannot play in a window: " << why << '\n';
        return engine::ExitCode::NO_DISPLAY;
    }
    auto backend = std::make_unique<engine::gl::GlRenderBackend>();
    if (!backend->Initialise()) {
        std::cerr << "floatwell: cannot play in a window: the OpenGL shaders do not build on this "
                     "driver\n";
        return engine::ExitCode::NO_DISPLAY;
    }
    const WindowGame game = start();
    if (!game.runtime) return engine::ExitCode::DONE;
    engine::Runtime& runtime = *game.runtime;
    const std::function<bool(float)>& frame = game.frame;
    backend->SetHeavyEffects(game.heavyEffects != content::HeavyEffects::OFF);
    const bool governed = game.heavyEffects == content::HeavyEffects::AUTO && !screenshot;
    EffectsGovernor governor;
    engine::gl::GlRenderBackend& gl = *backend;
    engine::RenderSystem& renderer = engine::EnsureRenderSystem(runtime);
    renderer.SetBackend(std::move(backend));
    // A pad plugged in shakes with the hits; it lives as long as the window.
    runtime.SetHaptics(std::make_unique<engine::sdl::ControllerRumble>());

    FramePacer pacer;
    engine::ExitCode code = engine::ExitCode::DONE;
    int frames = 0;
    bool captured = false;
    while (true) {
        if (!window.PumpEvents(runtime)) break;
        float dt = screenshot ? 1.f / static_cast<float>(fps)
                              : pacer.Next(!window.vsync(), runtime.app().targetFrameRate);
        const auto workStart = std::chrono::steady_clock::now();
        if (!frame(dt)) break;
        ++frames;
        if (screenshot && frames == std::max(options.screenshotFrame, 1)) {
            engine::MutableTexturePtr shot = window.Capture();
            if (!shot || !engine::WritePng(*shot, options.screenshotPath, false)) {
                code = engine::ExitCode::SCREENSHOT_FAILED;
            } else {
                engine::Log::Info("Screenshot of frame " + std::to_string(frames) + " written to " +
                                  options.screenshotPath);
            }
            captured = true;
            break;
        }
        window.Swap();
        const double workMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
                .count();
        if (governed && governor.Frame(workMs)) {
            gl.SetHeavyEffects(false);
            engine::Log::Info(fmt::format(
                "Heavy effects off: frames take {:.1f} ms here, over the {:.1f} ms they may",
                governor.medianMs(), EffectsGovernor::kBudgetMs));
        }
    }
    if (screenshot && !captured) {
        engine::Log::Error("Error: the game ended after " + std::to_string(frames) +
                           " frames, before screenshot frame " +
                           std::to_string(options.screenshotFrame) + "; no screenshot written");
        code = engine::ExitCode::SCREENSHOT_FAILED;
    }
    // The GL objects go while their context still exists.
    renderer.SetBackend(nullptr);
    runtime.SetHaptics(nullptr);
    window.Close();
    return code;
}
