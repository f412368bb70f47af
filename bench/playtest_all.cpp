// The balance report over every level, as the designers run it: floatwell-playtest on all 75
// levels with one job per core this process may use (taskset picks the cores). Counters: wall
// seconds, levels finished, simulated seconds of play and how many times faster than real time
// they were played.
//
//   taskset -c 0,1 build/bin/bench_playtest_all

#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <string>

namespace {

int Cores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

void BM_PlaytestAllLevels(benchmark::State& state) {
    const int jobs = Cores();
    const std::string command = std::string(FLOATWELL_BINARY_DIR "/bin/floatwell-playtest") +
                                " --jobs " + std::to_string(jobs) + " 2>/dev/null";
    for (auto _ : state) {
        std::FILE* out = popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("floatwell-playtest could not be started");
            return;
        }
        std::string summary;
        char line[1024];
        while (std::fgets(line, sizeof line, out)) summary = line;
        pclose(out);
        // "75 levels: 75 finished (100.0%), ... ; 7905 s of play in 61.2 s on 2 jobs"
        int levels = 0, finished = 0;
        double played = 0, wall = 0;
        if (std::sscanf(summary.c_str(), "%d levels: %d finished", &levels, &finished) != 2) {
            state.SkipWithError("no summary line from floatwell-playtest");
            return;
        }
        const auto at = summary.rfind("; ");
        if (at == std::string::npos ||
            std::sscanf(summary.c_str() + at, "; %lf s of play in %lf s", &played, &wall) != 2) {
            state.SkipWithError("no timing in floatwell-playtest's summary");
            return;
        }
        state.counters["jobs"] = jobs;
        state.counters["levels"] = levels;
        state.counters["finished"] = finished;
        state.counters["wall_s"] = wall;
        state.counters["played_s"] = played;
        state.counters["times_real_time"] = wall > 0 ? played / wall : 0;
    }
}

}  // namespace

BENCHMARK(BM_PlaytestAllLevels)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
