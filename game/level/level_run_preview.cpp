/*
 * Plays a run's block hand-out to its end without a scene and records each block's kind, place,
 * start time and item table. The first row is laid out, then blocks are recycled one by one until
 * the pool appears. Item lines come from the logic's own calls, so the preview advances the same
 * counters and flags a run uses, while a timeline turns the rides into times.
 */
#include "game/level/level_run_preview.hpp"

#include <algorithm>

#include "game/level/block_levels_logic.hpp"
#include "game/level/run_timeline.hpp"

namespace {

// A safety stop far beyond any run the hand-out can produce.
constexpr int kMaxPreviewBlocks = 10000;

class Preview {
public:
    explicit Preview(BlockLevelsLogic& logic) : logic_(logic) {
        const BlockLevel* level = logic.CurrentBlockLevel();
        const BlockLevelDifficultyContainer* containers[] = {&logic.blockDifficultyContainerEasy,
                                                             &logic.blockDifficultyContainerNormal,
                                                             &logic.blockDifficultyContainerHard};
        // The difficulty value indexes the containers, so their order must match the enum. Without
        // a level or a known difficulty tables_ stays null and blocks report table -1.
        const int d = level ? static_cast<int>(level->blockDifficulty) : -1;
        if (d >= 0 && d < 3) tables_ = containers[d]->Find(level);
    }

    RunPreview Run() {
        const int n = static_cast<int>(logic_.levelBlockPartsDataInfo.size());
        if (n == 0) return std::move(result_);
        const LevelRunEnvironment& env = logic_.Environment();
        const bool onBeats = logic_.beatPool.has_value();
        const int first = onBeats ? logic_.BeatInitialBlocks() : env.InitialBlocks();
        run_.Start(onBeats ? logic_.beatPool->firstBlockZ : env.FirstBlockZ(), env.PlayerStartZ(),
                   0);
        // A plan shorter than the first row repeats its last entry: 3 entries and 4 blocks give 0,
        // 1, 2, 2.
        for (int i = 0; i < first; ++i) Place(std::min(i, n - 1), false);
        int next = first;
        while (!swimPoolShown_ && static_cast<int>(result_.blocks.size()) < kMaxPreviewBlocks) {
            // On the beat the pool comes at its planned index. Otherwise the logic's own calls
            // must raise showSwimPool, or the loop stops at kMaxPreviewBlocks.
            if (onBeats && next >= logic_.beatPool->poolIndex) logic_.showSwimPool = true;
            if (logic_.showSwimPool) swimPoolShown_ = true;
            Place(std::min(next, n - 1), true);
            ++next;
        }
        if (const auto splash = run_.SplashSeconds())
            result_.splashSeconds = static_cast<float>(*splash);
        return std::move(result_);
    }

private:
    void Place(int sequenceIndex, bool recycling) {
        PreviewBlock block;
        block.sequenceIndex = sequenceIndex;
        block.blockType =
            logic_.levelBlockPartsDataInfo[static_cast<size_t>(sequenceIndex)].blockType;
        // Only a recycled block can become the pool; it uses up no plan entry, so shownEntries
        // stays as it is.
        if (recycling && logic_.showSwimPool) {
            block.blockType = BlockType::POOL;
            swimPoolShown_ = true;
        } else {
            result_.shownEntries = std::max(result_.shownEntries, sequenceIndex + 1);
        }
        const RunTimeline::Block& placed =
            run_.Add(logic_.Environment().RideOf(logic_.currentLevelIndex, block.blockType));
        block.z = placed.z;
        block.startSeconds = static_cast<float>(placed.startSeconds);
        if (block.blockType == BlockType::POOL) result_.poolArrivalSeconds = block.startSeconds;
        if (!logic_.songIsFinished && !logic_.beatPool) block.tableIndex = TakeLines();
        result_.blocks.push_back(block);
    }

    // The block side of the hand-out: a table when there is none or its lines are used up, then
    // six lines of it.
    int TakeLines() {
        // An 18-line table serves three blocks: the counter goes 17, 11, 5, -1, and the negative
        // value makes the next block fetch a new table.
        if (logic_.levelSongItemsConfigRef == nullptr || logic_.lineCounter < 0) {
            logic_.levelSongItemsConfigRef = logic_.GetNextTableItemsConfig();
            if (logic_.levelSongItemsConfigRef == nullptr) return -1;
            ++result_.tablesHandedOut;
            logic_.lineCounter = logic_.levelSongItemsConfigRef->Lines() - 1;
        }
        logic_.lineCounter -= kLinesPerBlock;
        logic_.SetNextBlockStepIndex();
        return TableIndex(logic_.levelSongItemsConfigRef);
    }

    // Tables are matched by address, not content, so equal grids stay distinct.
    int TableIndex(const ItemGrid* table) const {
        if (!tables_) return -1;
        auto it = std::find(tables_->begin(), tables_->end(), table);
        return it == tables_->end() ? -1 : static_cast<int>(it - tables_->begin());
    }

    BlockLevelsLogic& logic_;
    const std::vector<const ItemGrid*>* tables_ = nullptr;
    RunTimeline run_;
    RunPreview result_;
    bool swimPoolShown_ = false;
};

}  // namespace

// The run's blocks must already be built, or the preview is empty. It changes the logic it is
// given: counters and flags stay where the preview ended, so a real run needs its state reset
// afterwards.
RunPreview PreviewRun(BlockLevelsLogic& logic) {
    // The preview replays the hand-out from the run's start; the pool plan is the run's own.
    const std::optional<PoolPlan> pool = logic.beatPool;
    logic.ResetRunState();
    logic.beatPool = pool;
    logic.levelSongItemsConfigRef = nullptr;
    logic.songIsFinished = false;
    // The spawner asks for the first step before the run's blocks are built; the preview starts
    // from the same place.
    logic.SetNextBlockStepIndex();
    Preview preview(logic);
    return preview.Run();
}
