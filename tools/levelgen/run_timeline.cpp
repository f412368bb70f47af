/*
 * Measures a level plan by placing its blocks with a BlockLevelsLogic and previewing the run.
 * PlaceholderGrids supplies one-coin grids that stand for a wanted level length, and SimulateRun
 * turns a plan and its grids into a timeline. The draws depend on the engine's shared random
 * state, which SimulateRun seeds first.
 */
#include "run_timeline.hpp"

#include "engine/core/random.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

std::shared_ptr<LevelSongItemsConfig> PlaceholderGrids(int units) {
    auto config = std::make_shared<LevelSongItemsConfig>();
    const int grids = (units + 6) / 3;
    const int lastShare = (units + 6) % 3;
    for (int g = 0; g + 1 < grids; ++g) config->tobogans[static_cast<size_t>(g)].Set(2, 17, 1);
    const int lowestLine = lastShare == 2 ? 1 : lastShare == 1 ? 6 : 12;
    config->tobogans[static_cast<size_t>(grids - 1)].Set(2, lowestLine, 1);
    return config;
}

RunTimeline SimulateRun(const BlockLevelDescription& description,
                        const std::shared_ptr<LevelSongItemsConfig>& grids, float songSeconds,
                        uint64_t seed) {
    const LevelLookLibrary looks;
    BlockLevelsLogic logic;
    BlockLevelPtr level = MakeBlockLevel(description, looks);
    level->levelSongItemsConfig = grids;
    logic.blockLevels = {level};
    // The plan only reads the easy grids; the derivation is not needed to place blocks.
    std::vector<const ItemGrid*> easy;
    for (const ItemGrid& grid : grids->tobogans) easy.push_back(&grid);
    for (auto* container :
         {&logic.blockDifficultContainerEasy, &logic.blockDifficultContainerNormal,
          &logic.blockDifficultContainerHard})
        container->tableItemsConfigsByLevel[level.get()] = easy;
    std::array<float, kMusicIdCount> seconds{};
    seconds[static_cast<size_t>(description.song)] = songSeconds;
    logic.SetCatalogueSongSeconds(seconds);
    logic.currentLevelIndex = 0;

    engine::Random::Seed(seed);
    logic.ResetRunState();
    logic.SetNextBlockStepIndex();
    logic.FillLevelBlocks();
    RunTimeline timeline;
    timeline.sequenceBlocks = static_cast<int>(logic.levelBlockPartsDataInfo.size());
    timeline.preview = PreviewRun(logic);
    // Static fields outlive `logic`, so whatever this run left in them would carry over into the
    // next simulation.
    BlockLevelsLogic::songIsFinished = false;
    BlockLevelsLogic::lineCounter = -1;
    return timeline;
}
