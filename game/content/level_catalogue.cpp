#include "game/content/level_catalogue.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

std::string Shown(std::string_view fileName) {
    return std::string(kLevelsFolder) + "/" + std::string(fileName);
}

}  // namespace

std::string LevelSongFilePath(const std::string& contentDir, const LevelSongInfo& song) {
    return engine::paths::JoinPath(engine::paths::JoinPath(contentDir, std::string(kLevelsFolder)),
                                   song.fileName + ".json");
}

LevelCatalogue LoadLevelCatalogue(const std::string& contentDir, const LevelLookLibrary& looks,
                                  LevelContentProblems& problems) {
    LevelCatalogue catalogue;
    const size_t problemsBefore = problems.size();
    catalogue.songs =
        LoadLevelSongCatalogue(engine::paths::JoinPath(contentDir, "songs.json"), problems);

    for (const LevelSongInfo& song : catalogue.songs)
        catalogue.songGrids[static_cast<size_t>(song.id)] = LoadLevelSongGrids(
            LevelSongFilePath(contentDir, song), Shown(song.fileName + ".json"), song.id, problems);

    const std::string blocksPath =
        engine::paths::JoinPath(engine::paths::JoinPath(contentDir, std::string(kLevelsFolder)),
                                std::string(kBlockLevelsFileName));
    catalogue.description = LoadBlockLevelsFile(blocksPath, Shown(kBlockLevelsFileName),
                                                SongSecondsById(catalogue.songs), problems);
    if (problems.size() != problemsBefore) return catalogue;

    for (int d = 0; d < kDifficultyCount; ++d) {
        for (const BlockLevelDescription& description :
             catalogue.description.levels[static_cast<size_t>(d)]) {
            BlockLevelPtr level = MakeBlockLevel(description, looks);
            level->levelSongItemsConfig = catalogue.songGrids[static_cast<size_t>(level->song)];
            catalogue.blockLevels[static_cast<size_t>(d)].push_back(std::move(level));
        }
    }
    return catalogue;
}

bool LoadLevelCatalogueForGame(const std::string& contentDir, const LevelLookLibrary& looks,
                               LevelCatalogue& catalogue) {
    LevelContentProblems problems;
    try {
        catalogue = LoadLevelCatalogue(contentDir, looks, problems);
    } catch (const std::exception& e) {
        problems.push_back({contentDir, {}, e.what()});
    }
    if (problems.empty()) return true;
    for (const LevelContentProblem& problem : problems)
        engine::Log::Error("Error: level content: " + problem.Text());
    engine::Log::Error("Error: the level content has " + std::to_string(problems.size()) +
                       " problem(s); the game cannot start");
    return false;
}

void InstallLevelCatalogue(const LevelCatalogue& catalogue, const LevelLookLibrary& looks,
                           BlockLevelsLogic& blockLevels) {
    blockLevels.easyBlockLevels = catalogue.blockLevels[0];
    blockLevels.mediumBlockLevels = catalogue.blockLevels[1];
    blockLevels.hardBlockLevels = catalogue.blockLevels[2];
    blockLevels.theChosenOne_transitionMaterial_water = looks.Find(kWaterBlendLook);
    blockLevels.theChosenOne_transitionMaterial_tobogan = looks.Find(kSlideBlendLook);
    blockLevels.theChosenOne_transitionMaterial_sky = looks.Find(kSkyBlendLook);
    blockLevels.SetCatalogueSongSeconds(SongSecondsById(catalogue.songs));
}
