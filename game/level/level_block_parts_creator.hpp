#pragma once
// Turns a level's block plan and the length of its song's item grids into the ordered block
// kinds of one run: a base of drawn kinds that fills the level's length, then the timed kinds at
// the block the song reaches at their time, the forced kinds in the middle of the longest
// straight stretches and the drawn kinds on random straight slots. Made anew for every run.

#include <array>
#include <utility>
#include <vector>

#include "game/level/block_level.hpp"

class BlockLevelsLogic;

class LevelBlockPartsCreator {
public:
    static std::vector<BlockPartDataRuntimeInfo> Create(BlockLevelsLogic& blocksManager);

    explicit LevelBlockPartsCreator(BlockLevelsLogic& blocksManager);

    std::vector<BlockPartDataRuntimeInfo> CreateProcess();

    void Initialize();
    void CreateBase();
    void CreateSpecificTimeTracks();
    void CreateForceToAppearTracks();
    void CreateRandomTracks();

    BlockType GetNextBlockByWeightProbability();
    int GetFarthestIndexToPlace();
    // Where a timed entry goes when its own index is the first, the last or an occupied block:
    // the straight block nearest to it (earlier first on a tie), never the first or last block.
    int GetClosestIndexToPlace(int computedIndex);
    int GetTotalAmountOfUnits();
    void FillForcedBlocks();
    void FillRandomBlocks();

    // Indexed by BlockType value.
    using CountByKind = std::array<int, kBlockTypeCount>;
    using KindWeights = std::vector<std::pair<BlockType, int32_t>>;

    // How a run reads its plan and its grids; shared with the content checks, so both agree.
    // The forced counts: assigned per entry, so the last entry of a kind sets what is reserved.
    static void CountForcedBlocks(const std::vector<BlockPartData>& plan, CountByKind& forced,
                                  CountByKind& forcedWithSpecificTime);
    // One weight per kind, the first entry's; the kinds of later entries ignored go to `repeated`.
    static KindWeights RandomWeights(const std::vector<BlockPartData>& plan,
                                     std::vector<BlockType>* repeated = nullptr);
    static int TotalAmountOfUnits(const std::vector<const ItemGrid*>& easyGrids);

    std::vector<BlockPartDataRuntimeInfo> levelBlockParts;
    CountByKind forcedBlocksWithSpecificTime{};
    CountByKind forcedBlocks{};
    CountByKind randomBlocks{};
    // In the order of the plan's random entries.
    KindWeights randomBlocksProbabilities;
    BlockLevelsLogic* blocksManager = nullptr;
    int totalAmountOfSpaceUnits = 0;
    int totalAmountOfBlocks = 0;
    std::vector<BlockType> levelBlocks;
    std::vector<BlockType> levelBlocksByConfig;

private:
    const std::vector<BlockPartData>& Plan() const;
    int TimedIndex(float specificTime, float songLength) const;
    // A level laid out on the beat counts its length from its song, and times its timed kinds on
    // the run's timeline rather than by an even share of the song per block.
    int BeatUnits() const;
    float ExpectedBeatShift() const;
    int BeatTimedIndex(float specificTime) const;
    float beatShift_ = 0.f;
};
