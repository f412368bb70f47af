#pragma once
// PlanPool's body: a template over how the run's rides are looked up.

#include <algorithm>

template <class RideOf>
PoolPlan PlanPool(RideOf rideOf, const BlockRide& poolRide, double splashTarget,
                  float firstBlockZ, float playerStartZ, int firstPoolIndex, float maxShift) {
    // A safety stop far beyond any song: 10 minutes of straight blocks is about 460.
    constexpr int kMostBlocks = 4000;
    const double splashIn = poolRide.SecondsAt(poolRide.SplashZ().value_or(0.f));
    RunTimeline run;
    run.Start(firstBlockZ, playerStartZ, 0);
    PoolPlan plan;
    plan.firstBlockZ = firstBlockZ;
    for (int i = 0; i < kMostBlocks; ++i) {
        // The pool could take this place: where would its splash land?
        if (i >= firstPoolIndex) {
            const double splash = run.NextStartSeconds() + splashIn;
            if (splash > splashTarget && plan.poolIndex >= 0) break;
            plan.poolIndex = i;
            plan.splashSeconds = splash;
            // A song too short for the first blocks: the pool comes as early as it can.
            if (splash > splashTarget) return plan;
        }
        run.Add(rideOf(i));
    }
    // Moving the row forward by d makes the player reach every block d / speed later.
    const double late = splashTarget - plan.splashSeconds;
    const float shift = std::min(maxShift, static_cast<float>(late * run_geometry::kRunSpeed));
    plan.firstBlockZ = firstBlockZ + shift;
    plan.splashSeconds += shift / run_geometry::kRunSpeed;
    plan.early = std::max(0.0, splashTarget - plan.splashSeconds);
    return plan;
}
