// Recycling a block: the oldest block back to its pool and the next one placed ahead with its
// six item lines, on the shipped block designs with the physics world on. What it costs and what
// it allocates once the pools have grown to a run's size (there should be nothing).

#include <benchmark/benchmark.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/core/spawner_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/spawn_templates.hpp"
#include "support/allocation_counter.hpp"

namespace {

struct RecycleWorld {
    engine::Runtime rt;
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    BlockLevelsManager* levels = nullptr;
    SpawnerManager* spawnerManager = nullptr;
    Floatwell::Core::StateManager* states = nullptr;
    Spawner* spawner = nullptr;

    RecycleWorld() {
        rt.AddSystem<engine::PhysicsSystem>();
        levels = engine::GameObject::Create("BlockLevelsManager", managers)
                     ->AddComponent<BlockLevelsManager>();
        levels->Init();
        auto grids = std::make_shared<LevelSongItemsConfig>();
        const char* lines[] = {"10201", "01010", "00000", "20102", "11011", "00200"};
        for (auto& grid : grids->slides)
            for (int line = 0; line < 18; ++line)
                for (int lane = 0; lane < 5; ++lane)
                    grid.Set(lane, line, lines[line % 6][lane] - '0');
        auto level = std::make_shared<BlockLevel>();
        level->levelSongItemsConfig = grids;
        level->waterMaterials = {std::make_shared<engine::Material>("water", "w")};
        level->slideMaterials = {std::make_shared<engine::Material>("slide", "s")};
        levels->easyBlockLevels = {level};
        levels->BuildBlockLevels();
        levels->currentLevelIndex = 0;

        states = engine::GameObject::Create("StateManager", managers)
                     ->AddComponent<Floatwell::Core::StateManager>();
        states->Init();
        states->AfterManagersInit();
        states->MakeCurrent(states->stateGame.get());

        spawnerManager =
            engine::GameObject::Create("SpawnerManager", managers)->AddComponent<SpawnerManager>();
        const SpawnerContent content = content::LoadSpawnerContent(
            FLOATWELL_SOURCE_DIR "/content",
            std::vector<std::set<BlockType>>(75, {BlockType::NORMAL, BlockType::POOL}));
        world::InstallSpawning(*spawnerManager, content);
        spawnerManager->Init();
        spawnerManager->AfterManagersInit();
        spawner = world::MakeSpawner();
        rt.Frame(1 / 60.f);
    }

    // A fresh run of straight blocks, long enough for every table of the song.
    void StartRun() {
        spawner->MoveRemainingBlocksToPool();
        levels->ResetRunState();
        BlockLevelsManager::songIsFinished = false;
        levels->levelBlockPartsDataInfo.assign(90, BlockPartDataRuntimeInfo{});
        spawner->swimPoolShown = false;
        spawner->coinPositions.clear();  // a new scene's spawner starts with none
        spawner->blockTypeDataIndex = 0;
        spawner->blocksCounter = spawner->initialNumberOfBlocks;
        spawner->LayOutInitialBlocks();
    }
};

void BM_RecycleABlock(benchmark::State& state) {
    RecycleWorld w;
    // One whole run first, so every pool holds what a run needs.
    w.StartRun();
    while (!w.spawner->swimPoolShown) w.spawner->MoveBlockToPool();
    w.StartRun();
    long recycled = 0, allocations = 0;
    for (auto _ : state) {
        if (w.spawner->swimPoolShown) {
            state.PauseTiming();
            w.StartRun();
            state.ResumeTiming();
        }
        const long before = bench::AllocationsSoFar();
        w.spawner->MoveBlockToPool();
        allocations += bench::AllocationsSoFar() - before;
        ++recycled;
    }
    state.counters["allocs_per_recycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(recycled));
}
BENCHMARK(BM_RecycleABlock);

// Where a recycle's rare allocation comes from: counted per batch of runs, so growth that never
// settles shows as a count that keeps coming back.
void BM_AllocationsPerBatchOfRuns(benchmark::State& state) {
    RecycleWorld w;
    for (auto _ : state) {
        long allocations = 0;
        for (int run = 0; run < 20; ++run) {
            w.StartRun();
            while (!w.spawner->swimPoolShown) {
                const long before = bench::AllocationsSoFar();
                w.spawner->MoveBlockToPool();
                allocations += bench::AllocationsSoFar() - before;
            }
        }
        // The first batch grows the pools; the later ones show what stays.
        state.counters["allocs_in_last_20_runs"] = static_cast<double>(allocations);
    }
}
BENCHMARK(BM_AllocationsPerBatchOfRuns)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
