#include "game/level/block_plan_bounds.hpp"

#include <algorithm>

#include "game/level/level_block_parts_creator.hpp"

namespace {

bool IsLong(BlockType kind) {
    return kind == BlockType::LOOP_SINGLE || kind == BlockType::LOOP_VERTICAL ||
           kind == BlockType::JUMP;
}

// The kinds the weighted draw can return. An index before the last is drawn only with a
// positive weight; the last one is reached by falling through, which needs a positive weight
// somewhere after every earlier index, i.e. the last weight itself positive, or every weight 0.
std::vector<BlockType> DrawableKinds(const LevelBlockPartsCreator::KindWeights& weights) {
    if (weights.empty()) return {BlockType::NORMAL};
    if (weights.size() == 1) return {weights.front().first};
    std::vector<BlockType> kinds;
    bool anyPositive = false;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        if (weights[i].second > 0) kinds.push_back(weights[i].first);
        anyPositive = anyPositive || weights[i].second > 0;
    }
    if (weights.back().second > 0 || !anyPositive) kinds.push_back(weights.back().first);
    return kinds;
}

}  // namespace

RunLengthBounds PlanRunLengthBounds(const std::vector<BlockPartData>& plan, int spaceUnits) {
    LevelBlockPartsCreator::CountByKind forced{}, timed{};
    LevelBlockPartsCreator::CountForcedBlocks(plan, forced, timed);
    const auto slot = [](BlockType kind) { return static_cast<size_t>(kind); };
    const int reserved = forced[slot(BlockType::LOOP_SINGLE)] +
                         timed[slot(BlockType::LOOP_SINGLE)] + forced[slot(BlockType::JUMP)] +
                         timed[slot(BlockType::JUMP)];
    const int target = spaceUnits - 3 * reserved;

    // The base: one block per unit when a one-unit kind can be drawn; as few as possible when a
    // three-unit kind is drawn wherever it still fits (the last two units are always straight).
    int fewestBase = 0, mostBase = 0;
    if (target > 0) {
        const std::vector<BlockType> kinds =
            DrawableKinds(LevelBlockPartsCreator::RandomWeights(plan));
        const bool anyShort =
            std::any_of(kinds.begin(), kinds.end(), [](BlockType k) { return !IsLong(k); });
        const bool anyLong = std::any_of(kinds.begin(), kinds.end(), IsLong);
        const int packed = target / 3 + target % 3;
        mostBase = anyShort ? target : packed;
        fewestBase = anyLong ? packed : target;
    }

    RunLengthBounds bounds;
    int fixed = 0;
    for (int k = 0; k < kBlockTypeCount; ++k)
        fixed += forced[static_cast<size_t>(k)] + timed[static_cast<size_t>(k)];
    bounds.fewestBlocks = std::max(fixed + fewestBase, 0);
    bounds.mostBlocks = std::max(fixed + mostBase, 0);
    for (const BlockPartData& entry : plan) {
        if (!IsPlaceableBlockType(entry.blockType)) continue;
        if (entry.hasSpecificTime)
            bounds.timedPlacements += 1;
        else if (entry.forceToAppear)
            bounds.forcedPlacements += std::max(entry.timesToAppear, 0);
    }
    return bounds;
}
