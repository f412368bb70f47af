/*
 * Two numbered lists become two enums, and the rest is arithmetic or a lookup on their values.
 * SaveDataManager loops from 0 up to MAX to fill its caches, uses the names as keys in the store,
 * and asks BoundsOf for the limits and default of an integer as it loads or sets one. The helpers
 * at the end pick out the 60 old level entries, so that the conversion can find them by level
 * number and the full save can leave them out. The store is keyed by name and not by number, so
 * the numbering has to suit the loops and the names have to stay put.
 */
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

// Numbers run from 0 without a gap and MAX is one past the last, because the load casts each
// number from 0 to 70 to an id. A new entry goes in before MAX, as 71, and MAX moves to 72. The
// first sixty must remain a block in level order, since LegacyScore finds them by adding to the
// first. The third column is the name as text, and in one row it differs from the enumerator:
// ACCESSORY_PART_INDEX is spelled ACCESORY_PART_INDEX. Altering a spelling used as a key would
// leave the value saved under the old one unread.
#define FLOATWELL_INT_DATA(X)                                           \
    X(LEVEL_1_MAX_SCORE, 0, "LEVEL_1_MAX_SCORE")                        \
    X(LEVEL_2_MAX_SCORE, 1, "LEVEL_2_MAX_SCORE")                        \
    X(LEVEL_3_MAX_SCORE, 2, "LEVEL_3_MAX_SCORE")                        \
    X(LEVEL_4_MAX_SCORE, 3, "LEVEL_4_MAX_SCORE")                        \
    X(LEVEL_5_MAX_SCORE, 4, "LEVEL_5_MAX_SCORE")                        \
    X(LEVEL_6_MAX_SCORE, 5, "LEVEL_6_MAX_SCORE")                        \
    X(LEVEL_7_MAX_SCORE, 6, "LEVEL_7_MAX_SCORE")                        \
    X(LEVEL_8_MAX_SCORE, 7, "LEVEL_8_MAX_SCORE")                        \
    X(LEVEL_9_MAX_SCORE, 8, "LEVEL_9_MAX_SCORE")                        \
    X(LEVEL_10_MAX_SCORE, 9, "LEVEL_10_MAX_SCORE")                      \
    X(LEVEL_11_MAX_SCORE, 10, "LEVEL_11_MAX_SCORE")                     \
    X(LEVEL_12_MAX_SCORE, 11, "LEVEL_12_MAX_SCORE")                     \
    X(LEVEL_13_MAX_SCORE, 12, "LEVEL_13_MAX_SCORE")                     \
    X(LEVEL_14_MAX_SCORE, 13, "LEVEL_14_MAX_SCORE")                     \
    X(LEVEL_15_MAX_SCORE, 14, "LEVEL_15_MAX_SCORE")                     \
    X(LEVEL_16_MAX_SCORE, 15, "LEVEL_16_MAX_SCORE")                     \
    X(LEVEL_17_MAX_SCORE, 16, "LEVEL_17_MAX_SCORE")                     \
    X(LEVEL_18_MAX_SCORE, 17, "LEVEL_18_MAX_SCORE")                     \
    X(LEVEL_19_MAX_SCORE, 18, "LEVEL_19_MAX_SCORE")                     \
    X(LEVEL_20_MAX_SCORE, 19, "LEVEL_20_MAX_SCORE")                     \
    X(LEVEL_21_MAX_SCORE, 20, "LEVEL_21_MAX_SCORE")                     \
    X(LEVEL_22_MAX_SCORE, 21, "LEVEL_22_MAX_SCORE")                     \
    X(LEVEL_23_MAX_SCORE, 22, "LEVEL_23_MAX_SCORE")                     \
    X(LEVEL_24_MAX_SCORE, 23, "LEVEL_24_MAX_SCORE")                     \
    X(LEVEL_25_MAX_SCORE, 24, "LEVEL_25_MAX_SCORE")                     \
    X(LEVEL_26_MAX_SCORE, 25, "LEVEL_26_MAX_SCORE")                     \
    X(LEVEL_27_MAX_SCORE, 26, "LEVEL_27_MAX_SCORE")                     \
    X(LEVEL_28_MAX_SCORE, 27, "LEVEL_28_MAX_SCORE")                     \
    X(LEVEL_29_MAX_SCORE, 28, "LEVEL_29_MAX_SCORE")                     \
    X(LEVEL_30_MAX_SCORE, 29, "LEVEL_30_MAX_SCORE")                     \
    X(LEVEL_31_MAX_SCORE, 30, "LEVEL_31_MAX_SCORE")                     \
    X(LEVEL_32_MAX_SCORE, 31, "LEVEL_32_MAX_SCORE")                     \
    X(LEVEL_33_MAX_SCORE, 32, "LEVEL_33_MAX_SCORE")                     \
    X(LEVEL_34_MAX_SCORE, 33, "LEVEL_34_MAX_SCORE")                     \
    X(LEVEL_35_MAX_SCORE, 34, "LEVEL_35_MAX_SCORE")                     \
    X(LEVEL_36_MAX_SCORE, 35, "LEVEL_36_MAX_SCORE")                     \
    X(LEVEL_37_MAX_SCORE, 36, "LEVEL_37_MAX_SCORE")                     \
    X(LEVEL_38_MAX_SCORE, 37, "LEVEL_38_MAX_SCORE")                     \
    X(LEVEL_39_MAX_SCORE, 38, "LEVEL_39_MAX_SCORE")                     \
    X(LEVEL_40_MAX_SCORE, 39, "LEVEL_40_MAX_SCORE")                     \
    X(LEVEL_41_MAX_SCORE, 40, "LEVEL_41_MAX_SCORE")                     \
    X(LEVEL_42_MAX_SCORE, 41, "LEVEL_42_MAX_SCORE")                     \
    X(LEVEL_43_MAX_SCORE, 42, "LEVEL_43_MAX_SCORE")                     \
    X(LEVEL_44_MAX_SCORE, 43, "LEVEL_44_MAX_SCORE")                     \
    X(LEVEL_45_MAX_SCORE, 44, "LEVEL_45_MAX_SCORE")                     \
    X(LEVEL_46_MAX_SCORE, 45, "LEVEL_46_MAX_SCORE")                     \
    X(LEVEL_47_MAX_SCORE, 46, "LEVEL_47_MAX_SCORE")                     \
    X(LEVEL_48_MAX_SCORE, 47, "LEVEL_48_MAX_SCORE")                     \
    X(LEVEL_49_MAX_SCORE, 48, "LEVEL_49_MAX_SCORE")                     \
    X(LEVEL_50_MAX_SCORE, 49, "LEVEL_50_MAX_SCORE")                     \
    X(LEVEL_51_MAX_SCORE, 50, "LEVEL_51_MAX_SCORE")                     \
    X(LEVEL_52_MAX_SCORE, 51, "LEVEL_52_MAX_SCORE")                     \
    X(LEVEL_53_MAX_SCORE, 52, "LEVEL_53_MAX_SCORE")                     \
    X(LEVEL_54_MAX_SCORE, 53, "LEVEL_54_MAX_SCORE")                     \
    X(LEVEL_55_MAX_SCORE, 54, "LEVEL_55_MAX_SCORE")                     \
    X(LEVEL_56_MAX_SCORE, 55, "LEVEL_56_MAX_SCORE")                     \
    X(LEVEL_57_MAX_SCORE, 56, "LEVEL_57_MAX_SCORE")                     \
    X(LEVEL_58_MAX_SCORE, 57, "LEVEL_58_MAX_SCORE")                     \
    X(LEVEL_59_MAX_SCORE, 58, "LEVEL_59_MAX_SCORE")                     \
    X(LEVEL_60_MAX_SCORE, 59, "LEVEL_60_MAX_SCORE")                     \
    X(SHOES_PART_INDEX, 60, "SHOES_PART_INDEX")                         \
    X(PANTS_PART_INDEX, 61, "PANTS_PART_INDEX")                         \
    X(FLOAT_PART_INDEX, 62, "FLOAT_PART_INDEX")                         \
    X(ACCESSORY_PART_INDEX, 63, "ACCESORY_PART_INDEX")                  \
    X(COINS, 64, "COINS")                                               \
    X(POWER_UP_1_AMOUNT, 65, "POWER_UP_1_AMOUNT")                       \
    X(POWER_UP_2_AMOUNT, 66, "POWER_UP_2_AMOUNT")                       \
    X(POWER_UP_3_AMOUNT, 67, "POWER_UP_3_AMOUNT")                       \
    X(POWER_UP_4_AMOUNT, 68, "POWER_UP_4_AMOUNT")                       \
    X(STEERING_SENSITIVITY_PERCENT, 69, "STEERING_SENSITIVITY_PERCENT") \
    X(AUDIO_OFFSET_MS, 70, "AUDIO_OFFSET_MS")                           \
    X(MAX, 71, "MAX")

