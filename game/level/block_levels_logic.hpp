#pragma once
// The state that ties a run's slide to its song: which level is played, the run's blocks with
// their looks, which item table is being laid out and how many of its lines are left, and
// whether the song's items are used up so that the pool must come. BlockLevelsManager is the
// component that carries this state in the game; the logic lives here so it runs without a
// scene.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/material.hpp"
#include "game/level/block_level.hpp"
#include "game/level/flying_object_schedule.hpp"
#include "game/level/level_run_environment.hpp"
#include "game/level/run_timeline.hpp"
#include "game/level/song_beats.hpp"
#include "game/level/song_length_source.hpp"

class LevelSongItemsConfig;

class BlockLevelsLogic {
public:
    BlockLevelsLogic();
    virtual ~BlockLevelsLogic() = default;
    BlockLevelsLogic(const BlockLevelsLogic&) = delete;
    BlockLevelsLogic& operator=(const BlockLevelsLogic&) = delete;

    // Authored.
    std::vector<BlockLevelPtr> easyBlockLevels;
    std::vector<BlockLevelPtr> mediumBlockLevels;
    std::vector<BlockLevelPtr> hardBlockLevels;
    // The player's own songs' levels, three a song: they come after the catalogue's.
    std::vector<BlockLevelPtr> mySongsBlockLevels;
    // Templates of the blend materials made where a run's water, slide or sky look changes.
    engine::MaterialPtr theChosenOne_transitionMaterial_water;
    engine::MaterialPtr theChosenOne_transitionMaterial_slide;
    engine::MaterialPtr theChosenOne_transitionMaterial_sky;

    // Every playable level; a level's position here is its level index.
    std::vector<BlockLevelPtr> blockLevels;
    // The song's item tables are used up; blocks stop taking items.
    bool songIsFinished = false;
    // The next block to be spawned is the pool.
    bool showSwimPool = false;
    // The table whose lines are being handed out.
    const ItemGrid* levelSongItemsConfigRef = nullptr;
    // The line of the table the next block takes first; -1 asks for a new table.
    int32_t lineCounter = -1;
    int32_t currentLevelIndex = -1;
    int32_t currentBlockStepDataIndex = -1;
    int32_t tableConfigIndex = 0;
    std::vector<BlockPartDataRuntimeInfo> levelBlockPartsDataInfo;
    BlockLevelDifficultyContainer blockDifficultyContainerEasy;
    BlockLevelDifficultyContainer blockDifficultyContainerNormal;
    BlockLevelDifficultyContainer blockDifficultyContainerHard;
    // Three times the number of tables handed out so far in the run.
    int32_t lvlBlocksPartDataIndex = 0;
    // A level laid out on the beat: the next of its rows to lay, and where its pool comes.
    int32_t beatRowCursor = 0;
    std::optional<PoolPlan> beatPool;

    // Null when the index does not name a level.
    BlockLevel* CurrentBlockLevel() const;
    const BlockPartData* CurrentBlockStepData() const;
    LevelSongItemsConfig* CurrentLevelSongItemsConfig() const;

    // Start-up: gathers the levels that have item grids (easy, then medium, then hard, then the
    // player's songs), derives their normal and hard grids and files every level's grids by
    // difficulty.
    void BuildBlockLevels();
    // The player's songs changed (one imported or removed): their levels replace those of
    // before, after the catalogue's, with their songs' lengths.
    void SetMySongsLevels(std::vector<BlockLevelPtr> levels, std::map<MusicID, float> seconds);

    // The run's block sequence with looks, for the current level.
    void FillLevelBlocks();
    // The next item table of the run, or null when the song's tables are used up (which turns
    // the pool on).
    const ItemGrid* GetNextTableItemsConfig();
    void SetNextBlockStepIndex();
    BlockLevel* GetNextBlockLevel();
    // The run's duration in seconds of the song, from the player's start: to the pool's splash
    // for a level laid out on the beat, else through every block of the run's sequence.
    float GetTrackTotalTimeToGetThrough() const;
    // The current level's flying objects: what to show and when.
    std::vector<FlyingObjectSpawnOrder> ChooseFlyingObjects(
        const std::array<int, kFlyingObjectTypeCount>& templateCounts) const;
    void UpdateSky(float _progressionValue);
    // What every change of game state does to the run's state.
    virtual void ResetRunState();

    // The current level lays its rows where the player crosses their moments of the song.
    bool PlacesOnBeats() const;
    // Its rows at the run's difficulty (a whole level, in travel order) and their moments; the
    // rows are made by FillLevelBlocks.
    const ItemGrid& RunRows() const { return runRows_; }
    const SongBeats* CurrentBeats() const;
    // When the splash into the pool is due: the level's moment for it, never past its song.
    double SplashTarget() const;
    // How the run's i-th block is ridden (the sequence's last entry repeats past its end), and
    // where the player's first blocks lie for a level laid out on the beat: one block further
    // back than the spawner's first, so the row can move forward to land the pool's splash.
    BlockRide SequenceRide(int i) const;
    float BeatFirstBlockZ() const;
    int BeatInitialBlocks() const;

    static int GetRandomWeightedIndex(std::span<const int32_t> weights);
    static bool SlideHasItems(const ItemGrid& slide);

    // Not owned; null restores the defaults.
    void SetEnvironment(const LevelRunEnvironment* environment) { environment_ = environment; }
    const LevelRunEnvironment& Environment() const;
    // Song lengths from the catalogue's seconds, read through each level's song.
    void SetCatalogueSongSeconds(const std::array<float, kMusicIdCount>& secondsBySong);
    void SetOtherSongSeconds(std::map<MusicID, float> secondsBySong);
    // Not owned; replaces the catalogue lengths (the audio manager's loaded clips).
    void SetSongLengths(const SongLengthSource* source) { songLengths_ = source; }
    bool HasSongLengths() const { return songLengths_ != nullptr; }
    // Lives as long as the logic; all zero until the catalogue's seconds are given.
    const SongLengthSource* CatalogueSongLengths() const { return catalogueLengths_.get(); }
    float CurrentSongLength() const;

private:
    const BlockLevelDifficultyContainer* ContainerFor(BlockDifficulty difficult) const;
    void AddLevels(const std::vector<BlockLevelPtr>& levels);
    // Derives the level's grids and files them by difficulty.
    void FileGrids(const BlockLevel& level);

    void PlanBeatPool();

    ItemGrid runRows_;
    const LevelRunEnvironment* environment_ = nullptr;
    const SongLengthSource* songLengths_ = nullptr;
    std::unique_ptr<SongCatalogueLengths> catalogueLengths_;
};
