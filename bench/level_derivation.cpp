// Start-up and run-start costs of the level generation: loading the level catalogue, deriving
// every level's medium and hard grids (what the block levels manager does after the managers are
// up), and building one run's block plan with its looks.

#include <benchmark/benchmark.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/content/level_catalogue.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

const std::string kContent = std::string(FLOATWELL_SOURCE_DIR "/content");

const LevelCatalogue& Catalogue(const LevelLookLibrary& looks) {
    static LevelCatalogue catalogue = [&] {
        LevelContentProblems problems;
        LevelCatalogue c = LoadLevelCatalogue(kContent, looks, problems);
        if (!problems.empty()) engine::Log::Error(problems.front().Text());
        return c;
    }();
    return catalogue;
}

void BM_LoadLevelCatalogue(benchmark::State& state) {
    const LevelLookLibrary looks;
    for (auto _ : state) {
        LevelContentProblems problems;
        LevelCatalogue catalogue = LoadLevelCatalogue(kContent, looks, problems);
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_LoadLevelCatalogue)->Unit(benchmark::kMillisecond);

// All 75 levels; the three levels of a song share its grids, so each song is derived 3 times.
void BM_DeriveEveryLevelAtStartUp(benchmark::State& state) {
    const LevelLookLibrary looks;
    const LevelCatalogue& catalogue = Catalogue(looks);
    engine::Random::Seed(1);
    for (auto _ : state) {
        BlockLevelsLogic logic;
        InstallLevelCatalogue(catalogue, looks, logic);
        logic.BuildBlockLevels();
        benchmark::DoNotOptimize(logic.blockLevels.data());
    }
    state.counters["levels"] = 75;
}
BENCHMARK(BM_DeriveEveryLevelAtStartUp)->Unit(benchmark::kMillisecond);

void BM_DeriveOneSong(benchmark::State& state) {
    const LevelLookLibrary looks;
    LevelSongItemsConfig& config = *Catalogue(looks).songGrids[0];
    engine::Random::Seed(1);
    for (auto _ : state) {
        config.Init();
        benchmark::DoNotOptimize(config.slidesHard[0]);
    }
}
BENCHMARK(BM_DeriveOneSong)->Unit(benchmark::kMicrosecond);

// The longest starter level (LIFEGUARD_LOOP, hard): its plan, looks and blends.
void BM_BuildOneBlockPlan(benchmark::State& state) {
    const LevelLookLibrary looks;
    BlockLevelsLogic logic;
    InstallLevelCatalogue(Catalogue(looks), looks, logic);
    logic.BuildBlockLevels();
    logic.currentLevelIndex = 50 + 13;
    engine::Random::Seed(1);
    for (auto _ : state) {
        logic.FillLevelBlocks();
        benchmark::DoNotOptimize(logic.levelBlockPartsDataInfo.data());
    }
    state.counters["blocks"] = static_cast<double>(logic.levelBlockPartsDataInfo.size());
}
BENCHMARK(BM_BuildOneBlockPlan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
