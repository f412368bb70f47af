#pragma once
// The kinds of flying objects (airships, balloons, planes) a level can release over the slide.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_OVNI_TYPES(X) \
    X(ZEPELIN, 0)               \
    X(HOT_AIR_BALLOON, 1)       \
    X(AIRPLANE, 2)              \
    X(MAX, 3)
FLOATWELL_ENUM(OvniType, int32_t, FLOATWELL_OVNI_TYPES)

inline constexpr int kOvniTypeCount = static_cast<int>(OvniType::MAX);
