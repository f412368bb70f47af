#pragma once
// The flying-object templates a level can copy over the slide, by kind.

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/level/flying_object_type.hpp"

struct FlyingObjectInfo {
    std::vector<engine::Ref<engine::GameObject>> templates;
};

// The three kinds ZEPPELIN, HOT_AIR_BALLOON and AIRPLANE are expected.
struct FlyingObjectScriptableInfo {
    std::map<FlyingObjectType, FlyingObjectInfo> flyingObjectInfo;
};
