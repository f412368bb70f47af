#pragma once
// The block designs. A level lists the designs it may use; each design is one block template
// whose kind (BlockType) is authored on it, so several designs share a kind. The names are
// content: block design files and level design lists spell them exactly.

#include <cstdint>

#include "engine/core/enum_names.hpp"

#define FLOATWELL_BLOCK_NAMES(X)          \
    X(DESIGN_1, 0, "DISEÑO_1")            \
    X(DESIGN_2, 1, "DISEÑO_2")            \
    X(DESIGN_3, 2, "DISEÑO_3")            \
    X(DESIGN_4, 3, "DISEÑO_4")            \
    X(DESIGN_5, 4, "DISEÑO_5")            \
    X(DESIGN_6, 5, "DISEÑO_6")            \
    X(DESIGN_7, 6, "DISEÑO_7")            \
    X(DESIGN_8, 7, "DISEÑO_8")            \
    X(DESIGN_9, 8, "DISEÑO_9")            \
    X(DESIGN_10, 9, "DISEÑO_10")          \
    X(DESIGN_11, 10, "DISEÑO_11")         \
    X(DESIGN_12, 11, "DISEÑO_12")         \
    X(DESIGN_13, 12, "DISEÑO_13")         \
    X(DESIGN_14, 13, "DISEÑO_14")         \
    X(DESIGN_15, 14, "DISEÑO_15")         \
    X(DESIGN_16, 15, "DISEÑO_16")         \
    X(DESIGN_17, 16, "DISEÑO_17")         \
    X(DESIGN_18, 17, "DISEÑO_18")         \
    X(DESIGN_19, 18, "DISEÑO_19")         \
    X(DESIGN_20, 19, "DISEÑO_20")         \
    X(DESIGN_21, 20, "DISEÑO_21")         \
    X(DESIGN_22, 21, "DISEÑO_22")         \
    X(META_1, 22, "META_1")               \
    X(META_2, 23, "META_2")               \
    X(META_3, 24, "META_3")               \
    X(META_4, 25, "META_4")               \
    X(JUMP, 26, "JUMP")                   \
    X(LOOP_SIMPLE, 27, "LOOP_SIMPLE")     \
    X(LOOP_VERTICAL, 28, "LOOP_VERTICAL") \
    X(POOL, 29, "POOL")
FLOATWELL_SPELLED_ENUM(BlockName, int32_t, FLOATWELL_BLOCK_NAMES)

inline constexpr int kBlockNameCount = 30;
