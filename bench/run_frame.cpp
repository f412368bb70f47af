// A whole run as a player sees it: the app started headless on a save that has accepted the
// privacy notice, `--level N --autoplay`, played from the drag to the pool. Only the frames of the
// run proper are measured: from the first recycled block (pools, templates and the song are
// loaded by then) to the pool. Counters: mean and 99th-percentile frame time, heap allocations
// per frame, draw calls, and how fast play is simulated: sim_fps (frames per wall second),
// realtime_x (simulated seconds per wall second), run_wall_s (wall time of the run proper),
// whole_wall_s (from start-up to the pool) and two_min_wall_s (a 2-minute run, 7200 frames, at
// the mean frame time). Levels 0 (a 104 s song) and 4 (120 s) are played; `--level N` plays
// only level N. BM_RunWithEvents plays the same run with `--events`, its lines written to
// /dev/null through the same standard output a tool would read. With a display, the run is also
// drawn by the GL renderer at 540 x 960 (Mesa's software rasteriser under xvfb-run). On one core,
// as the figures are meant:
//
//   taskset -c 3 build/bin/bench_run_frame
//   xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 taskset -c 3 build/bin/bench_run_frame
//
// FLOATWELL_TRACE_ALLOCATIONS=1 writes the call stack of every allocation of the run proper to
// stderr (see support/allocation_counter.hpp).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "game/player/player_controller.hpp"
#include "support/allocation_counter.hpp"
#include "support/autoplay_run.hpp"
#include "support/flag_values.hpp"

namespace {

namespace fs = std::filesystem;

engine::sdl::Window* g_window = nullptr;
constexpr float kFrameSeconds = 1.f / 60.f;

struct RunFigures {
    std::vector<double> frameMicros;
    long allocations = 0;
    double drawCalls = 0;
    bool finished = false;
    double wholeWallSeconds = 0;  // from start-up to the pool
    // The frames ridden inside a vertical loop against those on ordinary straight slide.
    std::vector<double> verticalLoopMicros, straightMicros;
    long verticalLoopAllocations = 0, straightAllocations = 0;
};

enum class Phase { STRAIGHT, VERTICAL_LOOP, OTHER };

Phase PhaseNow() {
    const PlayerController* p = PlayerController::instance;
    if (!p) return Phase::OTHER;
    if (p->onVerticalLoopBlock) return Phase::VERTICAL_LOOP;
    if (p->onLoopingBlock || p->onJumpingBlock || p->onJumpingPool) return Phase::OTHER;
    return Phase::STRAIGHT;
}

bool TracingAllocations() {
    const char* v = std::getenv("FLOATWELL_TRACE_ALLOCATIONS");
    return v && *v && std::strcmp(v, "0") != 0;
}

// Standard output pointed at /dev/null while it lives, so the event log of a run costs what it
// costs a reader's pipe without flooding the benchmark's own report.
class QuietStdout {
public:
    QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietStdout() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

RunFigures PlayLevel(int level, bool gl, bool events = false) {
    const fs::path dir = bench::FreshSaveFolder("run");
    AppOptions options = bench::AutoplayOptions(dir, level);
    options.events = events;

    RunFigures figures;
    figures.frameMicros.reserve(20000);
    figures.verticalLoopMicros.reserve(20000);
    figures.straightMicros.reserve(20000);
    const bool tracing = TracingAllocations();
    const auto wholeStart = std::chrono::steady_clock::now();
    {
        std::optional<QuietStdout> quiet;
        if (events) quiet.emplace();
        GameApp app(options);
        if (app.Start()) return figures;
        engine::RenderSystem* renderer = nullptr;
        if (gl) {
            auto backend = std::make_unique<engine::gl::GlRenderBackend>();
            if (!backend->Initialise()) return figures;
            renderer = &engine::EnsureRenderSystem(app.runtime());
            renderer->SetBackend(std::move(backend));
        }
        bool measuring = false;
        long allocationsBefore = 0, allocationsAtEnd = -1;
        for (int frame = 0; frame < 30000; ++frame) {
            const Phase phase = PhaseNow();
            const long allocationsAtStart = bench::AllocationsSoFar();
            const auto start = std::chrono::steady_clock::now();
            if (!app.Frame(kFrameSeconds)) break;
            if (gl) {
                g_window->Swap();
                g_window->WaitForGpu();
            }
            const double micros =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            const bool inRun = bench::InRunProper();
            if (inRun && !measuring) {
                measuring = true;
                allocationsBefore = bench::AllocationsSoFar();
                if (tracing) bench::SetAllocationTracing(true);
                continue;
            }
            if (measuring && !inRun) {
                // The frame that reaches the pool ends the run proper and is not one of it.
                bench::SetAllocationTracing(false);
                allocationsAtEnd = allocationsAtStart;
                figures.finished =
                    PlayerController::instance && PlayerController::instance->poolReached;
                break;
            }
            if (measuring) {
                figures.frameMicros.push_back(micros);
                const long allocated = bench::AllocationsSoFar() - allocationsAtStart;
                if (phase == Phase::VERTICAL_LOOP && PhaseNow() == phase) {
                    figures.verticalLoopMicros.push_back(micros);
                    figures.verticalLoopAllocations += allocated;
                } else if (phase == Phase::STRAIGHT && PhaseNow() == phase) {
                    figures.straightMicros.push_back(micros);
                    figures.straightAllocations += allocated;
                }
                if (renderer) figures.drawCalls += renderer->lastStats().drawCalls;
            }
        }
        bench::SetAllocationTracing(false);
        figures.wholeWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wholeStart).count();
        if (allocationsAtEnd < 0) allocationsAtEnd = bench::AllocationsSoFar();
        figures.allocations = measuring ? allocationsAtEnd - allocationsBefore : 0;
        if (renderer) renderer->SetBackend(nullptr);
    }
    fs::remove_all(dir);
    return figures;
}

void Report(benchmark::State& state, RunFigures& f) {
    if (f.frameMicros.empty()) {
        state.SkipWithError("the run did not start");
        return;
    }
    const double frames = static_cast<double>(f.frameMicros.size());
    double total = 0;
    for (double m : f.frameMicros) total += m;
    std::sort(f.frameMicros.begin(), f.frameMicros.end());
    const size_t p99 =
        std::min(f.frameMicros.size() - 1,
                 static_cast<size_t>(0.99 * static_cast<double>(f.frameMicros.size())));
    const double mean = total / frames;
    state.counters["frames"] = frames;
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = f.frameMicros[p99];
    state.counters["allocs_per_frame"] = static_cast<double>(f.allocations) / frames;
    state.counters["reached_pool"] = f.finished ? 1 : 0;
    if (f.drawCalls > 0) state.counters["draw_calls"] = f.drawCalls / frames;
    const double wallSeconds = total / 1e6;
    state.counters["sim_fps"] = frames / wallSeconds;
    state.counters["realtime_x"] = frames * kFrameSeconds / wallSeconds;
    state.counters["run_wall_s"] = wallSeconds;
    state.counters["whole_wall_s"] = f.wholeWallSeconds;
    state.counters["two_min_wall_s"] = 7200 * mean / 1e6;
    const auto phase = [&](const char* name, const std::vector<double>& micros, long allocs) {
        if (micros.empty()) return;
        double sum = 0;
        for (double m : micros) sum += m;
        const double n = static_cast<double>(micros.size());
        state.counters[std::string(name) + "_mean_us"] = sum / n;
        state.counters[std::string(name) + "_allocs_per_frame"] = static_cast<double>(allocs) / n;
    };
    phase("vloop", f.verticalLoopMicros, f.verticalLoopAllocations);
    phase("straight", f.straightMicros, f.straightAllocations);
}

void BM_RunSimulated(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), false);
        Report(state, f);
    }
}

