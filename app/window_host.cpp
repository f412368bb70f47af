#include "app/window_host.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_rumble.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/render_system.hpp"

namespace {

// Keeps the loop near the target rate when the display does not pace it (no vsync, Xvfb).
class FramePacer {
public:
    explicit FramePacer(int fps) : period_(1.0 / std::clamp(fps, 1, 1000)) {}
    // Seconds since the previous frame, after waiting out what is left of this one.
    float Next(bool wait) {
        double now = Now();
        if (wait && last_ > 0 && now - last_ < period_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(period_ - (now - last_)));
            now = Now();
        }
        double dt = last_ > 0 ? now - last_ : period_;
        last_ = now;
        // A stall (a dragged window, a breakpoint) must not throw the game a huge step.
        return static_cast<float>(std::min(dt, 0.25));
    }

private:
    static double Now() {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    double period_;
    double last_ = 0;
};

}  // namespace

engine::ExitCode RunInWindow(engine::Runtime& runtime, const WindowOptions& options,
                             std::function<bool(float dt)> frame) {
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
    engine::RenderSystem& renderer = engine::EnsureRenderSystem(runtime);
    renderer.SetBackend(std::move(backend));
    // A pad plugged in shakes with the hits; it lives as long as the window.
    runtime.SetHaptics(std::make_unique<engine::sdl::ControllerRumble>());

    FramePacer pacer(
        runtime.app().targetFrameRate > 0 ? std::min(runtime.app().targetFrameRate, 240) : 60);
    engine::ExitCode code = engine::ExitCode::DONE;
    int frames = 0;
    bool captured = false;
    while (true) {
        if (!window.PumpEvents(runtime)) break;
        float dt = screenshot ? 1.f / static_cast<float>(fps) : pacer.Next(!window.vsync());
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
