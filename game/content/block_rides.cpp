/*
 * Turns block designs into rides and decides which design stands for a block kind in a level.
 * RideGeometryOf gathers the fields a ride depends on and RideOfDesign hands them to
 * BuildBlockRide. RideDisagreements and ContentRunEnvironment both choose through FirstDesignOf,
 * so the ride that the others are measured against is the one the environment reports.
 */
#include "game/content/block_rides.hpp"

#include <fmt/format.h>

#include <cmath>

RideGeometry RideGeometryOf(const BlockDesignDescription& design) {
    RideGeometry g;
    g.kind = design.blockType;
    g.isAnimatedBlock = design.isAnimatedBlock;
    for (const BlockTriggerDescription& t : design.triggers)
        g.triggers.push_back({t.kind, t.at, t.size});
    g.path = design.path;
    g.riderSpeed = design.riderSpeed;
    // Without a pool, splashZ keeps RideGeometry's own default and the design's value is ignored.
    if (design.hasPool) g.splashZ = design.splashZ;
    return g;
}

BlockRide RideOfDesign(const BlockDesignDescription& design) {
    return BuildBlockRide(RideGeometryOf(design));
}

const BlockDesignDescription* FirstDesignOf(const SpawnerContent& content, int levelIndex,
                                            BlockType kind) {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(content.levelBlockNames.size()))
        return nullptr;
    for (BlockName name : content.levelBlockNames[static_cast<size_t>(levelIndex)]) {
        const BlockDesignDescription& d = content.designs[static_cast<size_t>(name)];
        // The level's name order decides which design wins. The pointer leads into `content`, so
        // it is good only while that lives unchanged.
        if (d.blockType == kind) return &d;
    }
    return nullptr;
}

std::vector<std::string> RideDisagreements(const SpawnerContent& content) {
    // Closer than a sample at 44.1 kHz is the same ride.
    constexpr double kSameSeconds = 1e-4;
    std::vector<std::string> lines;
    for (size_t level = 0; level < content.levelBlockNames.size(); ++level) {
        for (BlockName name : content.levelBlockNames[level]) {
            const BlockDesignDescription& d = content.designs[static_cast<size_t>(name)];
            const BlockDesignDescription* first =
                FirstDesignOf(content, static_cast<int>(level), d.blockType);
            // Comparing addresses skips the reference design itself, even when the level names it
            // twice. With designs A, B and C of one kind, B and C are each timed against A, not
            // against each other.
            if (!first || first == &d) continue;
            const double a = RideOfDesign(*first).Seconds(), b = RideOfDesign(d).Seconds();
            if (std::abs(a - b) > kSameSeconds)
                lines.push_back(
                    fmt::format("level {}: {} takes {:.3f} s to ride and {} {:.3f} s; the designs "
                                "of one kind a "
                                "level draws between must ride alike",
                                level, first->file, a, d.file, b));
        }
    }
    return lines;
}

BlockRide ContentRunEnvironment::RideOf(int levelIndex, BlockType kind) const {
    const BlockDesignDescription* design = FirstDesignOf(content_, levelIndex, kind);
    // A level without a design of this kind, or an index outside the list, falls back to the base
    // environment's ride.
    return design ? RideOfDesign(*design) : LevelRunEnvironment::RideOf(levelIndex, kind);
}