// INT_Data and BOOL_Data number their entries separately, so 64 is COINS in one and
// LEVEL_1_PURCHASED in the other. Their being distinct types keeps them apart: the overloads of
// GetData, SetData and SaveBatch::Set pick the right cache by the type of the id. The store has no
// such division, so a name must not be used in both lists; MAX is in both, which does no harm
// because it is not an entry.
FLOATWELL_SPELLED_ENUM(INT_Data, int, FLOATWELL_INT_DATA)

// Value 124 is reserved: loaded and saved like the others, used by nothing.
#define FLOATWELL_BOOL_DATA(X)                                            \
    X(SHOES_1_PURCHASED, 0, "SHOES_1_PURCHASED")                          \
    X(SHOES_2_PURCHASED, 1, "SHOES_2_PURCHASED")                          \
    X(SHOES_3_PURCHASED, 2, "SHOES_3_PURCHASED")                          \
    X(SHOES_4_PURCHASED, 3, "SHOES_4_PURCHASED")                          \
    X(SHOES_5_PURCHASED, 4, "SHOES_5_PURCHASED")                          \
    X(SHOES_6_PURCHASED, 5, "SHOES_6_PURCHASED")                          \
    X(SHOES_7_PURCHASED, 6, "SHOES_7_PURCHASED")                          \
    X(SHOES_8_PURCHASED, 7, "SHOES_8_PURCHASED")                          \
    X(SHOES_9_PURCHASED, 8, "SHOES_9_PURCHASED")                          \
    X(SHOES_10_PURCHASED, 9, "SHOES_10_PURCHASED")                        \
    X(PANTS_1_PURCHASED, 10, "PANTS_1_PURCHASED")                         \
    X(PANTS_2_PURCHASED, 11, "PANTS_2_PURCHASED")                         \
    X(PANTS_3_PURCHASED, 12, "PANTS_3_PURCHASED")                         \
    X(PANTS_4_PURCHASED, 13, "PANTS_4_PURCHASED")                         \
    X(PANTS_5_PURCHASED, 14, "PANTS_5_PURCHASED")                         \
    X(PANTS_6_PURCHASED, 15, "PANTS_6_PURCHASED")                         \
    X(PANTS_7_PURCHASED, 16, "PANTS_7_PURCHASED")                         \
    X(PANTS_8_PURCHASED, 17, "PANTS_8_PURCHASED")                         \
    X(PANTS_9_PURCHASED, 18, "PANTS_9_PURCHASED")                         \
    X(PANTS_10_PURCHASED, 19, "PANTS_10_PURCHASED")                       \
    X(FLOAT_1_PURCHASED, 20, "FLOAT_1_PURCHASED")                         \
    X(FLOAT_2_PURCHASED, 21, "FLOAT_2_PURCHASED")                         \
    X(FLOAT_3_PURCHASED, 22, "FLOAT_3_PURCHASED")                         \
    X(FLOAT_4_PURCHASED, 23, "FLOAT_4_PURCHASED")                         \
    X(FLOAT_5_PURCHASED, 24, "FLOAT_5_PURCHASED")                         \
    X(FLOAT_6_PURCHASED, 25, "FLOAT_6_PURCHASED")                         \
    X(FLOAT_7_PURCHASED, 26, "FLOAT_7_PURCHASED")                         \
    X(FLOAT_8_PURCHASED, 27, "FLOAT_8_PURCHASED")                         \
    X(FLOAT_9_PURCHASED, 28, "FLOAT_9_PURCHASED")                         \
    X(FLOAT_10_PURCHASED, 29, "FLOAT_10_PURCHASED")                       \
    X(ACCESSORY_1_PURCHASED, 30, "ACCESORY_1_PURCHASED")                  \
    X(ACCESSORY_2_PURCHASED, 31, "ACCESORY_2_PURCHASED")                  \
    X(ACCESSORY_3_PURCHASED, 32, "ACCESORY_3_PURCHASED")                  \
    X(ACCESSORY_4_PURCHASED, 33, "ACCESORY_4_PURCHASED")                  \
    X(ACCESSORY_5_PURCHASED, 34, "ACCESORY_5_PURCHASED")                  \
    X(ACCESSORY_6_PURCHASED, 35, "ACCESORY_6_PURCHASED")                  \
    X(ACCESSORY_7_PURCHASED, 36, "ACCESORY_7_PURCHASED")                  \
    X(ACCESSORY_8_PURCHASED, 37, "ACCESORY_8_PURCHASED")                  \
    X(ACCESSORY_9_PURCHASED, 38, "ACCESORY_9_PURCHASED")                  \
    X(ACCESSORY_10_PURCHASED, 39, "ACCESORY_10_PURCHASED")                \
    X(ACCESSORY_11_PURCHASED, 40, "ACCESORY_11_PURCHASED")                \
    X(ACCESSORY_12_PURCHASED, 41, "ACCESORY_12_PURCHASED")                \
    X(ACCESSORY_13_PURCHASED, 42, "ACCESORY_13_PURCHASED")                \
    X(ACCESSORY_14_PURCHASED, 43, "ACCESORY_14_PURCHASED")                \
    X(ACCESSORY_15_PURCHASED, 44, "ACCESORY_15_PURCHASED")                \
    X(ACCESSORY_16_PURCHASED, 45, "ACCESORY_16_PURCHASED")                \
    X(ACCESSORY_17_PURCHASED, 46, "ACCESORY_17_PURCHASED")                \
    X(ACCESSORY_18_PURCHASED, 47, "ACCESORY_18_PURCHASED")                \
    X(ACCESSORY_19_PURCHASED, 48, "ACCESORY_19_PURCHASED")                \
    X(ACCESSORY_20_PURCHASED, 49, "ACCESORY_20_PURCHASED")                \
    X(ACCESSORY_21_PURCHASED, 50, "ACCESORY_21_PURCHASED")                \
    X(ACCESSORY_22_PURCHASED, 51, "ACCESORY_22_PURCHASED")                \
    X(ACCESSORY_23_PURCHASED, 52, "ACCESORY_23_PURCHASED")                \
    X(ACCESSORY_24_PURCHASED, 53, "ACCESORY_24_PURCHASED")                \
    X(ACCESSORY_25_PURCHASED, 54, "ACCESORY_25_PURCHASED")                \
    X(ACCESSORY_26_PURCHASED, 55, "ACCESORY_26_PURCHASED")                \
    X(ACCESSORY_27_PURCHASED, 56, "ACCESORY_27_PURCHASED")                \
    X(ACCESSORY_28_PURCHASED, 57, "ACCESORY_28_PURCHASED")                \
    X(ACCESSORY_29_PURCHASED, 58, "ACCESORY_29_PURCHASED")                \
    X(ANALYTICS_ALLOWED, 59, "ANALYTICS_ALLOWED")                         \
    X(POWER_UP_1_INITIAL_AMOUNT_SET, 60, "POWER_UP_1_INITIAL_AMOUNT_SET") \
    X(POWER_UP_2_INITIAL_AMOUNT_SET, 61, "POWER_UP_2_INITIAL_AMOUNT_SET") \
    X(POWER_UP_3_INITIAL_AMOUNT_SET, 62, "POWER_UP_3_INITIAL_AMOUNT_SET") \
    X(POWER_UP_4_INITIAL_AMOUNT_SET, 63, "POWER_UP_4_INITIAL_AMOUNT_SET") \
    X(LEVEL_1_PURCHASED, 64, "LEVEL_1_PURCHASED")                         \
    X(LEVEL_2_PURCHASED, 65, "LEVEL_2_PURCHASED")                         \
    X(LEVEL_3_PURCHASED, 66, "LEVEL_3_PURCHASED")                         \
    X(LEVEL_4_PURCHASED, 67, "LEVEL_4_PURCHASED")                         \
    X(LEVEL_5_PURCHASED, 68, "LEVEL_5_PURCHASED")                         \
    X(LEVEL_6_PURCHASED, 69, "LEVEL_6_PURCHASED")                         \
    X(LEVEL_7_PURCHASED, 70, "LEVEL_7_PURCHASED")                         \
    X(LEVEL_8_PURCHASED, 71, "LEVEL_8_PURCHASED")                         \
    X(LEVEL_9_PURCHASED, 72, "LEVEL_9_PURCHASED")                         \
    X(LEVEL_10_PURCHASED, 73, "LEVEL_10_PURCHASED")                       \
    X(LEVEL_11_PURCHASED, 74, "LEVEL_11_PURCHASED")                       \
    X(LEVEL_12_PURCHASED, 75, "LEVEL_12_PURCHASED")                       \
    X(LEVEL_13_PURCHASED, 76, "LEVEL_13_PURCHASED")                       \
    X(LEVEL_14_PURCHASED, 77, "LEVEL_14_PURCHASED")                       \
    X(LEVEL_15_PURCHASED, 78, "LEVEL_15_PURCHASED")                       \
    X(LEVEL_16_PURCHASED, 79, "LEVEL_16_PURCHASED")                       \
    X(LEVEL_17_PURCHASED, 80, "LEVEL_17_PURCHASED")                       \
    X(LEVEL_18_PURCHASED, 81, "LEVEL_18_PURCHASED")                       \
    X(LEVEL_19_PURCHASED, 82, "LEVEL_19_PURCHASED")                       \
    X(LEVEL_20_PURCHASED, 83, "LEVEL_20_PURCHASED")                       \
    X(LEVEL_21_PURCHASED, 84, "LEVEL_21_PURCHASED")                       \
    X(LEVEL_22_PURCHASED, 85, "LEVEL_22_PURCHASED")                       \
    X(LEVEL_23_PURCHASED, 86, "LEVEL_23_PURCHASED")                       \
    X(LEVEL_24_PURCHASED, 87, "LEVEL_24_PURCHASED")                       \
    X(LEVEL_25_PURCHASED, 88, "LEVEL_25_PURCHASED")                       \
    X(LEVEL_26_PURCHASED, 89, "LEVEL_26_PURCHASED")                       \
    X(LEVEL_27_PURCHASED, 90, "LEVEL_27_PURCHASED")                       \
    X(LEVEL_28_PURCHASED, 91, "LEVEL_28_PURCHASED")                       \
    X(LEVEL_29_PURCHASED, 92, "LEVEL_29_PURCHASED")                       \
    X(LEVEL_30_PURCHASED, 93, "LEVEL_30_PURCHASED")                       \
    X(LEVEL_31_PURCHASED, 94, "LEVEL_31_PURCHASED")                       \
    X(LEVEL_32_PURCHASED, 95, "LEVEL_32_PURCHASED")                       \
    X(LEVEL_33_PURCHASED, 96, "LEVEL_33_PURCHASED")                       \
    X(LEVEL_34_PURCHASED, 97, "LEVEL_34_PURCHASED")                       \
    X(LEVEL_35_PURCHASED, 98, "LEVEL_35_PURCHASED")                       \
    X(LEVEL_36_PURCHASED, 99, "LEVEL_36_PURCHASED")                       \
    X(LEVEL_37_PURCHASED, 100, "LEVEL_37_PURCHASED")                      \
    X(LEVEL_38_PURCHASED, 101, "LEVEL_38_PURCHASED")                      \
    X(LEVEL_39_PURCHASED, 102, "LEVEL_39_PURCHASED")                      \
    X(LEVEL_40_PURCHASED, 103, "LEVEL_40_PURCHASED")                      \
    X(LEVEL_41_PURCHASED, 104, "LEVEL_41_PURCHASED")                      \
    X(LEVEL_42_PURCHASED, 105, "LEVEL_42_PURCHASED")                      \
    X(LEVEL_43_PURCHASED, 106, "LEVEL_43_PURCHASED")                      \
    X(LEVEL_44_PURCHASED, 107, "LEVEL_44_PURCHASED")                      \
    X(LEVEL_45_PURCHASED, 108, "LEVEL_45_PURCHASED")                      \
    X(LEVEL_46_PURCHASED, 109, "LEVEL_46_PURCHASED")                      \
    X(LEVEL_47_PURCHASED, 110, "LEVEL_47_PURCHASED")                      \
    X(LEVEL_48_PURCHASED, 111, "LEVEL_48_PURCHASED")                      \
    X(LEVEL_49_PURCHASED, 112, "LEVEL_49_PURCHASED")                      \
    X(LEVEL_50_PURCHASED, 113, "LEVEL_50_PURCHASED")                      \
    X(LEVEL_51_PURCHASED, 114, "LEVEL_51_PURCHASED")                      \
    X(LEVEL_52_PURCHASED, 115, "LEVEL_52_PURCHASED")                      \
    X(LEVEL_53_PURCHASED, 116, "LEVEL_53_PURCHASED")                      \
    X(LEVEL_54_PURCHASED, 117, "LEVEL_54_PURCHASED")                      \
    X(LEVEL_55_PURCHASED, 118, "LEVEL_55_PURCHASED")                      \
    X(LEVEL_56_PURCHASED, 119, "LEVEL_56_PURCHASED")                      \
    X(LEVEL_57_PURCHASED, 120, "LEVEL_57_PURCHASED")                      \
    X(LEVEL_58_PURCHASED, 121, "LEVEL_58_PURCHASED")                      \
    X(LEVEL_59_PURCHASED, 122, "LEVEL_59_PURCHASED")                      \
    X(LEVEL_60_PURCHASED, 123, "LEVEL_60_PURCHASED")                      \
    X(RESERVED_124, 124, "RESERVED_124")                                  \
    X(PRIVACY_POLICY_SHOWN, 125, "PRIVACY_POLICY_SHOWN")                  \
    X(DATA_HAS_BEEN_CHANGED, 126, "DATA_HAS_BEEN_CHANGED")                \
    X(MUSIC_MUTED, 127, "MUSIC_MUTED")                                    \
    X(SOUND_MUTED, 128, "SOUND_MUTED")                                    \
    X(MAX, 129, "MAX")

