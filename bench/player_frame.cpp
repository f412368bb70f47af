// One frame of the player on a long straight run: forward motion, the steering of a held finger,
// the swept pickup cast through a lane of coins and a field of obstacles (the rider is
// invincible, so the run goes on), the combo rules and the combo badge on every coin. What a
// frame costs and what it allocates once the run is under way (there should be nothing).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/player/combo.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/combo_badge.hpp"
#include "game/world/scene_run.hpp"
#include "support/allocation_counter.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kLineSpacing = 8.f;
// The lines in play at once, about what four blocks hold; a line the player has passed moves
// to the far end, as the spawner recycles its blocks.
constexpr int kLines = 120;

struct Line {
    engine::GameObject* object;
    CollectableItem* coin;  // null for an obstacle line
};

struct RunWorld {
    engine::Runtime rt;
    PlayerController* player = nullptr;
    Spawner* spawner = nullptr;
    std::vector<Line> lines;
    size_t oldest = 0;
    float farZ = 0;

    // Moves the lines the player has left behind to the far end.
    void Recycle() {
        const float behind = player->transform().position().z - 30.f;
        while (lines[oldest].object->transform().position().z < behind) {
            Line& l = lines[oldest];
            farZ += kLineSpacing;
            glm::vec3 p = l.object->transform().position();
            p.z = farZ;
            l.object->transform().SetPosition(p);
            if (l.coin) {
                l.coin->hasBeenCollected = false;
                l.coin->visibleBody->SetActive(true);
                spawner->coinPositions.push_back(p);
            }
            oldest = (oldest + 1) % lines.size();
        }
    }

    RunWorld() {
        engine::Log::SetConsoleEnabled(false);
        rt.AddSystem<engine::PhysicsSystem>();
        world::UseSceneRun(rt);
        auto* managers = engine::GameObject::Create("Managers");
        auto* score = managers->AddComponent<Floatwell::Core::ScoreManager>();
        score->coinsData = {{"COIN", 1}};
        score->Init();
        score->AfterManagersInit();
        auto* states = managers->AddComponent<Floatwell::Core::StateManager>();
        states->Init();
        states->AfterManagersInit();
        states->MakeCurrent(states->stateGame.get());

        auto* object = engine::GameObject::Create("Player");
        object->SetActive(false);
        object->transform().SetLocalScale(glm::vec3(PlayerController::kNormalScale));
        object->AddComponent<engine::Rigidbody>();
        object->AddComponent<engine::SphereCollider>()->isTrigger = true;
        PlayerController::Tuning tuning;
        tuning.invincible = true;
        tuning.movementSpeed = 230.f;
        player = object->AddComponent<PlayerController>(PlayerController::Parts{}, tuning);
        // The player finds its spawner as it wakes.
        spawner = engine::GameObject::Create("Spawner")->AddComponent<Spawner>();
        object->SetActive(true);
        player->SetComboBadge(world::BuildComboBadge(object));

        for (int line = 0; line < kLines; ++line) {
            const float z = 20.f + kLineSpacing * line;
            farZ = z;
            if (line % 3 != 2) {
                auto* coin = engine::GameObject::Create("COIN");
                coin->SetTag("collectableItem");
                coin->transform().SetPosition({0, 0, z});
                coin->AddComponent<engine::SphereCollider>()->SetRadius(1.f);
                auto* item = coin->AddComponent<CollectableItem>();
                item->spawnId = "COIN";
                item->visibleBody = engine::GameObject::Create("Globo", coin);
                spawner->coinPositions.push_back({0, 0, z});
                lines.push_back({coin, item});
            } else {
                auto* obstacle = engine::GameObject::Create("Obstacle");
                obstacle->SetTag("damageItem");
                obstacle->transform().SetPosition({6, 0, z});
                obstacle->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
                obstacle->AddComponent<DamagingItem>();
                lines.push_back({obstacle, nullptr});
            }
        }
        rt.Frame(kFrame);
        player->StartMoving();
        rt.input().PointerDown({500, 500});
        for (int i = 0; i < 120; ++i) {  // the first coins, combos and bursts
            rt.Frame(kFrame);
            Recycle();
        }
    }
};

void BM_PlayerFrame(benchmark::State& state) {
    RunWorld world;
    long frames = 0;
    const long before = bench::AllocationsSoFar();
    float x = 500.f;
    for (auto _ : state) {
        x = x > 560.f ? 440.f : x + 1.f;  // a finger swaying a little
        world.rt.input().PointerMove({x, 500});
        world.rt.Frame(kFrame);
        world.Recycle();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationsSoFar() - before) / static_cast<double>(frames);
    state.counters["combo"] = world.player->ComboNumber();
}
// About a minute and a half of a run; the spawner's coin list holds that many coins unresized.
BENCHMARK(BM_PlayerFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
