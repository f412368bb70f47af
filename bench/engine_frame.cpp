// The runtime's per-frame cost with 1000 live objects, and the heap allocations a steady frame
// makes (there should be none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

namespace {

std::atomic<long> g_allocations{0};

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
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1 / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameWith1000Objects);

}  // namespace

// Counting replacement of the global allocator; GCC cannot see that these two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
