#pragma once
// The flying-object templates a level can copy over the slide, by kind.

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/level/ovni_type.hpp"

struct OvniInfo {
    std::vector<engine::Ref<engine::GameObject>> templates;
};

// The three kinds ZEPELIN, HOT_AIR_BALLOON and AIRPLANE are expected.
struct OvniScriptableInfo {
    std::map<OvniType, OvniInfo> ovniInfo;
};