FLOATWELL_SPELLED_ENUM(BOOL_Data, int, FLOATWELL_BOOL_DATA)

// Integers that only make sense within bounds. A stored value outside them (a damaged or
// hand-edited save) is clamped with a warning as it loads, and so is a value set outside them;
// an absent entry reads as `absent`.
struct IntDataBounds {
    // BoundsOf stops at the first row with this id, so a second row for the same entry would have
    // no effect.
    INT_Data id;
    // The smallest value let through, itself included: a sensitivity of 50 is kept, 49 becomes 50.
    // It must not exceed `highest`, as std::clamp has no defined result for a reversed range.
    int lowest;
    // Also inclusive: an offset of 500 ms is kept and 501 becomes 500.
    int highest;
    // Has to lie within the bounds itself, because the load passes it through the same clamp as a
    // stored value; a default outside them would be changed, with a warning at each start that
    // finds no entry. PlayerSettings also answers with it when there is no save manager, so the
    // default is written in one place.
    int absent;
};
// An integer without a row here is not clamped by WithinBounds and reads as 0 when absent, so it
// needs a row as soon as 0 is the wrong default. The sensitivity row has to agree with
// PlayerSettings: kSteeringLowest 0.5 and kSteeringHighest 2, times 100, are the 50 and 200 here.
// Widening the range there alone would achieve nothing: 2.5 asked for becomes 250 percent, and 200
// is what gets stored.
inline constexpr IntDataBounds kBoundedIntData[] = {
    {INT_Data::STEERING_SENSITIVITY_PERCENT, 50, 200, 100},
    {INT_Data::AUDIO_OFFSET_MS, -500, 500, 0},
};

