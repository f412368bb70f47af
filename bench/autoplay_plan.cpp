// What the autoplay bot's steering plan costs each frame, on a stretch of slide as full as a
// hard level makes it: obstacles on every free cell beside a three-lane corridor of coins.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/autoplay_steering.hpp"
#include "bench/support/allocation_counter.hpp"

namespace {

std::vector<SeenItem> HardStretch(float offset) {
    std::vector<SeenItem> items;
    const float lanes[] = {-12, -6, 0, 6, 12};
    for (int line = 0; line < 15; ++line) {
        const int corridor = (line / 3) % 3 + 1;  // the coin lane wanders from lane 1 to lane 3
        for (int lane = 0; lane < 5; ++lane) {
            const float ahead = offset + 8.f * static_cast<float>(line);
            if (lane == corridor) {
                items.push_back({SeenItem::Kind::Coin, lanes[lane], ahead, 1.5f, 1.5f});
            } else if (lane < corridor - 1 || lane > corridor + 1) {
                items.push_back({SeenItem::Kind::Obstacle, lanes[lane], ahead, 1.5f, 1.5f});
            }
        }
    }
    return items;
}

void BM_PlanOneFrame(benchmark::State& state) {
    SteeringPlanner planner;
    const std::vector<SeenItem> items = HardStretch(3.f);
    float x = 0;
    long frames = 0;
    const long before = bench::AllocationsSoFar();
    for (auto _ : state) {
        planner.Plan(x, items);
        x = planner.XAt(4.f);
        benchmark::DoNotOptimize(x);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_PlanOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
