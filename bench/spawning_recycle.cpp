// Recycling a block as the frames see it: the oldest block back to its pool and the next one
// placed ahead with its six item lines (the frame of the move trigger), then the frames after it
// that give the parked block's items back and lay the new ones, on the shipped block designs
// with the physics world on. Per difficulty (the same easy grid, derived for medium and hard as
// the game derives it): the recycle frame's mean, the frames after it (how many, mean, 99th
// percentile), the slowest frame of all, and what a recycle allocates once the pools have grown
// to a run's size (there should be nothing).
//
//   taskset -c 3 build/bin/bench_spawning_recycle

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/level_song_items_config.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/spawn_pool_manager.hpp"
#include "game/spawning/spawner.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/world/scene_run.hpp"
#include "game/world/spawn_templates.hpp"
#include "support/allocation_counter.hpp"

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;

struct RecycleWorld {
    engine::Runtime rt;
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    BlockLevelsManager* levels = nullptr;
    SpawnerManager* spawnerManager = nullptr;
    Floatwell::Core::StateManager* states = nullptr;
    Spawner* spawner = nullptr;

    explicit RecycleWorld(BlockDifficulty difficulty) {
        // The song's end says "Last table." every run; printing it would count as the recycle's.
        engine::Log::SetConsoleEnabled(false);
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
        level->blockDifficulty = difficulty;
        level->waterMaterials = {std::make_shared<engine::Material>("water", "w")};
        level->slideMaterials = {std::make_shared<engine::Material>("slide", "s")};
        switch (difficulty) {
            case BlockDifficulty::EASY:
                levels->easyBlockLevels = {level};
                break;
            case BlockDifficulty::MEDIUM:
                levels->mediumBlockLevels = {level};
                break;
            case BlockDifficulty::HARD:
                levels->hardBlockLevels = {level};
                break;
        }
        levels->BuildBlockLevels();
        levels->currentLevelIndex = 0;

        world::UseSceneRun(engine::Runtime::Current());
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
        // As a run's start does: the pools hold what the row and one recycle under way can use.
        spawnerManager->WarmPools(0, spawner->initialNumberOfBlocks);
        rt.Frame(kFrameSeconds);
    }

    // A fresh run of straight blocks, long enough for every table of the song.
    void StartRun() {
        spawner->MoveRemainingBlocksToPool();
        levels->ResetRunState();
        levels->songIsFinished = false;
        levels->levelBlockPartsDataInfo.assign(90, BlockPartDataRuntimeInfo{});
        spawner->swimPoolShown = false;
        spawner->coinPositions.clear();  // a new scene's spawner starts with none
        spawner->blockTypeDataIndex = 0;
        spawner->blocksCounter = spawner->initialNumberOfBlocks;
        spawner->LayOutInitialBlocks();
    }

    // One recycle and the frames that finish its work.
    void Recycle() {
        spawner->MoveBlockToPool();
        rt.Frame(kFrameSeconds);
        while (spawner->LayingOut()) rt.Frame(kFrameSeconds);
    }
};

double Micros(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from)
        .count();
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t at =
        std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

void BM_RecycleABlock(benchmark::State& state) {
    const auto difficulty = static_cast<BlockDifficulty>(state.range(0));
    RecycleWorld w(difficulty);
    // One whole run first, so every pool holds what a run needs.
    w.StartRun();
    while (!w.spawner->swimPoolShown) w.Recycle();
    w.StartRun();
    std::vector<double> recycleFrames, laterFrames;
    recycleFrames.reserve(1 << 16);
    laterFrames.reserve(1 << 18);
    long recycled = 0, allocations = 0;
    for (auto _ : state) {
        if (w.spawner->swimPoolShown) {
            state.PauseTiming();
            w.StartRun();
            state.ResumeTiming();
        }
        const long before = bench::AllocationsSoFar();
        auto start = std::chrono::steady_clock::now();
        w.spawner->MoveBlockToPool();
        w.rt.Frame(kFrameSeconds);
        const double recycleFrame = Micros(start);
        while (w.spawner->LayingOut()) {
            start = std::chrono::steady_clock::now();
            w.rt.Frame(kFrameSeconds);
            laterFrames.push_back(Micros(start));
        }
        allocations += bench::AllocationsSoFar() - before;
        if (recycleFrames.size() < recycleFrames.capacity()) recycleFrames.push_back(recycleFrame);
        ++recycled;
    }
    std::vector<double> all = recycleFrames;
    all.insert(all.end(), laterFrames.begin(), laterFrames.end());
    state.counters["recycle_frame_us"] = Mean(recycleFrames);
    state.counters["later_frames"] =
        static_cast<double>(laterFrames.size()) / static_cast<double>(recycled);
    state.counters["later_mean_us"] = Mean(laterFrames);
    state.counters["later_p99_us"] = Percentile(laterFrames, 0.99);
    state.counters["p99_us"] = Percentile(all, 0.99);
    state.counters["max_us"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    state.counters["allocs_per_recycle"] =
        static_cast<double>(allocations) / static_cast<double>(recycled);
    state.SetLabel(std::string(EnumName(difficulty)));
}
BENCHMARK(BM_RecycleABlock)
    ->ArgName("difficulty")
    ->DenseRange(0, 2)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Where a recycle's rare allocation comes from: counted per batch of runs, so growth that never
// settles shows as a count that keeps coming back.
void BM_AllocationsPerBatchOfRuns(benchmark::State& state) {
    RecycleWorld w(BlockDifficulty::HARD);
    for (auto _ : state) {
        long allocations = 0;
        for (int run = 0; run < 20; ++run) {
            w.StartRun();
            while (!w.spawner->swimPoolShown) {
                const long before = bench::AllocationsSoFar();
                w.Recycle();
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
