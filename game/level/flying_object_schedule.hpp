#pragma once
// When and what the flying objects of a level are: m objects at 1/(m+2), 2/(m+2), ... m/(m+2)
// of the run's estimated time, each of a random kind and a random template of that kind.

#include <array>
#include <vector>

#include "game/level/flying_object_type.hpp"

struct FlyingObjectSpawnOrder {
    FlyingObjectType kind = FlyingObjectType::ZEPPELIN;
    // Index into that kind's template list; -1 when the kind has no templates.
    int templateIndex = -1;
    float delaySeconds = 0.f;
};

// `templateCounts` holds the number of templates of each kind (index = FlyingObjectType value).
std::vector<FlyingObjectSpawnOrder> PlanFlyingObjectSpawns(
    int timesToAppear, float trackSeconds,
    const std::array<int, kFlyingObjectTypeCount>& templateCounts);
