// A whole run as a player sees it: the app started headless on a save that has accepted the
// privacy notice, `--level N --autoplay`, played from the drag to the pool. Only the frames of the
// run proper are measured: from the first recycled block (pools, templates and the song are
// loaded by then) to the pool. Counters: mean and 99th-percentile frame time, heap allocations
// per frame, draw calls, cpu_ms_per_frame (CPU time of the whole process, rasteriser threads
// included), and how fast play is simulated: sim_fps (frames per wall second),
// realtime_x (simulated seconds per wall second), run_wall_s (wall time of the run proper),
// whole_wall_s (from start-up to the pool) and two_min_wall_s (a 2-minute run, 7200 frames, at
// the mean frame time). The slow frames: max_us, the mean of the frames that placed a block
// (place_mean_us) and of those that carried on with its items (laying_mean_us) against the
// others (other_mean_us), and how many of the 60 slowest frames placed one (slow60_placing). The
// label is the level's difficulty. Levels 0 (easy, a 104 s song), 4 (easy, 120 s), 25 (medium),
// 51 and 74 (hard) are played; `--level N` plays only level N. BM_RunWithEvents plays the same run
// with `--events`, its lines written to /dev/null through the same standard output a tool would
// read. With a display, the same run is also drawn by the GL renderer (Mesa's software rasteriser
// under xvfb-run), each frame swapped and waited for, at 540 x 960 or at the size `--size WxH`
// gives, with the heavy effects unless `--heavy-effects off`. BM_RunPassesSoftwareGl draws it once
// more with the GPU made to finish every pass, and reports the milliseconds per frame of each
// (pass_water_ms, pass_sky_ms, pass_ui_ms, ...); those stalls make its frames slower than
// BM_RunSoftwareGl's, which is the frame time. Pin the game and the X server to the same cores:
//
//   taskset -c 3 build/bin/bench_run_frame
//   taskset -c 2,3 xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bin/bench_run_frame --level 0 --size 1080x1920    (one command line)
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
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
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
#include "game/level/block_levels_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/spawner.hpp"
#include "support/allocation_counter.hpp"
#include "support/autoplay_run.hpp"
#include "support/flag_values.hpp"

