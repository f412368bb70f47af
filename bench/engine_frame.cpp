// The runtime's per-frame cost with 1000 live objects, and the heap allocations a steady frame
// makes (there should be none): also while components on inactive objects wait for their first
// frame, and while a scene load is under way.

#include <benchmark/benchmark.h>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "support/allocation_counter.hpp"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override {
        angle += 90.f * engine::Time::deltaTime();
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    engine::Routine Tick() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

void Populate(int count) {
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("object");
        go->AddComponent<Spinner>();
        if (i % 10 == 0) go->AddComponent<Ticker>();
    }
}

void BM_FrameWith1000Objects(benchmark::State& state) {
    engine::Runtime rt;
    Populate(1000);
    rt.Frame(1 / 60.f);
    long before = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1 / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameWith1000Objects);

// Parked templates and pooled pieces sit inactive with components that have never started; the
// runtime looks at them again every frame.
void BM_FrameWithObjectsWaitingForTheirFirstFrame(benchmark::State& state) {
    engine::Runtime rt;
    Populate(1000);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* go = engine::GameObject::Create("parked");
        go->SetActive(false);
        go->AddComponent<Spinner>();
    }
    rt.Frame(1 / 60.f);
    rt.Frame(1 / 60.f);
    long before = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1 / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameWithObjectsWaitingForTheirFirstFrame)->Arg(1)->Arg(20);

// A load held at 0.9 (as the transitions hold one behind the loading screen) steps every frame.
void BM_FrameDuringAHeldSceneLoad(benchmark::State& state) {
    engine::Runtime rt;
    Populate(1000);
    rt.scenes().RegisterScene("Next", [](engine::Scene&) { engine::GameObject::Create("root"); });
    auto load = rt.scenes().LoadSceneAsync("Next", engine::LoadSceneMode::Additive);
    load->allowSceneActivation = false;
    rt.Frame(1 / 60.f);
    long before = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1 / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameDuringAHeldSceneLoad);

}  // namespace

BENCHMARK_MAIN();
