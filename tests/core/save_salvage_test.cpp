// Which entries of a damaged save are carried into the new one: only those the game could have
// written itself, looked for among every key it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "game/core/save_salvage.hpp"
#include "game/core/song_identity.hpp"

namespace {

TEST(SaveSalvage, KeepsOnlyWhatTheGameCouldHaveWritten) {
    struct Case {
        const char* key;
        int64_t value;
        bool kept;
    };
    const Case cases[] = {
        {"COINS", 0, true},
        {"COINS", 999'999'999, true},
        {"COINS", 1'000'000'000, false},
        {"COINS", -5, false},
        {"POWER_UP_1_AMOUNT", 3, true},
        {"POWER_UP_4_AMOUNT", -1, false},
        {"SHOES_PART_INDEX", 9, true},
        {"SHOES_PART_INDEX", 10, false},
        {"ACCESORY_PART_INDEX", 28, true},
        {"ACCESORY_PART_INDEX", 29, false},
        {"FLOAT_PART_INDEX", -1, false},
        {"LEVEL_60_MAX_SCORE", INT_MAX, true},
        {"LEVEL_3_MAX_SCORE", -1, false},
        {"PRIVACY_POLICY_SHOWN", 1, true},
        {"SHOES_3_PURCHASED", 0, true},
        {"SHOES_3_PURCHASED", 2, false},
        {"SUNNY_SPLASH_EASY_PURCHASED", 1, true},
        {"SUNNY_SPLASH_HARD_MAX_SCORE", 4200, true},
        {"TIDE_POOL_TANGO_MEDIUM_MAX_SCORE", -3, false},
        {"TIDE_POOL_TANGO_MEDIUM_PURCHASED", 7, false},
        {"SUNNY_SPLASH_EXTREME_PURCHASED", 1, false},
        {"NO_SUCH_SONG_EASY_PURCHASED", 1, false},
        {"_EASY_PURCHASED", 1, false},
        {"MAX", 0, false},
        {"SONG_1_SCORE", 1, false},
        {"", 0, false},
        {"STEERING_SENSITIVITY_PERCENT", 150, true},
        {"STEERING_SENSITIVITY_PERCENT", 20, false},
        {"AUDIO_OFFSET_MS", -500, true},
        {"AUDIO_OFFSET_MS", 501, false},
        // A player's own song keeps its best scores; it is owned, so an unlock is no key of ours.
        {"MY_4000ABCD_EASY_MAX_SCORE", 4200, true},
        {"MY_4000ABCD_HARD_MAX_SCORE", -1, false},
        {"MY_4000ABCD_EASY_PURCHASED", 1, false},
        {"MY_3FFFFFFF_EASY_MAX_SCORE", 4200, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSaveEntryInRange(c.key, c.value), c.kept) << c.key << " = " << c.value;
}

// The keys looked for are the keys kept: a key missing from either would be lost to a salvage.
TEST(SaveSalvage, EveryKeyTheGameWritesIsLookedForAndKept) {
    const std::vector<std::string> keys = SaveKeys();
    EXPECT_EQ(keys.size(), 71u + 129u + 25u * 3u * 2u);
    // Some value each may hold: 0 for most, 100 for the steering percentage.
    for (const std::string& key : keys)
        EXPECT_TRUE(IsSaveEntryInRange(key, 0) || IsSaveEntryInRange(key, 100)) << key;
    for (const char* key : {"COINS", "PRIVACY_POLICY_SHOWN", "TIDAL_TURBO_HARD_PURCHASED"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST(SaveSalvage, APlayersOwnSongsBestScoresAreLookedFor) {
    const MusicID mine = ImportedSongId(0x1234);
    const std::vector<std::string> keys = SaveKeys(std::vector<MusicID>{mine});
    EXPECT_EQ(keys.size(), SaveKeys().size() + 3u);
    const std::string name = SongName(mine);
    for (const char* end : {"_EASY_MAX_SCORE", "_MEDIUM_MAX_SCORE", "_HARD_MAX_SCORE"}) {
        const std::string key = name + end;
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        EXPECT_TRUE(IsSaveEntryInRange(key, 0)) << key;
    }
}

}  // namespace