namespace {

namespace fs = std::filesystem;

engine::sdl::Window* g_window = nullptr;
glm::ivec2 g_size{540, 960};
bool g_heavyEffects = true;
constexpr float kFrameSeconds = 1.f / 60.f;

enum class Drawing { NONE, GL, GL_TIMED_PASSES };

struct RunFigures {
    std::vector<double> frameMicros;
    // Parallel to frameMicros: the frame placed a block; it carried on with a recycle's work.
    std::vector<bool> placedBlock, layingOut;
    std::string difficulty;
    long allocations = 0;
    double drawCalls = 0;
    bool finished = false;
    double wholeWallSeconds = 0;  // from start-up to the pool
    // CPU time of the whole process (the software rasteriser's threads too) over the run proper:
    // steadier than wall time on a shared machine, and what a battery pays.
    double cpuSeconds = 0;
    // The frames ridden inside a vertical loop against those on ordinary straight slide.
    std::vector<double> verticalLoopMicros, straightMicros;
    long verticalLoopAllocations = 0, straightAllocations = 0;
    // Summed over the run proper, by pass name (GL_TIMED_PASSES only).
    std::vector<std::pair<std::string_view, double>> passMillis;
};

std::vector<std::string_view> PassNames() {
    std::vector<std::string_view> names{"clear"};
    for (const engine::ShaderInfo& s : engine::AllShaders()) names.push_back(s.name);
    return names;
}

enum class Phase { STRAIGHT, VERTICAL_LOOP, OTHER };

Phase PhaseNow() {
    const PlayerController* p = Floatwell::Core::CurrentRun().player.Get();
    if (!p) return Phase::OTHER;
    if (p->Phase() == PlayerPhase::VerticalLooping) return Phase::VERTICAL_LOOP;
    if (p->Phase() != PlayerPhase::Sliding) return Phase::OTHER;
    return Phase::STRAIGHT;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int BlocksPlaced() {
    const Spawner* spawner = Floatwell::Core::CurrentRun().spawner.Get();
    return spawner ? spawner->blocksCounter : -1;
}

bool LayingOut() {
    const Spawner* spawner = Floatwell::Core::CurrentRun().spawner.Get();
    return spawner && spawner->LayingOut();
}

std::string Difficulty() {
    const auto* levels = BlockLevelsManager::Instance();
    const BlockLevel* level = levels ? levels->CurrentBlockLevel() : nullptr;
    return level ? std::string(EnumName(level->blockDifficulty)) : std::string("?");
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

RunFigures PlayLevel(int level, Drawing drawing, bool events = false) {
    const bool gl = drawing != Drawing::NONE;
    const fs::path dir = bench::FreshSaveFolder("run");
    AppOptions options = bench::AutoplayOptions(dir, level);
    options.events = events;
    options.width = g_size.x;
    options.height = g_size.y;

    RunFigures figures;
    if (drawing == Drawing::GL_TIMED_PASSES)
        for (std::string_view name : PassNames()) figures.passMillis.push_back({name, 0.0});
    figures.frameMicros.reserve(20000);
    figures.placedBlock.reserve(20000);
    figures.layingOut.reserve(20000);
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
        engine::gl::GlRenderBackend* glBackend = nullptr;
        if (gl) {
            auto backend = std::make_unique<engine::gl::GlRenderBackend>();
            if (!backend->Initialise()) return figures;
            backend->passTimer().SetEnabled(drawing == Drawing::GL_TIMED_PASSES);
            backend->SetHeavyEffects(g_heavyEffects);
            glBackend = backend.get();
            renderer = &engine::EnsureRenderSystem(app.runtime());
            renderer->SetBackend(std::move(backend));
        }
        bool measuring = false;
        long allocationsBefore = 0, allocationsAtEnd = -1;
        double cpuBefore = 0;
        for (int frame = 0; frame < 30000; ++frame) {
            const Phase phase = PhaseNow();
            const int blocksBefore = BlocksPlaced();
            const bool layingOut = LayingOut();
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
                cpuBefore = ProcessCpuSeconds();
                if (tracing) bench::SetAllocationTracing(true);
                continue;
            }
            if (measuring && !inRun) {
                // The frame that reaches the pool ends the run proper and is not one of it.
                bench::SetAllocationTracing(false);
                allocationsAtEnd = allocationsAtStart;
                figures.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
                figures.finished = Floatwell::Core::CurrentRun().player.Get() &&
                                   Floatwell::Core::CurrentRun().player.Get()->PoolReached();
                break;
            }
            if (measuring) {
                figures.frameMicros.push_back(micros);
                figures.placedBlock.push_back(BlocksPlaced() != blocksBefore);
                figures.layingOut.push_back(layingOut);
                const long allocated = bench::AllocationsSoFar() - allocationsAtStart;
                if (phase == Phase::VERTICAL_LOOP && PhaseNow() == phase) {
                    figures.verticalLoopMicros.push_back(micros);
                    figures.verticalLoopAllocations += allocated;
                } else if (phase == Phase::STRAIGHT && PhaseNow() == phase) {
                    figures.straightMicros.push_back(micros);
                    figures.straightAllocations += allocated;
                }
                if (renderer) figures.drawCalls += renderer->lastStats().drawCalls;
                for (auto& [name, ms] : figures.passMillis)
                    ms += glBackend->passTimer().Millis(name);
            }
        }
        bench::SetAllocationTracing(false);
        figures.difficulty = Difficulty();
        figures.wholeWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wholeStart).count();
        if (allocationsAtEnd < 0) allocationsAtEnd = bench::AllocationsSoFar();
        figures.allocations = measuring ? allocationsAtEnd - allocationsBefore : 0;
        if (renderer) renderer->SetBackend(nullptr);
    }
    fs::remove_all(dir);
    return figures;
}

