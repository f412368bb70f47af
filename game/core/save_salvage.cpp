#include "game/core/save_salvage.hpp"

#include <climits>

#include "game/core/block_types.hpp"
#include "game/core/money.hpp"
#include "game/core/music_id.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/save_keys.hpp"
#include "game/core/song_identity.hpp"

namespace {

struct Range {
    int64_t low, high;
};

constexpr Range kFlag{0, 1};
constexpr Range kScore{0, INT_MAX};
constexpr Range kAmount{0, Floatwell::Core::kMaxCoins};

// A worn item is an index into its kind's catalogue, which has as many entries as the kind has
// purchase flags.
constexpr Range Worn(BOOL_Data first, BOOL_Data last) {
    return {0, static_cast<int>(last) - static_cast<int>(first)};
}

Range Of(INT_Data id) {
    // The settings carry their own bounds.
    if (const IntDataBounds* bounds = BoundsOf(id)) return {bounds->lowest, bounds->highest};
    switch (id) {
        case INT_Data::SHOES_PART_INDEX:
            return Worn(BOOL_Data::SHOES_1_PURCHASED, BOOL_Data::SHOES_10_PURCHASED);
        case INT_Data::PANTS_PART_INDEX:
            return Worn(BOOL_Data::PANTS_1_PURCHASED, BOOL_Data::PANTS_10_PURCHASED);
        case INT_Data::FLOAT_PART_INDEX:
            return Worn(BOOL_Data::FLOAT_1_PURCHASED, BOOL_Data::FLOAT_10_PURCHASED);
        case INT_Data::ACCESSORY_PART_INDEX:
            return Worn(BOOL_Data::ACCESSORY_1_PURCHASED, BOOL_Data::ACCESSORY_29_PURCHASED);
        case INT_Data::COINS:
        case INT_Data::POWER_UP_1_AMOUNT:
        case INT_Data::POWER_UP_2_AMOUNT:
        case INT_Data::POWER_UP_3_AMOUNT:
        case INT_Data::POWER_UP_4_AMOUNT:
            return kAmount;
        default:
            return kScore;  // the old per-level best scores
    }
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// "{song}_{difficulty}_MAX_SCORE" and "{song}_{difficulty}_PURCHASED": the range of the entry,
// none for any other key.
bool PerSongRange(std::string_view key, Range& range) {
    const bool unlock = EndsWith(key, "_PURCHASED");
    if (unlock) {
        key.remove_suffix(std::string_view("_PURCHASED").size());
        range = kFlag;
    } else if (EndsWith(key, "_MAX_SCORE")) {
        key.remove_suffix(std::string_view("_MAX_SCORE").size());
        range = kScore;
    } else {
        return false;
    }
    const size_t split = key.rfind('_');
    if (split == std::string_view::npos || !ParseBlockDifficulty(key.substr(split + 1)))
        return false;
    // A player's own songs ("MY_5F2E3D4C_EASY_MAX_SCORE") keep their best scores like any song;
    // they are owned from the start, so no unlock of theirs is ever written.
    const auto song = ParseSongName(key.substr(0, split));
    return song && (!unlock || IsCatalogueSong(*song));
}

}  // namespace

bool IsSaveEntryInRange(std::string_view key, int64_t value) {
    Range range{};
    if (auto id = ParseINT_Data(key); id && *id != INT_Data::MAX)
        range = Of(*id);
    else if (auto flag = ParseBOOL_Data(key); flag && *flag != BOOL_Data::MAX)
        range = kFlag;
    else if (!PerSongRange(key, range))
        return false;
    return value >= range.low && value <= range.high;
}

std::vector<std::string> SaveKeys(std::span<const MusicID> ownSongs) {
    std::vector<std::string> keys;
    for (int i = 0; i < static_cast<int>(INT_Data::MAX); ++i)
        keys.emplace_back(EnumName(static_cast<INT_Data>(i)));
    for (int i = 0; i < static_cast<int>(BOOL_Data::MAX); ++i)
        keys.emplace_back(EnumName(static_cast<BOOL_Data>(i)));
    auto addSong = [&keys](MusicID song, bool purchasable) {
        for (BlockDifficulty d :
             {BlockDifficulty::EASY, BlockDifficulty::MEDIUM, BlockDifficulty::HARD}) {
            keys.push_back(SaveDataManager::ScoreKey(song, d));
            if (purchasable) keys.push_back(SaveDataManager::PurchasedKey(song, d));
        }
    };
    for (int song = 0; song < kMusicIdCount; ++song) addSong(static_cast<MusicID>(song), true);
    // A player's own songs are owned from the start: only their best scores are written.
    for (MusicID song : ownSongs) addSong(song, false);
    return keys;
}
