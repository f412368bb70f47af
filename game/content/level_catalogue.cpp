/*
 * Loads the songs, their grids and the block levels, and joins them into playable levels. Order
 * matters: the songs tell which grid files to open and how long each song is, and the block levels
 * are checked against those lengths. The steps share one problem list, and a problem found while
 * reading the files ends the load before a playable level is built. LoadLevelCatalogueForGame
 * turns that list into error lines and a verdict, and InstallLevelCatalogue hands the finished
 * levels to BlockLevelsLogic.
 */
#include "game/content/level_catalogue.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/level_grids_file.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/block_plan_bounds.hpp"
#include "game/level/level_block_parts_creator.hpp"
#include "game/level/level_song_items_config.hpp"

namespace {

// The short form for messages, such as levels/block_levels.json, without the content folder.
std::string Shown(std::string_view fileName) {
    return std::string(kLevelsFolder) + "/" + std::string(fileName);
}

// The worst runs a plan can give over its song's grids: too long for the song's tables, or too
// short to hold its forced kinds away from the first block.
void CheckRunLengths(const BlockLevelDescription& level, size_t index,
                     const LevelSongItemsConfig& grids, const std::string& gridsFile,
                     LevelContentProblems& problems) {
    std::vector<const ItemGrid*> easy;
    for (const ItemGrid& grid : grids.slides) easy.push_back(&grid);
    // The plan and the total units of the slides bound a run: its longest form is tested against
    // the item tables, its shortest against the room for forced kinds.
    const RunLengthBounds bounds = PlanRunLengthBounds(
        level.blockPartsDatas, LevelBlockPartsCreator::TotalAmountOfUnits(easy));
    const std::string where =
        fmt::format("{}[{}]", BlockLevelsListName(level.blockDifficulty), index);
    const std::string shown = Shown(kBlockLevelsFileName);
    // The lengths come from the song's grids as much as from the plan: both files are named.
    if (bounds.mostBlocks > kMostBlocksForTheTables)
        problems.push_back(
            {shown, where,
             fmt::format("a run can have {} blocks and need {} item tables; a song has {} (runs "
                         "of at most {} blocks), so its last planned blocks would never be shown "
                         "(over the grids of {})",
                         bounds.mostBlocks, TablesNeeded(bounds.mostBlocks), kSectionsPerSong,
                         kMostBlocksForTheTables, gridsFile)});
    // Timed blocks take up room too, but a plan without forced placements is never reported here.
    // With 3 forced and 2 timed blocks, a room of 5 is enough and a room of 4 is not.
    const int placements = bounds.forcedPlacements + bounds.timedPlacements;
    const int room = StraightSlotsForForcedKinds(bounds.fewestBlocks);
    if (bounds.forcedPlacements > 0 && placements > room)
        problems.push_back(
            {shown, where,
             fmt::format("a run can be as short as {} blocks, with room for {} forced or timed "
                         "blocks between its first block and its last two; the plan places {}, "
                         "so a forced kind can land on block 0 (over the grids of {})",
                         bounds.fewestBlocks, room, placements, gridsFile)});
}

// The file a song's grids were read from, as shown to the designer.
std::string GridsFileOf(const std::vector<LevelSongInfo>& songs, MusicID song) {
    // Falls back to the song list's own file when no entry has this id.
    for (const LevelSongInfo& info : songs)
        if (info.id == song) return Shown(info.fileName + ".json");
    return "songs.json";
}

}  // namespace

std::string LevelSongFilePath(const std::string& contentDir, const LevelSongInfo& song) {
    return engine::paths::JoinPath(engine::paths::JoinPath(contentDir, std::string(kLevelsFolder)),
                                   song.fileName + ".json");
}

