/*
 * Chains blocks so that each starts where and when the previous one ends, then answers queries by
 * time or by position. Start must come first, as it sets the two positions from which the first
 * block's time follows. The search in At needs start times that never fall, so blocks have to be
 * added in riding order.
 */
#include "game/level/run_timeline.hpp"

#include <algorithm>

void RunTimeline::Start(float firstBlockZ, float playerStartZ, size_t expectedBlocks) {
    blocks_.clear();
    blocks_.reserve(expectedBlocks);
    firstBlockZ_ = firstBlockZ;
    playerStartZ_ = playerStartZ;
}

float RunTimeline::NextZ() const {
    return blocks_.empty() ? firstBlockZ_ : blocks_.back().EndZ();
}

double RunTimeline::NextStartSeconds() const {
    // The player slides from the first block to its start at the run speed, as it does on the
    // straight blocks a run starts with.
    if (blocks_.empty()) return (firstBlockZ_ - playerStartZ_) / run_geometry::kRunSpeed;
    return blocks_.back().EndSeconds();
}

const RunTimeline::Block& RunTimeline::Add(const BlockRide& ride, std::optional<float> z) {
    const float at = z.value_or(NextZ());
    // Both Next calls must run before push_back changes their answers. A block placed 23 units
    // past NextZ starts 23 / 230 = 0.1 seconds later.
    Block block{at, NextStartSeconds() + (at - NextZ()) / run_geometry::kRunSpeed, ride};
    blocks_.push_back(block);
    return blocks_.back();
}

std::optional<RunTimeline::Point> RunTimeline::At(double seconds) const {
    if (blocks_.empty()) return std::nullopt;
    // The last block starting at or before `seconds`.
    auto it = std::upper_bound(blocks_.begin(), blocks_.end(), seconds,
                               [](double s, const Block& b) { return s < b.startSeconds; });
    if (it == blocks_.begin()) return std::nullopt;
    const Block& b = *(it - 1);
    // The block found may already be over, either in a gap before the next one or past the last.
    if (seconds >= b.EndSeconds()) return std::nullopt;
    const BlockRide::Point p = b.ride.At(seconds - b.startSeconds);
    return Point{b.z + p.z, p.phase, static_cast<int>(it - 1 - blocks_.begin())};
}

std::optional<float> RunTimeline::ItemZAt(double seconds) const {
    const auto p = At(seconds);
    if (!p || !TakesItems(p->phase)) return std::nullopt;
    return p->z + run_geometry::kBeatItemLead;
}

std::optional<double> RunTimeline::SecondsAtZ(float z) const {
    // The end is excluded, so a z on the seam between two blocks belongs to the later one.
    for (const Block& b : blocks_)
        if (z < b.EndZ() && z >= b.z) return b.startSeconds + b.ride.SecondsAt(z - b.z);
    return std::nullopt;
}

std::optional<double> RunTimeline::SplashSeconds() const {
    for (const Block& b : blocks_)
        if (const auto splash = b.ride.SplashZ()) return b.startSeconds + b.ride.SecondsAt(*splash);
    return std::nullopt;
}
