#include "game/levelmaking/planned_run.hpp"

#include "engine/core/random.hpp"
#include "game/content/block_rides.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

// The level stands alone in the logic at index 0; its rides are those of its real index.
class OneLevel : public LevelRunEnvironment {
public:
    OneLevel(const LevelRunEnvironment& rides, int levelIndex)
        : rides_(rides), levelIndex_(levelIndex) {}
    BlockRide RideOf(int, BlockType kind) const override {
        return rides_.RideOf(levelIndex_, kind);
    }

private:
    const LevelRunEnvironment& rides_;
    int levelIndex_;
};

// The song's length, whatever song it is: ours or a player's own.
class OneSongLength : public SongLengthSource {
public:
    explicit OneSongLength(float seconds) : seconds_(seconds) {}
    float SongLengthSeconds(int) const override { return seconds_; }

private:
    float seconds_;
};

}  // namespace

PlannedRun PlanRun(const BlockLevelDescription& description, int levelIndex,
                   const std::shared_ptr<LevelSongItemsConfig>& grids, float songSeconds,
                   const SpawnerContent& spawning, uint64_t seed) {
    const LevelLookLibrary looks;
    const ContentRunEnvironment rides(spawning);
    const OneLevel environment(rides, levelIndex);
    BlockLevelsLogic logic;
    logic.SetEnvironment(&environment);
    BlockLevelPtr level = MakeBlockLevel(description, looks);
    level->levelSongItemsConfig = grids;
    logic.blockLevels = {level};
    // Placing blocks reads only the easy grids; the derivation is not needed.
    std::vector<const ItemGrid*> easy;
    for (const ItemGrid& grid : grids->slides) easy.push_back(&grid);
    for (auto* container :
         {&logic.blockDifficultyContainerEasy, &logic.blockDifficultyContainerNormal,
          &logic.blockDifficultyContainerHard})
        container->tableItemsConfigsByLevel[level.get()] = easy;
    const OneSongLength length(songSeconds);
    logic.SetSongLengths(&length);
    logic.currentLevelIndex = 0;

    // Planning draws from the game's shared source; it is left as it was found, so planning a
    // level (an import in the menu) never changes what the player's next run draws.
    const engine::RandomSource before = engine::Random::Shared();
    engine::Random::Seed(seed);
    logic.ResetRunState();
    logic.SetNextBlockStepIndex();
    logic.FillLevelBlocks();
    PlannedRun run;
    if (logic.beatPool) run.pool = *logic.beatPool;
    run.preview = PreviewRun(logic);
    logic.songIsFinished = false;
    logic.lineCounter = -1;
    engine::Random::Shared() = before;

    const LevelRunEnvironment defaults;
    const int first = logic.beatPool ? logic.BeatInitialBlocks() : defaults.InitialBlocks();
    run.timeline.Start(run.preview.blocks.empty() ? 0.f : run.preview.blocks.front().z,
                       defaults.PlayerStartZ(), run.preview.blocks.size());
    for (size_t i = 0; i < run.preview.blocks.size(); ++i) {
        const PreviewBlock& b = run.preview.blocks[i];
        run.timeline.Add(environment.RideOf(0, b.blockType), b.z);
        const int recycled = static_cast<int>(i) - first;
        run.blockCounters.push_back(defaults.InitialBlocks() + std::max(recycled, 0));
    }
    return run;
}