// Gives the row for `id`, or null when the entry has none. Null is an ordinary answer that callers
// have to handle: COINS gives null, so WithinBounds returns its value untouched and the load uses
// 0 for a missing key. The pointer refers to the constant table, so it stays valid for the whole
// program and nobody frees it.
constexpr const IntDataBounds* BoundsOf(INT_Data id) {
    // A reference, not a copy: the address returned below has to be that of the table's row, since
    // a local copy would be gone once the function returns. With two rows a plain scan is enough.
    for (const IntDataBounds& b : kBoundedIntData)
        if (b.id == id) return &b;
    // AUDIO_OFFSET_MS is found in the second row; LEVEL_1_MAX_SCORE, say, matches neither and
    // arrives here.
    return nullptr;
}

// The old per-level layout: one best score and one unlock per level number, written by earlier
// versions and read only by the conversion to per-song entries. The full save must never write
// them again, or a finished conversion would run once more over newer per-song values.
inline constexpr int kLegacyLevelCount = static_cast<int>(INT_Data::LEVEL_60_MAX_SCORE) -
                                         static_cast<int>(INT_Data::LEVEL_1_MAX_SCORE) + 1;
// Compares the unlocks, 123 - 64 + 1 = 60, with the scores, 59 - 0 + 1 = 60. ConvertLegacy walks
// both blocks with a single index up to kLegacyLevelCount, so a shorter block of unlocks would
// send it past LEVEL_60_PURCHASED into unrelated flags such as RESERVED_124. Only the ends are
// compared; the order inside each block is up to the lists.
static_assert(static_cast<int>(BOOL_Data::LEVEL_60_PURCHASED) -
                      static_cast<int>(BOOL_Data::LEVEL_1_PURCHASED) + 1 ==
                  kLegacyLevelCount,
              "every old level has both its score and its unlock");

