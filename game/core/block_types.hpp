#pragma once
// Block kinds and difficulties shared by the level, spawning, audio and menu code.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_BLOCK_TYPES(X) \
    X(NORMAL, 0)                 \
    X(LOOP_SINGLE, 1)            \
    X(LOOP_VERTICAL, 2)          \
    X(JUMP, 3)                   \
    X(ARCH, 4)                   \
    X(POOL, 5)
FLOATWELL_ENUM(BlockType, int32_t, FLOATWELL_BLOCK_TYPES)

// The number of kinds a plan may name (NORMAL to POOL); per-kind tables are sized by it.
inline constexpr int kBlockTypeCount = 6;

inline constexpr bool IsPlaceableBlockType(BlockType type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < kBlockTypeCount;
}

// MEDIUM is the difficulty whose item grids are called "normal".
#define FLOATWELL_BLOCK_DIFFICULTIES(X) \
    X(EASY, 0)                          \
    X(MEDIUM, 1)                        \
    X(HARD, 2)
FLOATWELL_ENUM(BlockDifficulty, int32_t, FLOATWELL_BLOCK_DIFFICULTIES)
