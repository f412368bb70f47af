#pragma once
// Every fixed entry the game keeps between launches. The store key of an entry is its
// enumerator's name exactly ("COINS", "LEVEL_7_MAX_SCORE"); MAX counts the entries and is never
// stored.
//
// The player's own settings, added after the first release (so they come last and older saves
// simply lack them):
//   STEERING_SENSITIVITY_PERCENT  sideways travel per pixel of drag, in percent of the default
//                                 (50 to 200; absent: 100)
//   AUDIO_OFFSET_MS               how far ahead of the run the song starts, beyond the output
//                                 latency the sound device reports, in ms (-500 to 500; absent: 0)
//   MUSIC_MUTED, SOUND_MUTED      the settings' switches, stored the way round that lets an
//                                 absent entry mean "on"

#include "engine/core/enum_names.hpp"

#define FLOATWELL_INT_DATA(X) \
    X(LEVEL_1_MAX_SCORE, 0) \
    X(LEVEL_2_MAX_SCORE, 1) \
    X(LEVEL_3_MAX_SCORE, 2) \
    X(LEVEL_4_MAX_SCORE, 3) \
    X(LEVEL_5_MAX_SCORE, 4) \
    X(LEVEL_6_MAX_SCORE, 5) \
    X(LEVEL_7_MAX_SCORE, 6) \
    X(LEVEL_8_MAX_SCORE, 7) \
    X(LEVEL_9_MAX_SCORE, 8) \
    X(LEVEL_10_MAX_SCORE, 9) \
    X(LEVEL_11_MAX_SCORE, 10) \
    X(LEVEL_12_MAX_SCORE, 11) \
    X(LEVEL_13_MAX_SCORE, 12) \
    X(LEVEL_14_MAX_SCORE, 13) \
    X(LEVEL_15_MAX_SCORE, 14) \
    X(LEVEL_16_MAX_SCORE, 15) \
    X(LEVEL_17_MAX_SCORE, 16) \
    X(LEVEL_18_MAX_SCORE, 17) \
    X(LEVEL_19_MAX_SCORE, 18) \
    X(LEVEL_20_MAX_SCORE, 19) \
    X(LEVEL_21_MAX_SCORE, 20) \
    X(LEVEL_22_MAX_SCORE, 21) \
    X(LEVEL_23_MAX_SCORE, 22) \
    X(LEVEL_24_MAX_SCORE, 23) \
    X(LEVEL_25_MAX_SCORE, 24) \
    X(LEVEL_26_MAX_SCORE, 25) \
    X(LEVEL_27_MAX_SCORE, 26) \
    X(LEVEL_28_MAX_SCORE, 27) \
    X(LEVEL_29_MAX_SCORE, 28) \
    X(LEVEL_30_MAX_SCORE, 29) \
    X(LEVEL_31_MAX_SCORE, 30) \
    X(LEVEL_32_MAX_SCORE, 31) \
    X(LEVEL_33_MAX_SCORE, 32) \
    X(LEVEL_34_MAX_SCORE, 33) \
    X(LEVEL_35_MAX_SCORE, 34) \
    X(LEVEL_36_MAX_SCORE, 35) \
    X(LEVEL_37_MAX_SCORE, 36) \
    X(LEVEL_38_MAX_SCORE, 37) \
    X(LEVEL_39_MAX_SCORE, 38) \
    X(LEVEL_40_MAX_SCORE, 39) \
    X(LEVEL_41_MAX_SCORE, 40) \
    X(LEVEL_42_MAX_SCORE, 41) \
    X(LEVEL_43_MAX_SCORE, 42) \
    X(LEVEL_44_MAX_SCORE, 43) \
    X(LEVEL_45_MAX_SCORE, 44) \
    X(LEVEL_46_MAX_SCORE, 45) \
    X(LEVEL_47_MAX_SCORE, 46) \
    X(LEVEL_48_MAX_SCORE, 47) \
    X(LEVEL_49_MAX_SCORE, 48) \
    X(LEVEL_50_MAX_SCORE, 49) \
    X(LEVEL_51_MAX_SCORE, 50) \
    X(LEVEL_52_MAX_SCORE, 51) \
    X(LEVEL_53_MAX_SCORE, 52) \
    X(LEVEL_54_MAX_SCORE, 53) \
    X(LEVEL_55_MAX_SCORE, 54) \
    X(LEVEL_56_MAX_SCORE, 55) \
    X(LEVEL_57_MAX_SCORE, 56) \
    X(LEVEL_58_MAX_SCORE, 57) \
    X(LEVEL_59_MAX_SCORE, 58) \
    X(LEVEL_60_MAX_SCORE, 59) \
    X(SHOES_PART_INDEX, 60) \
    X(PANTS_PART_INDEX, 61) \
    X(FLOAT_PART_INDEX, 62) \
    X(ACCESORY_PART_INDEX, 63) \
    X(COINS, 64) \
    X(POWER_UP_1_AMOUNT, 65) \
    X(POWER_UP_2_AMOUNT, 66) \
    X(POWER_UP_3_AMOUNT, 67) \
    X(POWER_UP_4_AMOUNT, 68) \
    X(STEERING_SENSITIVITY_PERCENT, 69) \
    X(AUDIO_OFFSET_MS, 70) \
    X(MAX, 71)

