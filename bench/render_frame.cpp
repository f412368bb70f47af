// Frame cost of the renderer: a main-menu-like canvas and a run-like scene (4 slide blocks, 120
// items, sky, character, a HUD text), drawn headless (the CPU side: plan, batching, interface
// geometry) and, with a display, through the GL renderer at 540 x 960 (Mesa's software GL under
// xvfb-run). Counters: draw calls, interface quads, triangles.
//
//   xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 build/bin/bench_render_frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/world/art/showcase.hpp"
#include "support/allocation_counter.hpp"

namespace {

using namespace engine;

sdl::Window* g_window = nullptr;

void BuildMenu() {
    art::BuildMenuShowcase();
}

void BuildRun() {
    art::BuildRunShowcase();
    Canvas* hud = ui::MakeCanvas("HUD");
    Text* score = ui::MakeText(&hud->gameObject(), "Score", "1234", 110, TextAnchor::UpperCenter,
                               Color::White());
    ui::Rect(score)->StretchToParent(0, 0, 0, 60);
}

void RunFrames(benchmark::State& state, const std::function<void()>& build, bool gl) {
    RenderSettings::Reset();
    Runtime rt;
    rt.app().screenWidth = 540;
    rt.app().screenHeight = 960;
    RenderSystem& renderer = EnsureRenderSystem(rt);
    if (gl) {
        auto backend = std::make_unique<gl::GlRenderBackend>();
        if (!backend->Initialise()) {
            state.SkipWithError("the GL shaders do not build");
            return;
        }
        renderer.SetBackend(std::move(backend));
    }
    build();
    // Warm up: art, atlases and GPU uploads happen once, not per frame.
    for (int i = 0; i < 3; ++i) rt.Frame(1.f / 60.f);
    const long allocationsBefore = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        ++frames;
        rt.Frame(1.f / 60.f);
        if (gl) {
            g_window->Swap();
            g_window->WaitForGpu();
        }
    }
    const RenderStats& s = renderer.lastStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
    // C++ allocations per frame: ours (Mesa itself allocates with malloc, which is not counted).
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationsSoFar() - allocationsBefore) /
        static_cast<double>(std::max(frames, 1L));
    renderer.SetBackend(nullptr);
    RenderSettings::Reset();
}

void BM_MenuFrameHeadless(benchmark::State& state) {
    RunFrames(state, BuildMenu, false);
}
void BM_RunFrameHeadless(benchmark::State& state) {
    RunFrames(state, BuildRun, false);
}
void BM_MenuFrameSoftwareGl(benchmark::State& state) {
    RunFrames(state, BuildMenu, true);
}
void BM_RunFrameSoftwareGl(benchmark::State& state) {
    RunFrames(state, BuildRun, true);
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_MenuFrameHeadless", BM_MenuFrameHeadless)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RunFrameHeadless", BM_RunFrameHeadless)
        ->Unit(benchmark::kMicrosecond);
    sdl::Window window;
    sdl::WindowConfig cfg;
    cfg.width = 540;
    cfg.height = 960;
    cfg.vsync = false;
    std::string why;
    if (window.Open(cfg, why)) {
        g_window = &window;
        benchmark::RegisterBenchmark("BM_MenuFrameSoftwareGl", BM_MenuFrameSoftwareGl)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RunFrameSoftwareGl", BM_RunFrameSoftwareGl)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "bench_render_frame: GL figures skipped: %s\n", why.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return 0;
}
