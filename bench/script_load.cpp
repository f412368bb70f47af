// Reading a headless script as the app does at start-up, from a recording-shaped file of N steps:
// the time per step must stay flat as N grows (it once grew with N, 13 s for 300000 steps).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/script.hpp"

namespace {

// Frame marks and pointer moves, as --record writes them.
std::string RecordingPath(int64_t steps) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("floatwell-bench-script-" + std::to_string(::getpid()) + "-" + std::to_string(steps));
    std::ofstream out(file);
    out << "{\"seed\": \"7\", \"fps\": 60, \"steps\": [\n";
    for (int64_t i = 0; i < steps; ++i) {
        if (i > 0) out << ",\n";
        if (i % 2 == 0)
            out << "  {\"at_frame\":" << i / 2 << "}";
        else
            out << "  {\"pointer\":\"move\",\"at\":[" << 200 + i % 100 << ".5,288.0]}";
    }
    out << "\n]}\n";
    return file.string();
}

void BM_LoadScriptFile(benchmark::State& state) {
    const std::string path = RecordingPath(state.range(0));
    for (auto _ : state) {
        Script script = LoadScriptFile(path);
        benchmark::DoNotOptimize(script.steps.data());
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScriptFile)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
