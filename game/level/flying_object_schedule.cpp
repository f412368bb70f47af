/*
 * Spreads a level's flying objects evenly over the run, drawing a kind and a template for each.
 */
#include "game/level/flying_object_schedule.hpp"

#include "engine/core/random.hpp"

std::vector<FlyingObjectSpawnOrder> PlanFlyingObjectSpawns(
    int timesToAppear, float trackSeconds,
    const std::array<int, kFlyingObjectTypeCount>& templateCounts) {
    std::vector<FlyingObjectSpawnOrder> orders;
    if (timesToAppear <= 0) return orders;
    orders.reserve(static_cast<size_t>(timesToAppear));
    // Dividing by m + 2 keeps objects off both ends of the run: 3 objects in 100 seconds get a
    // share of 0.2 and appear at 20, 40 and 60 seconds.
    const float share = 1.f / static_cast<float>(timesToAppear + 2);
    for (int i = 1; i <= timesToAppear; ++i) {
        FlyingObjectSpawnOrder order;
        order.kind =
            static_cast<FlyingObjectType>(engine::Random::Range(0, kFlyingObjectTypeCount));
        const int count = templateCounts[static_cast<size_t>(order.kind)];
        const int pick = engine::Random::Range(0, count);
        order.templateIndex = count > 0 ? pick : -1;
        order.delaySeconds = trackSeconds * share * static_cast<float>(i);
        orders.push_back(order);
    }
    return orders;
}
