#pragma once
// What a cell of an item table places on a block. Tables hold these values as digits.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_BLOCK_ITEM_TYPES(X) \
    X(NONE, 0)                        \
    X(COLLECTABLE, 1)                 \
    X(DAMAGING, 2)                    \
    X(POWER_UP, 3)
FLOATWELL_ENUM(BlockItemType, int32_t, FLOATWELL_BLOCK_ITEM_TYPES)

// The pools the items come from, named after their templates.
inline constexpr const char* kCoinPoolName = "COIN";
inline constexpr const char* kObstaclePoolName = "Obstacle";
inline constexpr const char* kPowerUpPoolName = "Power_Up";

// The tags the player's pickup cast and the reveal volume recognise.
inline constexpr const char* kCollectableTag = "collectableItem";
inline constexpr const char* kDamageTag = "damageItem";
inline constexpr const char* kPowerUpTag = "powerup";