void BM_RunWithEvents(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), false, true);
        Report(state, f);
    }
}

void BM_RunSoftwareGl(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), true);
        Report(state, f);
    }
}

// The levels of `--level N` (or `--level=N`); levels 0 and 4 without one.
std::vector<int> TakeLevels(int& argc, char** argv) {
    std::vector<int> levels;
    for (const std::string& value : bench::TakeFlagValues(argc, argv, "--level")) {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str() || *end || n < 0) {
            std::fprintf(stderr, "bench_run_frame: --level takes a level index, not '%s'\n",
                         value.c_str());
            continue;
        }
        levels.push_back(static_cast<int>(n));
    }
    if (levels.empty()) levels = {0, 4};
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const std::vector<int> levels = TakeLevels(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto forEachLevel = [&levels](const char* name, void (*run)(benchmark::State&)) {
        for (int level : levels)
            benchmark::RegisterBenchmark(name, run)
                ->Arg(level)
                ->ArgName("level")
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    };
    forEachLevel("BM_RunSimulated", BM_RunSimulated);
    forEachLevel("BM_RunWithEvents", BM_RunWithEvents);
    engine::sdl::Window window;
    engine::sdl::WindowConfig cfg;
    cfg.width = 540;
    cfg.height = 960;
    cfg.vsync = false;
    std::string why;
    if (window.Open(cfg, why)) {
        g_window = &window;
        forEachLevel("BM_RunSoftwareGl", BM_RunSoftwareGl);
    } else {
        std::fprintf(stderr, "bench_run_frame: GL figures skipped: %s\n", why.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return 0;
}
