#pragma once
// How the player gets through one block design: the stretches of its length along z, each
// ridden in one way (its own run, a jump's flight, a loop rider, the dive into the pool) and
// taking so many seconds of the song. A design's ride follows from its trigger volumes, its
// rider's path and speed and the run's geometry; the run's timeline strings the rides of the
// placed blocks together. Plain data, copied into every block template and its pooled copies.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/block_types.hpp"
#include "game/level/block_trigger.hpp"
#include "game/level/run_geometry.hpp"

enum class RidePhase : uint8_t {
    // The player's own run at the run speed, steering: the only phase that takes items.
    Slide,
    // In the air over a jump: forward at the run speed, no steering.
    Flight,
    // Gliding back to the middle of the slide after a loop, while the camera comes back.
    Glide,
    // A loop rider carries the player; nothing can be taken.
    Rider,
    // Off the end of the slide into the pool.
    Dive,
};

inline constexpr bool TakesItems(RidePhase phase) {
    return phase == RidePhase::Slide;
}

struct RideStretch {
    float fromZ = 0.f, toZ = 0.f;  // local to the block
    float seconds = 0.f;
    RidePhase phase = RidePhase::Slide;
    bool operator==(const RideStretch&) const = default;
};

class BlockRide {
public:
    static constexpr int kMaxStretches = 6;

    explicit BlockRide(float spacing = run_geometry::kBlockOffSet) : spacing_(spacing) {}
    // A block ridden straight through at the run speed.
    static BlockRide Straight(float spacing = run_geometry::kBlockOffSet);

    // From the start of the block to the start of the next one.
    float Spacing() const { return spacing_; }
    double Seconds() const;
    // Where the splash into the pool goes up (local z), for the pool.
    std::optional<float> SplashZ() const { return splashZ_; }
    bool Takes(float localZ) const { return TakesItems(PhaseAt(localZ)); }
    RidePhase PhaseAt(float localZ) const;
    // The moment (seconds from the block's start) the player first reaches `localZ`.
    double SecondsAt(float localZ) const;

    struct Point {
        float z = 0.f;  // local
        RidePhase phase = RidePhase::Slide;
    };
    // Where the player is `seconds` after reaching the block (clamped to the block); inside a
    // rider's stretch its z is interpolated, which is all the timeline needs of it.
    Point At(double seconds) const;

    int StretchCount() const { return count_; }
    const RideStretch& Stretch(int i) const { return stretches_[static_cast<size_t>(i)]; }

    // Appends the stretch from where the last one ended to `toZ`; at the run speed unless
    // `seconds` is given. Ignored past kMaxStretches or when `toZ` goes backwards.
    void Add(RidePhase phase, float toZ, std::optional<float> seconds = std::nullopt);
    void SetSplashZ(float z) { splashZ_ = z; }

    bool operator==(const BlockRide&) const = default;

private:
    float EndZ() const { return count_ ? stretches_[static_cast<size_t>(count_ - 1)].toZ : 0.f; }

    float spacing_ = run_geometry::kBlockOffSet;
    std::optional<float> splashZ_;
    int count_ = 0;
    std::array<RideStretch, kMaxStretches> stretches_{};
};

// What a design tells about how it is ridden (local coordinates of the block).
struct RideGeometry {
    struct Trigger {
        BlockTrigger kind = BlockTrigger::ENTERING;
        glm::vec3 at{0.f};
        glm::vec3 size{0.f};
    };
    BlockType kind = BlockType::NORMAL;
    bool isAnimatedBlock = false;
    std::vector<Trigger> triggers;
    std::vector<glm::vec3> path;
    // A vertical loop's rider speed along its path.
    float riderSpeed = 0.f;
    std::optional<float> splashZ;
    float offSet = run_geometry::kBlockOffSet;
};

BlockRide BuildBlockRide(const RideGeometry& geometry);

// A kind ridden straight through its length: what a level without designs falls back on.
BlockRide DefaultRide(BlockType kind);