FLOATWELL_ENUM(INT_Data, int, FLOATWELL_INT_DATA)

// Value 124 is reserved: loaded and saved like the others, used by nothing.
#define FLOATWELL_BOOL_DATA(X) \
    X(SHOES_1_PURCHASED, 0) \
    X(SHOES_2_PURCHASED, 1) \
    X(SHOES_3_PURCHASED, 2) \
    X(SHOES_4_PURCHASED, 3) \
    X(SHOES_5_PURCHASED, 4) \
    X(SHOES_6_PURCHASED, 5) \
    X(SHOES_7_PURCHASED, 6) \
    X(SHOES_8_PURCHASED, 7) \
    X(SHOES_9_PURCHASED, 8) \
    X(SHOES_10_PURCHASED, 9) \
    X(PANTS_1_PURCHASED, 10) \
    X(PANTS_2_PURCHASED, 11) \
    X(PANTS_3_PURCHASED, 12) \
    X(PANTS_4_PURCHASED, 13) \
    X(PANTS_5_PURCHASED, 14) \
    X(PANTS_6_PURCHASED, 15) \
    X(PANTS_7_PURCHASED, 16) \
    X(PANTS_8_PURCHASED, 17) \
    X(PANTS_9_PURCHASED, 18) \
    X(PANTS_10_PURCHASED, 19) \
    X(FLOAT_1_PURCHASED, 20) \
    X(FLOAT_2_PURCHASED, 21) \
    X(FLOAT_3_PURCHASED, 22) \
    X(FLOAT_4_PURCHASED, 23) \
    X(FLOAT_5_PURCHASED, 24) \
    X(FLOAT_6_PURCHASED, 25) \
    X(FLOAT_7_PURCHASED, 26) \
    X(FLOAT_8_PURCHASED, 27) \
    X(FLOAT_9_PURCHASED, 28) \
    X(FLOAT_10_PURCHASED, 29) \
    X(ACCESORY_1_PURCHASED, 30) \
    X(ACCESORY_2_PURCHASED, 31) \
    X(ACCESORY_3_PURCHASED, 32) \
    X(ACCESORY_4_PURCHASED, 33) \
    X(ACCESORY_5_PURCHASED, 34) \
    X(ACCESORY_6_PURCHASED, 35) \
    X(ACCESORY_7_PURCHASED, 36) \
    X(ACCESORY_8_PURCHASED, 37) \
    X(ACCESORY_9_PURCHASED, 38) \
    X(ACCESORY_10_PURCHASED, 39) \
    X(ACCESORY_11_PURCHASED, 40) \
    X(ACCESORY_12_PURCHASED, 41) \
    X(ACCESORY_13_PURCHASED, 42) \
    X(ACCESORY_14_PURCHASED, 43) \
    X(ACCESORY_15_PURCHASED, 44) \
    X(ACCESORY_16_PURCHASED, 45) \
    X(ACCESORY_17_PURCHASED, 46) \
    X(ACCESORY_18_PURCHASED, 47) \
    X(ACCESORY_19_PURCHASED, 48) \
    X(ACCESORY_20_PURCHASED, 49) \
    X(ACCESORY_21_PURCHASED, 50) \
    X(ACCESORY_22_PURCHASED, 51) \
    X(ACCESORY_23_PURCHASED, 52) \
    X(ACCESORY_24_PURCHASED, 53) \
    X(ACCESORY_25_PURCHASED, 54) \
    X(ACCESORY_26_PURCHASED, 55) \
    X(ACCESORY_27_PURCHASED, 56) \
    X(ACCESORY_28_PURCHASED, 57) \
    X(ACCESORY_29_PURCHASED, 58) \
    X(ANALYTICS_ALLOWED, 59) \
    X(POWER_UP_1_INITIAL_AMOUNT_SET, 60) \
    X(POWER_UP_2_INITIAL_AMOUNT_SET, 61) \
    X(POWER_UP_3_INITIAL_AMOUNT_SET, 62) \
    X(POWER_UP_4_INITIAL_AMOUNT_SET, 63) \
    X(LEVEL_1_PURCHASED, 64) \
    X(LEVEL_2_PURCHASED, 65) \
    X(LEVEL_3_PURCHASED, 66) \
    X(LEVEL_4_PURCHASED, 67) \
    X(LEVEL_5_PURCHASED, 68) \
    X(LEVEL_6_PURCHASED, 69) \
    X(LEVEL_7_PURCHASED, 70) \
    X(LEVEL_8_PURCHASED, 71) \
    X(LEVEL_9_PURCHASED, 72) \
    X(LEVEL_10_PURCHASED, 73) \
    X(LEVEL_11_PURCHASED, 74) \
    X(LEVEL_12_PURCHASED, 75) \
    X(LEVEL_13_PURCHASED, 76) \
    X(LEVEL_14_PURCHASED, 77) \
    X(LEVEL_15_PURCHASED, 78) \
    X(LEVEL_16_PURCHASED, 79) \
    X(LEVEL_17_PURCHASED, 80) \
    X(LEVEL_18_PURCHASED, 81) \
    X(LEVEL_19_PURCHASED, 82) \
    X(LEVEL_20_PURCHASED, 83) \
    X(LEVEL_21_PURCHASED, 84) \
    X(LEVEL_22_PURCHASED, 85) \
    X(LEVEL_23_PURCHASED, 86) \
    X(LEVEL_24_PURCHASED, 87) \
    X(LEVEL_25_PURCHASED, 88) \
    X(LEVEL_26_PURCHASED, 89) \
    X(LEVEL_27_PURCHASED, 90) \
    X(LEVEL_28_PURCHASED, 91) \
    X(LEVEL_29_PURCHASED, 92) \
    X(LEVEL_30_PURCHASED, 93) \
    X(LEVEL_31_PURCHASED, 94) \
    X(LEVEL_32_PURCHASED, 95) \
    X(LEVEL_33_PURCHASED, 96) \
    X(LEVEL_34_PURCHASED, 97) \
    X(LEVEL_35_PURCHASED, 98) \
    X(LEVEL_36_PURCHASED, 99) \
    X(LEVEL_37_PURCHASED, 100) \
    X(LEVEL_38_PURCHASED, 101) \
    X(LEVEL_39_PURCHASED, 102) \
    X(LEVEL_40_PURCHASED, 103) \
    X(LEVEL_41_PURCHASED, 104) \
    X(LEVEL_42_PURCHASED, 105) \
    X(LEVEL_43_PURCHASED, 106) \
    X(LEVEL_44_PURCHASED, 107) \
    X(LEVEL_45_PURCHASED, 108) \
    X(LEVEL_46_PURCHASED, 109) \
    X(LEVEL_47_PURCHASED, 110) \
    X(LEVEL_48_PURCHASED, 111) \
    X(LEVEL_49_PURCHASED, 112) \
    X(LEVEL_50_PURCHASED, 113) \
    X(LEVEL_51_PURCHASED, 114) \
    X(LEVEL_52_PURCHASED, 115) \
    X(LEVEL_53_PURCHASED, 116) \
    X(LEVEL_54_PURCHASED, 117) \
    X(LEVEL_55_PURCHASED, 118) \
    X(LEVEL_56_PURCHASED, 119) \
    X(LEVEL_57_PURCHASED, 120) \
    X(LEVEL_58_PURCHASED, 121) \
    X(LEVEL_59_PURCHASED, 122) \
    X(LEVEL_60_PURCHASED, 123) \
    X(RESERVED_124, 124) \
    X(PRIVACY_POLICY_SHOWN, 125) \
    X(DATA_HAS_BEEN_CHANGED, 126) \
    X(MUSIC_MUTED, 127) \
    X(SOUND_MUTED, 128) \
    X(MAX, 129)