// Whether the slowest frames are the ones that place a block, and what those cost against the rest.
void SlowFrames(benchmark::State& state, const RunFigures& f) {
    constexpr size_t kSlowest = 60;
    std::vector<size_t> order(f.frameMicros.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t slowest = std::min(kSlowest, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(slowest),
                      order.end(),
                      [&](size_t a, size_t b) { return f.frameMicros[a] > f.frameMicros[b]; });
    size_t placing = 0;
    for (size_t i = 0; i < slowest; ++i) placing += f.placedBlock[order[i]] ? 1 : 0;
    double placeSum = 0, layingSum = 0, otherSum = 0;
    size_t places = 0, layings = 0;
    for (size_t i = 0; i < f.frameMicros.size(); ++i) {
        if (f.placedBlock[i]) {
            placeSum += f.frameMicros[i];
            ++places;
        } else if (f.layingOut[i]) {
            layingSum += f.frameMicros[i];
            ++layings;
        } else {
            otherSum += f.frameMicros[i];
        }
    }
    const size_t others = f.frameMicros.size() - places - layings;
    state.counters["max_us"] = f.frameMicros[order.front()];
    state.counters["slow60_placing"] = static_cast<double>(placing);
    if (places) state.counters["place_mean_us"] = placeSum / static_cast<double>(places);
    if (layings) state.counters["laying_mean_us"] = layingSum / static_cast<double>(layings);
    if (others) state.counters["other_mean_us"] = otherSum / static_cast<double>(others);
    state.SetLabel(f.difficulty);
}

void Report(benchmark::State& state, RunFigures& f) {
    if (f.frameMicros.empty()) {
        state.SkipWithError("the run did not start");
        return;
    }
    const double frames = static_cast<double>(f.frameMicros.size());
    double total = 0;
    for (double m : f.frameMicros) total += m;
    SlowFrames(state, f);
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
    if (f.cpuSeconds > 0) state.counters["cpu_ms_per_frame"] = f.cpuSeconds * 1e3 / frames;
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
    for (const auto& [name, ms] : f.passMillis)
        if (ms > 0) state.counters["pass_" + std::string(name) + "_ms"] = ms / frames;
}

void BM_RunSimulated(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), Drawing::NONE);
        Report(state, f);
    }
}

void BM_RunWithEvents(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), Drawing::NONE, true);
        Report(state, f);
    }
}

void BM_RunSoftwareGl(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), Drawing::GL);
        Report(state, f);
    }
}

void BM_RunPassesSoftwareGl(benchmark::State& state) {
    for (auto _ : state) {
        RunFigures f = PlayLevel(static_cast<int>(state.range(0)), Drawing::GL_TIMED_PASSES);
        Report(state, f);
    }
}

// Takes `--level N` (any number of them; levels 0, 4, 25, 51 and 74 without one), `--size WxH`
// and `--heavy-effects on|off` out of the arguments, for Google Benchmark to see the rest.
std::vector<int> TakeOwnFlags(int& argc, char** argv) {
    for (const std::string& size : bench::TakeFlagValues(argc, argv, "--size")) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16) {
            std::fprintf(stderr, "bench_run_frame: --size takes WIDTHxHEIGHT, not '%s'\n",
                         size.c_str());
            continue;
        }
        g_size = {w, h};
    }
    for (const std::string& v : bench::TakeFlagValues(argc, argv, "--heavy-effects")) {
        if (v != "on" && v != "off") {
            std::fprintf(stderr, "bench_run_frame: --heavy-effects takes on or off, not '%s'\n",
                         v.c_str());
            continue;
        }
        g_heavyEffects = v == "on";
    }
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
    if (levels.empty()) levels = {0, 4, 25, 51, 74};
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const std::vector<int> levels = TakeOwnFlags(argc, argv);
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
    cfg.width = g_size.x;
    cfg.height = g_size.y;
    cfg.vsync = false;
    std::string why;
    if (window.Open(cfg, why)) {
        g_window = &window;
        forEachLevel("BM_RunSoftwareGl", BM_RunSoftwareGl);
        forEachLevel("BM_RunPassesSoftwareGl", BM_RunPassesSoftwareGl);
    } else {
        std::fprintf(stderr, "bench_run_frame: GL figures skipped: %s\n", why.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return 0;
}
