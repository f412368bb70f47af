// Start-up to the first main-menu frame, as a player waits for it: content, art, the splash, the
// boot of the managers and the transition into "MainMenu". Every measurement runs in a process
// of its own (forked), so nothing one of them painted, loaded or compiled helps the next.
//
// Two saves, both past the privacy notice: a first launch (the splash never seen, so it plays
// whole) and a later launch (the splash seen before, skipped by a tap as soon as it shows).
// Headless: the fixed 60 Hz clock, up to the end of the frame that makes "MainMenu" the active
// scene. Window (with a display): the window's own loop and clock, up to the swap of that frame.
// Counters: menu_ms (median over the iterations), frames (until the menu).
//
//   taskset -c 2,3 build/bin/bench_startup --benchmark_filter=Headless
//   taskset -c 2,3 xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bin/bench_startup    (one command line)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/play_in_window.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"
#include "game/core/scene_loading_config.hpp"
#include "support/autoplay_run.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Launch { FIRST, LATER };
enum class Host { HEADLESS, WINDOW };

struct Figure {
    double millis = -1;  // negative: the menu never came
    int frames = 0;
};

bool MenuIsActive(engine::Runtime& runtime) {
    const engine::Scene* active = runtime.scenes().GetActiveScene();
    return active && active->name() == Floatwell::Core::SceneNames::MainMenu;
}

// A save past the privacy notice; on a later launch the splash has been seen as well.
AppOptions Prepare(const fs::path& dir, Launch launch) {
    AppOptions options = bench::HeadlessOptions(dir);
    if (launch == Launch::LATER)
        if (auto store = engine::SqliteStore::Open(options.save)) store->Set("SPLASH_SEEN", 1);
    // A tap as soon as the splash shows; the last step keeps the script from ending the run.
    std::ofstream(dir / "tap.json")
        << R"([{"wait_scene": "Splash"}, {"pointer": "down", "at": [270, 480]},)"
           R"( {"pointer": "up", "at": [270, 480]}, {"wait_frames": 100000}])";
    options.script = (dir / "tap.json").string();
    return options;
}

Figure Measure(Launch launch, Host host) {
    const fs::path dir = bench::FreshSaveFolder("startup");
    AppOptions options = Prepare(dir, launch);
    options.headless = host == Host::HEADLESS;
    Figure figure;
    const Clock::time_point start = Clock::now();
    {
        GameApp app(options);
        const auto done = [&] {
            figure.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        if (host == Host::HEADLESS) {
            if (app.Start()) return figure;
            while (figure.millis < 0 && figure.frames < 20000 && app.Frame(1.f / 60.f)) {
                ++figure.frames;
                if (MenuIsActive(app.runtime())) done();
            }
        } else {
            WindowOptions window;
            window.width = options.width;
            window.height = options.height;
            bool menuDrawn = false;
            PlayInWindow(app, window, [&](float dt) {
                // Called again only after the menu frame's swap.
                if (menuDrawn) {
                    done();
                    return false;
                }
                if (!app.Frame(dt)) return false;
                ++figure.frames;
                menuDrawn = MenuIsActive(app.runtime());
                return true;
            });
        }
    }
    fs::remove_all(dir);
    return figure;
}

// Runs Measure in a child process and reads its figure back through a pipe.
Figure MeasureInFreshProcess(Launch launch, Host host) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        engine::Log::SetConsoleEnabled(false);
        const Figure f = Measure(launch, host);
        const ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == sizeof f ? 0 : 1);
    }
    close(fds[1]);
    Figure f;
    if (pid < 0 || read(fds[0], &f, sizeof f) != sizeof f) f = {};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return f;
}

void BM_Startup(benchmark::State& state, Launch launch, Host host) {
    std::vector<double> millis;
    int frames = 0;
    for (auto _ : state) {
        const Figure f = MeasureInFreshProcess(launch, host);
        if (f.millis < 0) {
            state.SkipWithError("the main menu never came (or no window could be opened)");
            return;
        }
        state.SetIterationTime(f.millis / 1000.0);
        millis.push_back(f.millis);
        frames = f.frames;
    }
    std::sort(millis.begin(), millis.end());
    state.counters["menu_ms"] = millis[millis.size() / 2];
    state.counters["frames"] = frames;
}

// Only the children open windows: a display connection must not be shared across a fork.
bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    std::fprintf(stderr, "bench_startup: window figures skipped: no DISPLAY\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    const auto add = [](const char* name, Launch launch, Host host, int iterations) {
        benchmark::RegisterBenchmark(name, BM_Startup, launch, host)
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("BM_MenuHeadless/first_launch", Launch::FIRST, Host::HEADLESS, 9);
    add("BM_MenuHeadless/later_launch", Launch::LATER, Host::HEADLESS, 9);
    if (HasDisplay()) {
        add("BM_MenuWindow/first_launch", Launch::FIRST, Host::WINDOW, 3);
        add("BM_MenuWindow/later_launch", Launch::LATER, Host::WINDOW, 5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
