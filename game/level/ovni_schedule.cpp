/*
 * Plans flying-object appearances at even intervals through a track, drawing a random kind and
 * template for each.
 */
#include "game/level/ovni_schedule.hpp"

#include "engine/core/random.hpp"

std::vector<OvniSpawnOrder> PlanOvniSpawns(int timesToAppear, float trackSeconds,
                                           const std::array<int, kOvniTypeCount>& templateCounts) {
    std::vector<OvniSpawnOrder> orders;
    if (timesToAppear <= 0) return orders;
    orders.reserve(static_cast<size_t>(timesToAppear));
    const float share = 1.f / static_cast<float>(timesToAppear + 2);
    for (int i = 1; i <= timesToAppear; ++i) {
        OvniSpawnOrder order;
        order.kind = static_cast<OvniType>(engine::Random::Range(0, kOvniTypeCount));
        const int count = templateCounts[static_cast<size_t>(order.kind)];
        const int pick = engine::Random::Range(0, count);
        order.templateIndex = count > 0 ? pick : -1;
        // Three appearances in 100 seconds give a share of 1/5 and delays of 20, 40 and 60,
        // leaving two shares free at the end.
        order.delaySeconds = trackSeconds * share * static_cast<float>(i);
        orders.push_back(order);
    }
    return orders;
}
