#include "game/level/block_ride.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace rg = run_geometry;

BlockRide BlockRide::Straight(float spacing) {
    BlockRide ride(spacing);
    ride.Add(RidePhase::Slide, spacing);
    return ride;
}

void BlockRide::Add(RidePhase phase, float toZ, std::optional<float> seconds) {
    const float from = EndZ();
    if (count_ >= kMaxStretches || toZ < from) return;
    const float length = toZ - from;
    stretches_[static_cast<size_t>(count_++)] = {from, toZ,
                                                 seconds.value_or(length / rg::kRunSpeed), phase};
}

double BlockRide::Seconds() const {
    double total = 0;
    for (int i = 0; i < count_; ++i) total += stretches_[static_cast<size_t>(i)].seconds;
    // A ride that stops short of the next block runs the rest at the run speed.
    if (EndZ() < spacing_) total += (spacing_ - EndZ()) / rg::kRunSpeed;
    return total;
}

RidePhase BlockRide::PhaseAt(float localZ) const {
    for (int i = 0; i < count_; ++i) {
        const RideStretch& s = stretches_[static_cast<size_t>(i)];
        if (localZ < s.toZ) return s.phase;
    }
    return RidePhase::Slide;
}

double BlockRide::SecondsAt(float localZ) const {
    double t = 0;
    for (int i = 0; i < count_; ++i) {
        const RideStretch& s = stretches_[static_cast<size_t>(i)];
        if (localZ < s.toZ) {
            const float span = s.toZ - s.fromZ;
            const float u = span > 0.f ? std::clamp((localZ - s.fromZ) / span, 0.f, 1.f) : 0.f;
            return t + u * s.seconds;
        }
        t += s.seconds;
    }
    return t + (localZ - EndZ()) / rg::kRunSpeed;
}

BlockRide::Point BlockRide::At(double seconds) const {
    double t = 0;
    for (int i = 0; i < count_; ++i) {
        const RideStretch& s = stretches_[static_cast<size_t>(i)];
        if (seconds < t + s.seconds) {
            const double u =
                s.seconds > 0.f ? std::clamp((seconds - t) / s.seconds, 0.0, 1.0) : 0.0;
            return {static_cast<float>(s.fromZ + u * (s.toZ - s.fromZ)), s.phase};
        }
        t += s.seconds;
    }
    const float z = EndZ() + static_cast<float>(std::max(0.0, seconds - t)) * rg::kRunSpeed;
    return {std::min(z, spacing_), RidePhase::Slide};
}

namespace {

// Where the player's origin is when it enters the named volume: its trigger sphere touches the
// volume's near face.
std::optional<float> EntryZ(const RideGeometry& g, BlockTrigger kind) {
    for (const RideGeometry::Trigger& t : g.triggers)
        if (t.kind == kind) return t.at.z - t.size.z * 0.5f - rg::kTriggerReach;
    return std::nullopt;
}

void AddGlide(BlockRide& ride, float fromZ, float spacing) {
    const float glideEnd = std::min(spacing, fromZ + rg::kGlideBackSeconds * rg::kRunSpeed);
    ride.Add(RidePhase::Glide, glideEnd);
    ride.Add(RidePhase::Slide, spacing);
}

// The vertical loop's rider goes from point to point at its speed; its first leg is timed from
// the rider's own place (the block's origin) to the first point, as the rider counts it. The ride
// ends where the player, going round, first reaches the exit volume.
struct VerticalRide {
    float seconds = 0.f;
    float exitZ = 0.f;
};

std::optional<VerticalRide> RideVerticalLoop(const RideGeometry& g, float entryZ, float exitZ) {
    if (g.path.empty() || g.riderSpeed <= 0.f) return std::nullopt;
    glm::vec3 from{0.f, 0.f, entryZ};
    float t = 0.f;
    for (size_t i = 0; i < g.path.size(); ++i) {
        const glm::vec3 to = g.path[i];
        const glm::vec3 timedFrom = i == 0 ? glm::vec3(0.f) : g.path[i - 1];
        const float legSeconds = glm::distance(timedFrom, to) / g.riderSpeed;
        if (to.z >= exitZ && from.z < exitZ) {
            const float u = (exitZ - from.z) / (to.z - from.z);
            return VerticalRide{t + u * legSeconds, exitZ};
        }
        t += legSeconds;
        from = to;
    }
    // Past the last point the rider carries the player straight on.
    if (from.z < exitZ) t += (exitZ - from.z) / g.riderSpeed;
    return VerticalRide{t, std::max(exitZ, from.z)};
}

}  // namespace

BlockRide BuildBlockRide(const RideGeometry& g) {
    const float spacing = g.isAnimatedBlock ? rg::LongBlockSpacing(g.offSet) : g.offSet;
    // A loop or jump that is not played is ridden like a straight block, and so is one whose
    // triggers cannot be ridden (the content checks refuse those).
    BlockRide ride = BlockRide::Straight(spacing);
    if (!g.isAnimatedBlock) return ride;
    switch (g.kind) {
        case BlockType::LOOP_SINGLE: {
            const auto in = EntryZ(g, BlockTrigger::ENTER_LOOP),
                       out = EntryZ(g, BlockTrigger::EXIT_LOOP);
            if (!in || !out || *out <= *in) break;
            ride = BlockRide(spacing);
            ride.Add(RidePhase::Slide, *in);
            ride.Add(RidePhase::Rider, *out, (*out - *in) / rg::kLoopRiderSpeed);
            AddGlide(ride, *out, spacing);
            break;
        }
        case BlockType::LOOP_VERTICAL: {
            const auto in = EntryZ(g, BlockTrigger::ENTER_VERTICAL_LOOP);
            const auto out = EntryZ(g, BlockTrigger::EXIT_VERTICAL_LOOP);
            if (!in || !out) break;
            const auto vertical = RideVerticalLoop(g, *in, *out);
            if (!vertical) break;
            ride = BlockRide(spacing);
            ride.Add(RidePhase::Slide, *in);
            ride.Add(RidePhase::Rider, vertical->exitZ, vertical->seconds);
            AddGlide(ride, vertical->exitZ, spacing);
            break;
        }
        case BlockType::JUMP: {
            const auto up = EntryZ(g, BlockTrigger::JUMP), down = EntryZ(g, BlockTrigger::END_JUMP);
            if (!up || !down || *down <= *up) break;
            ride = BlockRide(spacing);
            ride.Add(RidePhase::Slide, *up);
            ride.Add(RidePhase::Flight, *down);
            ride.Add(RidePhase::Slide, spacing);
            break;
        }
        case BlockType::POOL: {
            const auto up = EntryZ(g, BlockTrigger::JUMP);
            if (!up) break;
            ride = BlockRide(spacing);
            ride.Add(RidePhase::Slide, std::max(0.f, *up));
            ride.Add(RidePhase::Dive, spacing);
            break;
        }
        default:
            break;
    }
    if (g.kind == BlockType::POOL && g.splashZ) ride.SetSplashZ(*g.splashZ);
    return ride;
}

BlockRide DefaultRide(BlockType kind) {
    switch (kind) {
        case BlockType::LOOP_SINGLE:
        case BlockType::LOOP_VERTICAL:
        case BlockType::JUMP:
        case BlockType::POOL:
            return BlockRide::Straight(rg::LongBlockSpacing(rg::kBlockOffSet));
        default:
            return BlockRide::Straight(rg::kBlockOffSet);
    }
}
