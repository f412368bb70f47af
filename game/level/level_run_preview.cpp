#include "game/level/level_run_preview.hpp"

#include <algorithm>

#include "game/level/block_levels_logic.hpp"

namespace {

// The spawner's row of blocks ahead of the player.
constexpr int kInitialBlocks = 4;
// A safety stop far beyond any run the hand-out can produce.
constexpr int kMaxPreviewBlocks = 10000;

class Preview {
public:
    Preview(BlockLevelsLogic& logic, float playerSpeed) : logic_(logic), speed_(playerSpeed) {
        const BlockLevel* level = logic.CurrentBlockLevel();
        const BlockLevelDifficultContainer* containers[] = {&logic.blockDifficultContainerEasy,
                                                            &logic.blockDifficultContainerNormal,
                                                            &logic.blockDifficultContainerHard};
        const int d = level ? static_cast<int>(level->blockDifficult) : -1;
        if (d >= 0 && d < 3) tables_ = containers[d]->Find(level);
    }

    RunPreview Run() {
        const int n = static_cast<int>(logic_.levelBlockPartsDataInfo.size());
        if (n == 0) return std::move(result_);
        for (int i = 0; i < kInitialBlocks; ++i) Place(std::min(i, n - 1), false);
        int next = kInitialBlocks;
        while (!swimPoolShown_ && static_cast<int>(result_.blocks.size()) < kMaxPreviewBlocks) {
            if (logic_.showSwimPool) swimPoolShown_ = true;
            Place(std::min(next, n - 1), true);
            ++next;
        }
        return std::move(result_);
    }

private:
    void Place(int sequenceIndex, bool recycling) {
        PreviewBlock block;
        block.sequenceIndex = sequenceIndex;
        block.blockType =
            logic_.levelBlockPartsDataInfo[static_cast<size_t>(sequenceIndex)].blockType;
        if (recycling && logic_.showSwimPool) {
            block.blockType = BlockType::POOL;
            swimPoolShown_ = true;
        } else {
            result_.shownEntries = std::max(result_.shownEntries, sequenceIndex + 1);
        }
        block.startSeconds = clock_;
        if (block.blockType == BlockType::POOL) result_.poolArrivalSeconds = clock_;
        clock_ += BlockRideSeconds(block.blockType, logic_.Environment(), speed_);
        if (!BlockLevelsLogic::songIsFinished) block.tableIndex = TakeLines();
        result_.blocks.push_back(block);
    }

    // The block side of the hand-out: a table when there is none or its lines are used up, then
    // six lines of it.
    int TakeLines() {
        if (logic_.levelSongItemsConfigRef == nullptr || BlockLevelsLogic::lineCounter < 0) {
            logic_.levelSongItemsConfigRef = logic_.GetNextTableItemsConfig();
            if (logic_.levelSongItemsConfigRef == nullptr) return -1;
            ++result_.tablesHandedOut;
            BlockLevelsLogic::lineCounter = logic_.levelSongItemsConfigRef->Lines() - 1;
        }
        BlockLevelsLogic::lineCounter -= kLinesPerBlock;
        logic_.SetNextBlockStepIndex();
        return TableIndex(logic_.levelSongItemsConfigRef);
    }

    int TableIndex(const ItemGrid* table) const {
        if (!tables_) return -1;
        auto it = std::find(tables_->begin(), tables_->end(), table);
        return it == tables_->end() ? -1 : static_cast<int>(it - tables_->begin());
    }

    BlockLevelsLogic& logic_;
    float speed_;
    const std::vector<const ItemGrid*>* tables_ = nullptr;
    RunPreview result_;
    bool swimPoolShown_ = false;
    float clock_ = 0.f;
};

}  // namespace

float BlockRideSeconds(BlockType type, const LevelRunEnvironment& environment, float playerSpeed) {
    const float o = environment.SpawnerOffSet();
    switch (type) {
        case BlockType::LOOP_SINGLE:
            return o / environment.LoopRiderSpeed() * 3.f;
        case BlockType::LOOP_VERTICAL:
            return o / environment.VerticalLoopRiderSpeed() * 1.33f * 3.f;
        case BlockType::JUMP:
            return o / playerSpeed * 3.f;
        default:
            return o / playerSpeed;
    }
}

RunPreview PreviewRun(BlockLevelsLogic& logic, float playerSpeed) {
    logic.ResetRunState();
    logic.levelSongItemsConfigRef = nullptr;
    BlockLevelsLogic::songIsFinished = false;
    // The spawner asks for the first step before the run's blocks are built; the preview starts
    // from the same place.
    logic.SetNextBlockStepIndex();
    Preview preview(logic, playerSpeed);
    return preview.Run();
}
