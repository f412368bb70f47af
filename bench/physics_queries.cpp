// The physics world during a run: four blocks of 300 units ahead of the player, each with its
// item spheres and trigger volumes (about 200 colliders), the player and its reveal volume
// moving at the hard difficulty's speed. Measures one fixed step (pose sync and the swept
// trigger tests of both bodies), one pickup sphere cast, and the heap allocations of each (there
// should be none). Blocks that fall behind are moved ahead by code, as the spawner's pools do.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "support/allocation_counter.hpp"

namespace {

using namespace engine;

constexpr float kBlockLength = 300.f;
constexpr int kBlocks = 4;
constexpr int kItemsPerBlock = 42;
constexpr float kSpeed = 230.f * 1.326f;  // hard difficulty
constexpr float kStep = 0.02f;
constexpr float kRevealAhead = 120.f;

class EnterCounter : public Component {
public:
    long enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

struct Run {
    Runtime rt;
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    std::vector<GameObject*> blocks;
    GameObject* player = nullptr;
    GameObject* reveal = nullptr;
    EnterCounter* counter = nullptr;
    float z = 0.f;

    // `wideReveal`: a reveal volume reaching 420 units ahead (everything it covers at once), as
    // one scene layout has it, instead of a thin plate 120 units ahead.
    explicit Run(bool wideReveal = false) {
        for (int b = 0; b < kBlocks; ++b) {
            auto* block = GameObject::Create("Block");
            block->transform().SetPosition({0, 0, b * kBlockLength});
            // Items: five lanes, lines 8 units apart, spread over the block.
            for (int i = 0; i < kItemsPerBlock; ++i) {
                auto* item = GameObject::Create("Item", block);
                item->SetTag(i % 3 == 0 ? "damageItem" : "collectableItem");
                item->transform().SetLocalPosition(
                    {-12.f + 6.f * (i % 5), 1.f, 10.f + 8.f * (i / 5) * 3.4f});
                item->AddComponent<SphereCollider>()->SetRadius(1.5f);
            }
            // 3, 5, 7 or 9 trigger volumes across the slide.
            const int triggers = 3 + 2 * b;
            for (int t = 0; t < triggers; ++t) {
                auto* volume =
                    GameObject::Create(t == 0 ? "EnteringTrigger" : "MoveTrigger", block);
                volume->transform().SetLocalPosition({0, 5, kBlockLength * (t + 0.5f) / triggers});
                auto* box = volume->AddComponent<BoxCollider>();
                box->SetSize({60, 20, 1});
                box->isTrigger = true;
            }
            blocks.push_back(block);
        }
        player = GameObject::Create("Player");
        player->AddComponent<Rigidbody>();
        player->AddComponent<SphereCollider>()->SetRadius(2.f);
        counter = player->AddComponent<EnterCounter>();
        player->transform().SetLocalScale(glm::vec3(4.5f));

        reveal = GameObject::Create("SpawnTrigger");
        reveal->AddComponent<Rigidbody>();
        auto* box = reveal->AddComponent<BoxCollider>();
        box->isTrigger = true;
        if (wideReveal) {
            box->SetSize({80, 400, 440});
            box->center = {0, 0, 200 - kRevealAhead};
        } else {
            box->SetSize({60, 30, 4});
        }
        Place();
    }

    void Place() {
        player->transform().SetPosition({0, 1, z});
        reveal->transform().SetPosition({0, 1, z + kRevealAhead});
    }

    // Moves on one fixed step; the block behind the player goes ahead of the row.
    void Advance() {
        z += kSpeed * kStep;
        for (GameObject* block : blocks) {
            const float start = block->transform().position().z;
            if (start + kBlockLength < z - 20.f) {
                block->transform().SetPosition({0, 0, start + kBlocks * kBlockLength});
            }
        }
        Place();
    }
};

void BM_FixedStep(benchmark::State& state) {
    Run run(state.range(0) != 0);
    // Warm up: the buffers grow to their largest over a few blocks.
    for (int i = 0; i < 2000; ++i) {
        run.Advance();
        run.physics.FixedStep();
    }
    const long enteredBefore = run.counter->enters;
    const long before = bench::AllocationsSoFar();
    long steps = 0;
    for (auto _ : state) {
        run.Advance();
        run.physics.FixedStep();
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bench::AllocationsSoFar() - before) / n);
    state.counters["player_enters_per_step"] =
        benchmark::Counter(static_cast<double>(run.counter->enters - enteredBefore) / n);
    state.counters["colliders"] = run.physics.ColliderCount();
}
BENCHMARK(BM_FixedStep)->ArgName("wide_reveal")->Arg(0)->Arg(1);

void BM_PickupSphereCast(benchmark::State& state) {
    Run run;
    for (int i = 0; i < 2000; ++i) {
        run.Advance();
        run.physics.FixedStep();
    }
    const long before = bench::AllocationsSoFar();
    long casts = 0;
    long hits = 0;
    for (auto _ : state) {
        run.Advance();
        const glm::vec3 origin = run.player->transform().position();
        // The powered-up radius, 20: the widest cast the game makes.
        auto found = Physics::SphereCastAll(origin, static_cast<float>(state.range(0)),
                                            run.player->transform().forward(), 1.f);
        hits += static_cast<long>(found.size());
        benchmark::DoNotOptimize(found.data());
        ++casts;
    }
    const double n = static_cast<double>(casts);
    state.counters["allocs_per_cast"] =
        benchmark::Counter(static_cast<double>(bench::AllocationsSoFar() - before) / n);
    state.counters["hits_per_cast"] = benchmark::Counter(static_cast<double>(hits) / n);
}
BENCHMARK(BM_PickupSphereCast)->Arg(2)->Arg(20);

// A pool's round trip for one block: parked (deactivated with its items and volumes), moved
// ahead of the row and placed (activated again), then a fixed step sees it there.
void BM_RecycleBlock(benchmark::State& state) {
    Run run;
    for (int i = 0; i < 200; ++i) {
        run.Advance();
        run.physics.FixedStep();
    }
    const long before = bench::AllocationsSoFar();
    long recycles = 0;
    size_t next = 0;
    for (auto _ : state) {
        GameObject* block = run.blocks[next];
        next = (next + 1) % run.blocks.size();
        block->SetActive(false);
        block->transform().SetPosition({0, 0, -100000});
        block->transform().SetPosition({0, 0, run.z + 600.f});
        block->SetActive(true);
        run.physics.FixedStep();
        ++recycles;
    }
    state.counters["allocs_per_recycle"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(recycles));
}
BENCHMARK(BM_RecycleBlock);

// A whole runtime frame at 60 frames a second with the physics world in it (about one fixed
// step in every frame and a little less), for the share physics takes of a frame.
void BM_RuntimeFrame(benchmark::State& state) {
    Run run;
    class Mover : public Component {
    public:
        Run* run = nullptr;
        void FixedUpdate() override { run->Advance(); }
    };
    run.player->AddComponent<Mover>()->run = &run;
    for (int i = 0; i < 600; ++i) run.rt.Frame(1 / 60.f);
    const long before = bench::AllocationsSoFar();
    long frames = 0;
    for (auto _ : state) {
        run.rt.Frame(1 / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_RuntimeFrame);

}  // namespace

BENCHMARK_MAIN();
