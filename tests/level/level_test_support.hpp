#pragma once
// Builders for the level tests: item grids written as whole-level lines, levels with a given
// length in units, and a logic with one level ready to run.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/level/block_levels_logic.hpp"
#include "game/level/level_run_environment.hpp"
#include "game/level/level_song_items_config.hpp"

namespace level_test {

// Puts `value` at whole-level line `line` (travel order), lane `lane`, of the easy grids.
inline void SetWholeLine(LevelSongItemsConfig& config, int line, int lane, int32_t value) {
    const int grid = line / kSectionLines;
    const int gridLine = kSectionLines - 1 - line % kSectionLines;
    config.slides[static_cast<size_t>(grid)].Set(lane, gridLine, value);
}

// A whole-level line written as 5 digits, lane 0 first.
inline std::string LineText(const ItemGrid& whole, int line) {
    std::string text;
    for (int lane = 0; lane < whole.Lanes(); ++lane)
        text += static_cast<char>('0' + whole.At(lane, line));
    return text;
}

// Easy grids whose level length is `units` (3 per filled grid before the last, 0 to 2 for the
// last one by how far down its items reach, minus 3). Valid for 0 <= units <= 86.
inline std::shared_ptr<LevelSongItemsConfig> ConfigWithUnits(int units) {
    auto config = std::make_shared<LevelSongItemsConfig>();
    const int grids = (units + 6) / 3;
    const int lastShare = (units + 6) % 3;
    for (int g = 0; g + 1 < grids; ++g) config->slides[static_cast<size_t>(g)].Set(2, 17, 1);
    const int lowestLine = lastShare == 2 ? 1 : lastShare == 1 ? 6 : 12;
    config->slides[static_cast<size_t>(grids - 1)].Set(2, lowestLine, 1);
    return config;
}

inline std::shared_ptr<BlockLevel> LevelWith(std::shared_ptr<LevelSongItemsConfig> config,
                                             std::vector<BlockPartData> plan = {},
                                             BlockDifficulty difficult = BlockDifficulty::EASY) {
    auto level = std::make_shared<BlockLevel>();
    level->levelSongItemsConfig = std::move(config);
    level->blockPartsDatas = std::move(plan);
    level->blockDifficulty = difficult;
    level->waterMaterials = {std::make_shared<engine::Material>("water", "water_lagoon")};
    level->slideMaterials = {std::make_shared<engine::Material>("slide", "slide_sunny")};
    return level;
}

// A logic whose only level is `level`, built and selected, with a song of `songSeconds`.
// Every block takes one second of the song to ride, and the player sets off at the first block:
// a run of n blocks lasts n seconds.
struct SecondPerBlock : LevelRunEnvironment {
    BlockRide RideOf(int, BlockType) const override {
        return BlockRide::Straight(run_geometry::kRunSpeed);
    }
    float FirstBlockZ() const override { return 0.f; }
};

struct OneLevel {
    BlockLevelsLogic logic;
    OneLevel(std::shared_ptr<BlockLevel> level, float songSeconds = 100.f) {
        level->song = MusicID::SUNNY_SPLASH;
        logic.easyBlockLevels = {std::move(level)};
        std::array<float, kMusicIdCount> seconds{};
        seconds[0] = songSeconds;
        logic.SetCatalogueSongSeconds(seconds);
        logic.BuildBlockLevels();
        logic.currentLevelIndex = 0;
    }
};

inline BlockPartData Random(BlockType type, int32_t weight) {
    BlockPartData d;
    d.blockType = type;
    d.hasRandomness = true;
    d.probability = weight;
    return d;
}
inline BlockPartData Forced(BlockType type, int32_t times) {
    BlockPartData d;
    d.blockType = type;
    d.forceToAppear = true;
    d.timesToAppear = times;
    return d;
}
inline BlockPartData Timed(BlockType type, float seconds, bool forced = false) {
    BlockPartData d;
    d.blockType = type;
    d.hasSpecificTime = true;
    d.specificTime = seconds;
    d.forceToAppear = forced;
    return d;
}

}  // namespace level_test
