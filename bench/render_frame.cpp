// Frame cost of the renderer on moments of the real game: the main menu, and the run of level 0
// on a straight and inside a vertical loop. Each moment is reached by playing the game headless on
// the fixed clock (the bot steering), then drawn again and again with the game held still, so a
// change to a shader or a batch shows up clearly against the noise of a shared machine. Headless:
// the CPU side alone (plan, batching, interface geometry). With a display: through the GL
// renderer at 540 x 960 (Mesa's software rasteriser under xvfb-run), each frame swapped and
// waited for. Time is wall time; CPU time is the whole process's, the rasteriser's threads
// included. Counters: draw calls, interface quads, triangles, allocations per frame and, drawn,
// the milliseconds each pass takes (pass_water_ms, pass_sky_ms, ...: measured on extra frames
// with the GPU made to finish every pass).
//
//   taskset -c 2,3 xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bin/bench_render_frame    (one command line)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_app.hpp"
#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/shader_table.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawner.hpp"
#include "support/allocation_counter.hpp"
#include "support/autoplay_run.hpp"

namespace {

namespace fs = std::filesystem;

engine::sdl::Window* g_window = nullptr;
constexpr float kFrameSeconds = 1.f / 60.f;
// Frames drawn with every pass timed, for the pass counters.
constexpr int kTimedFrames = 60;

struct Moment {
    const char* name;
    bool run;  // level 0 played by the bot; else the menu of a launch
    // Frames the moment's condition must have held before the game is held still.
    int settleFrames;
    std::function<bool(engine::Runtime&)> holds;
};

const Moment kMoments[] = {
    {"menu", false, 90,
     [](engine::Runtime& rt) {
         const engine::Scene* active = rt.scenes().GetActiveScene();
         return active && active->name() == Floatwell::Core::SceneNames::MainMenu;
     }},
    {"run_straight", true, 600,
     [](engine::Runtime&) {
         const PlayerController* p = Floatwell::Core::CurrentRun().player.Get();
         return bench::InRunProper() && p->Phase() == PlayerPhase::Sliding;
     }},
    {"run_vertical_loop", true, 90,
     [](engine::Runtime&) {
         return bench::InRunProper() &&
                Floatwell::Core::CurrentRun().player->Phase() == PlayerPhase::VerticalLooping;
     }},
};

// The game at `moment`, held still; null when it never came.
std::unique_ptr<GameApp> PlayTo(const Moment& moment, const fs::path& dir) {
    AppOptions options = bench::HeadlessOptions(dir);
    if (moment.run) {
        options.level = 0;
        options.autoplay = true;
    }
    auto app = std::make_unique<GameApp>(options);
    if (app->Start()) return nullptr;
    int held = 0;
    for (int frame = 0; frame < 30000 && held < moment.settleFrames; ++frame) {
        if (!app->Frame(kFrameSeconds)) return nullptr;
        held = moment.holds(app->runtime()) ? held + 1 : 0;
    }
    return held >= moment.settleFrames ? std::move(app) : nullptr;
}

void DrawMoment(benchmark::State& state, const Moment& moment, bool gl) {
    const fs::path dir = bench::FreshSaveFolder("render");
    std::unique_ptr<GameApp> app = PlayTo(moment, dir);
    if (!app) {
        state.SkipWithError("the moment never came");
        return;
    }
    engine::RenderSystem& renderer = engine::EnsureRenderSystem(app->runtime());
    engine::gl::GlRenderBackend* backend = nullptr;
    if (gl) {
        auto made = std::make_unique<engine::gl::GlRenderBackend>();
        if (!made->Initialise()) {
            state.SkipWithError("the GL shaders do not build");
            return;
        }
        backend = made.get();
        renderer.SetBackend(std::move(made));
    }
    const auto draw = [&] {
        renderer.Render();
        if (gl) {
            g_window->Swap();
            g_window->WaitForGpu();
        }
    };
    // Warm up: GPU uploads and shader variants happen once, not per frame.
    for (int i = 0; i < 3; ++i) draw();
    const long allocationsBefore = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        ++frames;
        draw();
    }
    const engine::RenderStats& s = renderer.lastStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["triangles"] = s.triangles;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationsSoFar() - allocationsBefore) /
        static_cast<double>(std::max(frames, 1L));
    if (backend) {
        backend->passTimer().SetEnabled(true);
        std::vector<std::pair<std::string_view, double>> passes{{"clear", 0.0}};
        for (const engine::ShaderInfo& shader : engine::AllShaders())
            passes.push_back({shader.name, 0.0});
        for (int i = 0; i < kTimedFrames; ++i) {
            draw();
            for (auto& [name, ms] : passes) ms += backend->passTimer().Millis(name);
        }
        for (const auto& [name, ms] : passes)
            if (ms > 0) state.counters["pass_" + std::string(name) + "_ms"] = ms / kTimedFrames;
        renderer.SetBackend(nullptr);
    }
    app.reset();
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    for (const Moment& m : kMoments)
        benchmark::RegisterBenchmark((std::string("BM_FrameHeadless/") + m.name).c_str(),
                                     [&m](benchmark::State& s) { DrawMoment(s, m, false); })
            ->Iterations(2000)
            ->Unit(benchmark::kMicrosecond);
    engine::sdl::Window window;
    engine::sdl::WindowConfig cfg;
    cfg.width = 540;
    cfg.height = 960;
    cfg.vsync = false;
    std::string why;
    if (window.Open(cfg, why)) {
        g_window = &window;
        for (const Moment& m : kMoments)
            benchmark::RegisterBenchmark((std::string("BM_FrameSoftwareGl/") + m.name).c_str(),
                                         [&m](benchmark::State& s) { DrawMoment(s, m, true); })
                ->Iterations(300)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    } else {
        std::fprintf(stderr, "bench_render_frame: GL figures skipped: %s\n", why.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return 0;
}
