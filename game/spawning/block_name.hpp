#pragma once
// The block designs. A level lists the designs it may use; each design is one block template
// whose kind (BlockType) is authored on it, so several designs share a kind. The names are
// content: block design files and level design lists spell them exactly.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_BLOCK_NAMES(X) \
    X(DISEÑO_1, 0)               \
    X(DISEÑO_2, 1)               \
    X(DISEÑO_3, 2)               \
    X(DISEÑO_4, 3)               \
    X(DISEÑO_5, 4)               \
    X(DISEÑO_6, 5)               \
    X(DISEÑO_7, 6)               \
    X(DISEÑO_8, 7)               \
    X(DISEÑO_9, 8)               \
    X(DISEÑO_10, 9)              \
    X(DISEÑO_11, 10)             \
    X(DISEÑO_12, 11)             \
    X(DISEÑO_13, 12)             \
    X(DISEÑO_14, 13)             \
    X(DISEÑO_15, 14)             \
    X(DISEÑO_16, 15)             \
    X(DISEÑO_17, 16)             \
    X(DISEÑO_18, 17)             \
    X(DISEÑO_19, 18)             \
    X(DISEÑO_20, 19)             \
    X(DISEÑO_21, 20)             \
    X(DISEÑO_22, 21)             \
    X(META_1, 22)                \
    X(META_2, 23)                \
    X(META_3, 24)                \
    X(META_4, 25)                \
    X(JUMP, 26)                  \
    X(LOOP_SIMPLE, 27)           \
    X(LOOP_VERTICAL, 28)         \
    X(POOL, 29)
FLOATWELL_ENUM(BlockName, int32_t, FLOATWELL_BLOCK_NAMES)

inline constexpr int kBlockNameCount = 30;