FLOATWELL_ENUM(BOOL_Data, int, FLOATWELL_BOOL_DATA)

// Integers that only make sense within bounds. A stored value outside them (a damaged or
// hand-edited save) is clamped with a warning as it loads, and so is a value set outside them;
// an absent entry reads as `absent`.
struct IntDataBounds {
    INT_Data id;
    int lowest;
    int highest;
    int absent;
};
inline constexpr IntDataBounds kBoundedIntData[] = {
    {INT_Data::STEERING_SENSITIVITY_PERCENT, 50, 200, 100},
    {INT_Data::AUDIO_OFFSET_MS, -500, 500, 0},
};

constexpr const IntDataBounds* BoundsOf(INT_Data id) {
    for (const IntDataBounds& b : kBoundedIntData)
        if (b.id == id) return &b;
    return nullptr;
}

// The old per-level layout: one best score and one unlock per level number, written by earlier
// versions and read only by the conversion to per-song entries. The full save must never write
// them again, or a finished conversion would run once more over newer per-song values.
inline constexpr int kLegacyLevelCount = static_cast<int>(INT_Data::LEVEL_60_MAX_SCORE) -
                                         static_cast<int>(INT_Data::LEVEL_1_MAX_SCORE) + 1;
static_assert(static_cast<int>(BOOL_Data::LEVEL_60_PURCHASED) -
                      static_cast<int>(BOOL_Data::LEVEL_1_PURCHASED) + 1 ==
                  kLegacyLevelCount,
              "every old level has both its score and its unlock");

// The old entries of level number `level` + 1.
constexpr INT_Data LegacyScore(int level) {
    return static_cast<INT_Data>(static_cast<int>(INT_Data::LEVEL_1_MAX_SCORE) + level);
}
constexpr BOOL_Data LegacyPurchased(int level) {
    return static_cast<BOOL_Data>(static_cast<int>(BOOL_Data::LEVEL_1_PURCHASED) + level);
}

constexpr bool IsLegacy(INT_Data id) {
    return id >= INT_Data::LEVEL_1_MAX_SCORE && id <= INT_Data::LEVEL_60_MAX_SCORE;
}
constexpr bool IsLegacy(BOOL_Data id) {
    return id >= BOOL_Data::LEVEL_1_PURCHASED && id <= BOOL_Data::LEVEL_60_PURCHASED;
}
