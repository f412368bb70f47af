#pragma once
// The kinds of flying objects (airships, balloons, planes) a level can release over the slide.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_FLYING_OBJECT_TYPES(X) \
    X(ZEPPELIN, 0)                       \
    X(HOT_AIR_BALLOON, 1)                \
    X(AIRPLANE, 2)                       \
    X(MAX, 3)
FLOATWELL_ENUM(FlyingObjectType, int32_t, FLOATWELL_FLYING_OBJECT_TYPES)

inline constexpr int kFlyingObjectTypeCount = static_cast<int>(FlyingObjectType::MAX);
