// A long session in one process: levels 0, 1, 2, ... played one after the other by the bot, each
// through the finish screen (collect the coins, then the next song), as a player who keeps going
// would. Every level is unlocked on the save first, so the next-song slot always plays the next
// level. The simulation's CPU time of each frame of each run proper (moving, from the first
// recycled block to the pool) is measured; the counters give the mean of the first run and of
// the last, and the mean of the last level played again on its own in a fresh app. Levels differ
// (from level 25 on they are the medium versions, faster and fuller), so the figure to watch is
// last_over_fresh: the 30th run of a session should cost what the same level costs alone.
// `--runs N` plays N levels instead of 30. On one core, as the figures are meant:
//
//   taskset -c 3 build/bin/bench_long_session
//
// FLOATWELL_LONG_SESSION_RUNS=1 also prints each run's mean and allocations to stderr.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/save_data_manager.hpp"
#include "support/allocation_counter.hpp"
#include "support/autoplay_run.hpp"
#include "support/flag_values.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 1.f / 60.f;
int g_runs = 30;

struct RunCost {
    double cpuMicros = 0;
    long frames = 0;
    long allocations = 0;
    double Mean() const { return frames ? cpuMicros / static_cast<double>(frames) : 0; }
};

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Each finish screen: the coins collected, and once the next-song panel is in, its slot tapped.
std::string SessionScript(int runs) {
    std::string steps = "[";
    for (int i = 0; i < runs; ++i) {
        steps += std::string(i ? ", " : "") +
                 R"({"wait_scene": "FinalLevel", "timeout_frames": 60000}, {"wait_frames": 90},
                    {"press": "noThanksButton"}, {"wait_frames": 180}, {"press": "track_Button"},
                    {"wait_scene": "GamePruebaLoop"})";
    }
    return steps + "]";
}

std::vector<RunCost> PlaySession(int firstLevel, int runs) {
    const fs::path dir = bench::FreshSaveFolder("session");
    std::ofstream(dir / "session.json") << SessionScript(runs);
    AppOptions options = bench::AutoplayOptions(dir, firstLevel);
    options.script = (dir / "session.json").string();

    std::vector<RunCost> costs;
    {
        GameApp app(options);
        if (app.Start()) return costs;
        // Every level owned, so the next-song slot plays the next level rather than selling it.
        if (const auto& music = content::CurrentAudioContent().music)
            for (const MusicInfo& song : music->music)
                engine::Prefs::SetInt(SaveDataManager::PurchasedKey(song.id, song.difficulty), 1);
        bool inRun = false;
        // Ends once the last run's finish screen is reached (the script is then done).
        for (long frame = 0; frame < 100L * 60 * 60 * 4; ++frame) {
            const long allocationsBefore = bench::AllocationsSoFar();
            const double before = ThreadCpuMicros();
            if (!app.Frame(kFrameSeconds)) break;
            const double micros = ThreadCpuMicros() - before;
            const bool nowInRun = bench::InRunProper();
            if (nowInRun && !inRun) costs.emplace_back();
            // The frame that starts the run proper is not one of it (nor the one that ends it).
            if (nowInRun && inRun) {
                costs.back().cpuMicros += micros;
                ++costs.back().frames;
                costs.back().allocations += bench::AllocationsSoFar() - allocationsBefore;
            }
            inRun = nowInRun;
        }
    }
    fs::remove_all(dir);
    return costs;
}

void BM_LongSession(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<RunCost> costs = PlaySession(0, g_runs);
        if (costs.size() < 2) {
            state.SkipWithError("the session did not get past its first run");
            return;
        }
        const std::vector<RunCost> alone = PlaySession(static_cast<int>(costs.size()) - 1, 1);
        if (alone.empty()) {
            state.SkipWithError("the last level did not run on its own");
            return;
        }
        const RunCost& first = costs.front();
        const RunCost& last = costs.back();
        state.counters["runs"] = static_cast<double>(costs.size());
        state.counters["first_mean_us"] = first.Mean();
        state.counters["last_mean_us"] = last.Mean();
        state.counters["last_fresh_mean_us"] = alone.front().Mean();
        state.counters["last_over_fresh"] = last.Mean() / alone.front().Mean();
        state.counters["last_over_first"] = last.Mean() / first.Mean();
        state.counters["first_allocs_per_frame"] =
            static_cast<double>(first.allocations) / static_cast<double>(first.frames);
        state.counters["last_allocs_per_frame"] =
            static_cast<double>(last.allocations) / static_cast<double>(last.frames);
        if (std::getenv("FLOATWELL_LONG_SESSION_RUNS"))
            for (size_t i = 0; i < costs.size(); ++i)
                std::fprintf(stderr,
                             "run %2zu: %7.2f us a frame over %ld frames, %ld allocations\n", i + 1,
                             costs[i].Mean(), costs[i].frames, costs[i].allocations);
    }
}

// `--runs N` (or `--runs=N`): the number of levels to play, 2 or more.
void TakeRuns(int& argc, char** argv) {
    for (const std::string& value : bench::TakeFlagValues(argc, argv, "--runs")) {
        const int n = std::atoi(value.c_str());
        if (n >= 2) {
            g_runs = n;
        } else {
            std::fprintf(stderr, "bench_long_session: --runs takes a count of 2 or more\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    TakeRuns(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_LongSession", BM_LongSession)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