// The old entries of level number `level` + 1.
constexpr INT_Data LegacyScore(int level) {
    // `level` counts from 0 and must stay below kLegacyLevelCount: 0 gives LEVEL_1_MAX_SCORE, 6
    // gives LEVEL_7_MAX_SCORE and 59 the last one. The range is not checked here, and 60 would
    // give SHOES_PART_INDEX, which the conversion would then move and delete as if it were a
    // score. ConvertLegacy keeps within it by capping its loop at the same count.
    return static_cast<INT_Data>(static_cast<int>(INT_Data::LEVEL_1_MAX_SCORE) + level);
}
// Same index as LegacyScore, different start: the unlocks begin at 64, so index 6 is 64 + 6 = 70,
// LEVEL_7_PURCHASED. Adding to the enumerator and not to a written 64 lets the block move within
// the list, as long as its sixty rows stay together and in order.
constexpr BOOL_Data LegacyPurchased(int level) {
    return static_cast<BOOL_Data>(static_cast<int>(BOOL_Data::LEVEL_1_PURCHASED) + level);
}

// True for 0 to 59, both ends included, so SHOES_PART_INDEX at 60 is the first integer a full save
// writes, and 71 - 60 = 11 of them are left for it. The test compares numbers, so a new entry
// placed between two old scores would be taken for an old one and left out of the full save, and
// it would shift the levels after it in LegacyScore too.
constexpr bool IsLegacy(INT_Data id) {
    return id >= INT_Data::LEVEL_1_MAX_SCORE && id <= INT_Data::LEVEL_60_MAX_SCORE;
}
// Here the block sits inside the list: 64 to 123 are old, while POWER_UP_4_INITIAL_AMOUNT_SET at
// 63 and RESERVED_124 lie just outside and are saved like the rest, which makes 129 - 60 = 69
// flags in a full save. Both ends have to be tested: with the lower one alone, the five flags
// behind the block, MUSIC_MUTED and SOUND_MUTED among them, would drop out of it.
constexpr bool IsLegacy(BOOL_Data id) {
    return id >= BOOL_Data::LEVEL_1_PURCHASED && id <= BOOL_Data::LEVEL_60_PURCHASED;
}