LevelCatalogue LoadLevelCatalogue(const std::string& contentDir, const LevelLookLibrary& looks,
                                  LevelContentProblems& problems) {
    LevelCatalogue catalogue;
    // The caller's list may already hold problems, so the count is compared later instead of
    // testing for an empty list.
    const size_t problemsBefore = problems.size();
    catalogue.songs =
        LoadLevelSongCatalogue(engine::paths::JoinPath(contentDir, "songs.json"), problems);

    for (const LevelSongInfo& song : catalogue.songs) {
        const std::string shown = Shown(song.fileName + ".json");
        auto grids =
            LoadLevelSongGrids(LevelSongFilePath(contentDir, song), shown, song.id, problems);
        // The splash must come while the music still plays.
        if (grids && grids->placement == ItemPlacement::Beats &&
            grids->beats.splashSeconds > song.seconds)
            problems.push_back({shown, "splashAt",
                                fmt::format("{:.3f} s comes after the song ends ({:.3f} s)",
                                            grids->beats.splashSeconds, song.seconds)});
        catalogue.songGrids[static_cast<size_t>(song.id)] = std::move(grids);
    }

    const std::string blocksPath =
        engine::paths::JoinPath(engine::paths::JoinPath(contentDir, std::string(kLevelsFolder)),
                                std::string(kBlockLevelsFileName));
    // Read even when songs or grids had problems, so one load reports on all the files.
    catalogue.description = LoadBlockLevelsFile(blocksPath, Shown(kBlockLevelsFileName),
                                                SongSecondsById(catalogue.songs), problems);
    // Building needs validated names and songs, so blockLevels stays empty here, while songs,
    // grids and description keep what was read.
    if (problems.size() != problemsBefore) return catalogue;

    for (int d = 0; d < kDifficultyCount; ++d) {
        for (const BlockLevelDescription& description :
             catalogue.description.levels[static_cast<size_t>(d)]) {
            // Indexing by song is sound because the checks passed above tie each level's song to
            // its position in the list.
            const auto& grids = catalogue.songGrids[static_cast<size_t>(description.song)];
            // A level on the beat takes its length from its song, not from its tables.
            if (grids && grids->placement == ItemPlacement::Lines)
                CheckRunLengths(description, catalogue.blockLevels[static_cast<size_t>(d)].size(),
                                *grids, GridsFileOf(catalogue.songs, description.song), problems);
            // A run length problem does not stop the building, so a full blockLevels does not
            // prove success; callers must look at `problems`. The push comes last because the size
            // of the list before it serves as this level's index in CheckRunLengths.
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
    // A standard exception thrown during the load becomes one more problem line instead of leaving
    // this function. The assignment has not happened then, so `catalogue` keeps its earlier
    // content.
    try {
        catalogue = LoadLevelCatalogue(contentDir, looks, problems);
    } catch (const std::exception& e) {
        problems.push_back({contentDir, {}, e.what()});
    }
    // When the result is false, `catalogue` may be partly filled and should not be installed.
    if (problems.empty()) return true;
    for (const std::string& line : ProblemLines(problems))
        engine::Log::Error("Error: level content: " + line);
    engine::Log::Error("Error: the level content has " + std::to_string(problems.size()) +
                       " problem(s); the game cannot start");
    return false;
}

void InstallLevelCatalogue(const LevelCatalogue& catalogue, const LevelLookLibrary& looks,
                           BlockLevelsLogic& blockLevels) {
    // Positions 0, 1 and 2 are the values of EASY, MEDIUM and HARD, the order in which
    // LoadLevelCatalogue filled the lists.
    blockLevels.easyBlockLevels = catalogue.blockLevels[0];
    blockLevels.mediumBlockLevels = catalogue.blockLevels[1];
    blockLevels.hardBlockLevels = catalogue.blockLevels[2];
    blockLevels.theChosenOne_transitionMaterial_water = looks.Find(kWaterBlendLook);
    blockLevels.theChosenOne_transitionMaterial_slide = looks.Find(kSlideBlendLook);
    blockLevels.theChosenOne_transitionMaterial_sky = looks.Find(kSkyBlendLook);
    blockLevels.SetCatalogueSongSeconds(SongSecondsById(catalogue.songs));
}

// Walks the lists in difficulty order, so with n levels in each, medium level 2 lands at n + 2. It
// reads the description, not blockLevels, and counts a kind even if its entry has probability 0 or
// timesToAppear 0.
std::vector<std::set<BlockType>> KindsByLevel(const LevelCatalogue& catalogue) {
    std::vector<std::set<BlockType>> kinds;
    for (const auto& levels : catalogue.description.levels)
        for (const BlockLevelDescription& level : levels) {
            std::set<BlockType> used{BlockType::NORMAL, BlockType::POOL};
            for (const BlockPartData& entry : level.blockPartsDatas) used.insert(entry.blockType);
            kinds.push_back(std::move(used));
        }
    return kinds;
}
