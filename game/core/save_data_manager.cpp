/*
 * Loads the save into two maps at start, answers reads of the fixed entries from them, and writes
 * changes through to the store. The static entries find the live manager and hand over to the
 * Custom methods; a change to a fixed entry becomes a SaveBatch, which Write puts in the store
 * first and in the maps only once that has succeeded. Best scores and unlocks of songs are not
 * cached: each read goes to the store under a key made of song and difficulty. Init has to run
 * before any of this, since it sets the song lists, loads, and then applies the audio switches.
 */
#include "game/core/save_data_manager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/core/money.hpp"
#include "game/core/player_settings.hpp"
#include "game/core/song_identity.hpp"
#include "game/core/song_list_source.hpp"

using engine::Log::Error;
using engine::Log::Info;
using engine::Log::Warning;
namespace Prefs = engine::Prefs;

namespace {
// MAX is one past the last id, so the loops below visit 0 to 70 for the integers and 0 to 128 for
// the flags.
constexpr int kIntCount = static_cast<int>(INT_Data::MAX);
constexpr int kBoolCount = static_cast<int>(BOOL_Data::MAX);

std::string Key(INT_Data id) {
    return std::string(EnumName(id));
}
std::string Key(BOOL_Data id) {
    return std::string(EnumName(id));
}

// `value` within the entry's bounds; a value outside them is named in a warning.
int WithinBounds(INT_Data id, int value, const char* from) {
    const IntDataBounds* bounds = BoundsOf(id);
    // An entry without bounds passes as it is. For a bounded one both ends count as inside: a
    // sensitivity of 200 is kept, 250 becomes 200.
    if (!bounds || (value >= bounds->lowest && value <= bounds->highest)) return value;
    const int clamped = std::clamp(value, bounds->lowest, bounds->highest);
    Warning(fmt::format("Warning: {} = {} {} is outside {}..{}; using {}", EnumName(id), value,
                        from, bounds->lowest, bounds->highest, clamped));
    return clamped;
}

// A balance outside what money holds (a save edited by hand, or one from before money was
// bounded) counts as the nearest amount inside, with one line; the file changes with the next
// write of the balance.
int LoadedBalance(int stored) {
    const int coins = Floatwell::Core::ClampCoins(stored);
    if (coins != stored)
        engine::Log::Warning("Warning: the saved coin balance " + std::to_string(stored) +
                             (stored < 0 ? " is negative" : " is more than a balance holds") +
                             "; it counts as " + std::to_string(coins));
    return coins;
}

// The live manager behind the static entries, or null with `missing` written to the log at the
// given level; each entry then answers as an empty save would.
SaveDataManager* Live(void (*log)(std::string_view), std::string_view missing) {
    SaveDataManager* self = SaveDataManager::Instance();
    if (!self) log(missing);
    return self;
}
constexpr std::string_view kMissing = "SaveDataManager is null";
constexpr std::string_view kMissingAtSave = "SaveManager is null";
constexpr std::string_view kMissingForSongs = "Error: saveDataManager is null";
}  // namespace

// Song and difficulty are both part of the key, so one song holds a separate best score for each
// difficulty; at EASY the key ends in _EASY_MAX_SCORE. Changing the format would cut the game off
// from scores already saved.
std::string SaveDataManager::ScoreKey(MusicID id, BlockDifficulty difficulty) {
    return SongName(id) + "_" + std::string(EnumName(difficulty)) + "_MAX_SCORE";
}

std::string SaveDataManager::PurchasedKey(MusicID id, BlockDifficulty difficulty) {
    return SongName(id) + "_" + std::string(EnumName(difficulty)) + "_PURCHASED";
}

void SaveDataManager::Init() {
    if (!Register()) return;
    // The audio manager's level list; without one (tests, tools) the list set on this manager.
    if (auto list = SongListFromAudioManager(); !list.empty())
        normalMusicScriptable = std::move(list);
    // Both lists have to be in place before Load: the starting gift needs the first and the
    // conversion the second.
    if (musicScriptableToConvertData.empty()) musicScriptableToConvertData = LegacySongList();
    Load();
    PlayerSettings::ApplyStoredSwitches();
    initialized = true;
}

void SaveDataManager::Load() {
    if (!integersData) integersData.emplace();
    // Every id below MAX gets a place, old level entries included, because ConvertLegacy takes its
    // values from the cache and Write accepts only ids the cache holds.
    for (int i = 0; i < kIntCount; ++i) {
        auto id = static_cast<INT_Data>(i);
        const IntDataBounds* bounds = BoundsOf(id);
        const int value = Prefs::GetInt(Key(id), bounds ? bounds->absent : 0);
        (*integersData)[id] = WithinBounds(id, value, "in the save");
    }
    (*integersData)[INT_Data::COINS] = LoadedBalance((*integersData)[INT_Data::COINS]);
    if (!booleansData) booleansData.emplace();
    for (int i = 0; i < kBoolCount; ++i) {
        auto id = static_cast<BOOL_Data>(i);
        // Only an exact 1 is true; anything else a file may hold reads as false.
        (*booleansData)[id] = Prefs::HasKey(Key(id)) && Prefs::GetInt(Key(id), 0) == 1;
    }

    // Starting gifts: the first song and the first piece of each kind of clothing. The clothing
    // and the legacy level gift live in the cache until something writes them.
    (*booleansData)[BOOL_Data::LEVEL_1_PURCHASED] = true;
    // Asked first so that an unlock already saved is not written again at every start. The test
    // for an empty list keeps Song(0) from logging an error.
    if (!normalMusicScriptable.empty() && !CustomIsLevelPurchased(0))
        CustomSetLevelPurchased(0, true);
    (*booleansData)[BOOL_Data::ACCESSORY_1_PURCHASED] = true;
    (*booleansData)[BOOL_Data::SHOES_1_PURCHASED] = true;
    (*booleansData)[BOOL_Data::PANTS_1_PURCHASED] = true;
    (*booleansData)[BOOL_Data::FLOAT_1_PURCHASED] = true;

    // The old score of level 1 marks a save not yet converted. The conversion deletes that key
    // along with the others, so a later start skips this step.
    if (Prefs::HasKey(Key(INT_Data::LEVEL_1_MAX_SCORE))) ConvertLegacy();
}

void SaveDataManager::ConvertLegacy() {
    // The shorter of the list and the 60 old levels: an index past either would run off the list
    // or land on an entry that is not a level's.
    const int n =
        std::min<int>(static_cast<int>(musicScriptableToConvertData.size()), kLegacyLevelCount);
    for (int a = 0; a < n; ++a) {
        const SongKey& song = musicScriptableToConvertData[a];
        const INT_Data oldInt = LegacyScore(a);
        const BOOL_Data oldBool = LegacyPurchased(a);
        if (Prefs::HasKey(Key(oldInt))) {
            // Copied before the old key goes, so a stop between the two steps leaves the score
            // under both keys and not under neither.
            Prefs::SetInt(ScoreKey(song.id, song.difficulty), (*integersData)[oldInt]);
            Prefs::DeleteKey(Key(oldInt));
        }
        // An absent old unlock is left alone; writing 0 for it would lock a song that already has
        // its unlock under the new key, for instance one given in Load.
        if (Prefs::HasKey(Key(oldBool))) {
            Prefs::SetInt(PurchasedKey(song.id, song.difficulty), (*booleansData)[oldBool] ? 1 : 0);
            Prefs::DeleteKey(Key(oldBool));
        }
    }
}

// --- fixed entries ---------------------------------------------------------------------------

int SaveDataManager::GetData(INT_Data id) {
    SaveDataManager* self = Live(Info, kMissing);
    // The fallback is 0 and not the entry's `absent` value, so a caller that needs the default has
    // to look for a manager first, as PlayerSettings does.
    return self ? self->CustomGetINT(id) : 0;
}

bool SaveDataManager::GetData(BOOL_Data id) {
    SaveDataManager* self = Live(Info, kMissing);
    return self ? self->CustomGetBOOL(id) : false;
}

void SaveDataManager::SetData(INT_Data id, int value, const std::string& reasonID, bool hasMore,
                              const ParameterList* extra) {
    if (SaveDataManager* self = Live(Info, kMissing))
        self->CustomSetINTData(id, value, reasonID, hasMore, extra);
}

void SaveDataManager::SetData(BOOL_Data id, bool value) {
    if (SaveDataManager* self = Live(Info, kMissing)) self->CustomSetBOOLData(id, value);
}

void SaveDataManager::SaveData() {
    if (SaveDataManager* self = Live(Info, kMissingAtSave)) self->CustomSaveData();
}

bool SaveDataManager::Commit(const SaveBatch& batch, const std::string& reasonID, bool hasMore,
                             const ParameterList* extra) {
    SaveDataManager* self = Live(Info, kMissing);
    return self ? self->CustomCommit(batch, reasonID, hasMore, extra) : false;
}

int SaveDataManager::CustomGetINT(INT_Data id) const {
    if (!integersData) return 0;
    auto it = integersData->find(id);
    return it == integersData->end() ? 0 : it->second;
}

bool SaveDataManager::CustomGetBOOL(BOOL_Data id) const {
    if (!booleansData) return false;
    auto it = booleansData->find(id);
    return it == booleansData->end() ? false : it->second;
}

void SaveDataManager::CustomSetINTData(INT_Data id, int value, const std::string& reasonID,
                                       bool hasMore, const ParameterList* extra) {
    // Clamped before the batch is built, so the store and the cache receive the same value: an
    // offset of 900 asked for is kept as 500 in both.
    CustomCommit(SaveBatch().Set(id, WithinBounds(id, value, "asked for")), reasonID, hasMore,
                 extra);
}

void SaveDataManager::CustomSetBOOLData(BOOL_Data id, bool value) {
    Write(SaveBatch().Set(id, value));
}

bool SaveDataManager::CustomCommit(const SaveBatch& batch, const std::string& reasonID,
                                   bool hasMore, const ParameterList* extra) {
    // Has to come before Write: CustomGetINT still gives the old balance here, and afterwards the
    // event would show the new one on both sides.
    for (const auto& [id, value] : batch.integers_) {
        // Every write of the balance is reported, an unchanged one too.
        if (id == INT_Data::COINS)
            AnalyticsManager::SendEconomicBalanceAnalytics(CustomGetINT(INT_Data::COINS), value,
                                                           reasonID, hasMore, extra);
    }
    return Write(batch);
}

void SaveDataManager::CustomSaveData() {
    // Every current entry in one commit; MAX only counts them.
    SaveBatch all;
    if (!integersData) {
        Info("integersData is null");
    } else {
        for (int i = 0; i < kIntCount; ++i) {
            auto id = static_cast<INT_Data>(i);
            if (!IsLegacy(id)) all.Set(id, (*integersData)[id]);
        }
    }
    if (!booleansData) {
        Info("booleansData is null");
    } else {
        for (int i = 0; i < kBoolCount; ++i) {
            auto id = static_cast<BOOL_Data>(i);
            if (!IsLegacy(id)) all.Set(id, (*booleansData)[id]);
        }
    }
    Write(all);
}

// Works in three steps: gather the entries, commit them in one call, then update the caches. Ids
// the cache does not hold, such as MAX, are dropped, and if the same id was set twice the later
// value ends up in the cache.
bool SaveDataManager::Write(const SaveBatch& batch) {
    std::vector<engine::KeyValue> entries;
    entries.reserve(batch.integers_.size() + batch.booleans_.size() + batch.levels_.size());
    // Fixed keys are the enumerators' names; only the per-song keys are made here.
    std::vector<std::string> songKeys;
    // Space for every key at once, so songKeys never reallocates while it fills: that would move
    // strings that `entries` may already refer to.
    songKeys.reserve(batch.levels_.size());
    if (!batch.integers_.empty() && !integersData) Info("IntegersData is null");
    if (integersData)
        for (const auto& [id, value] : batch.integers_)
            if (integersData->count(id)) entries.push_back({EnumName(id), value});
    if (!batch.booleans_.empty() && !booleansData) Info("booleansData is null");
    if (booleansData)
        for (const auto& [id, value] : batch.booleans_)
            if (booleansData->count(id)) entries.push_back({EnumName(id), value ? 1 : 0});
    for (const auto& [index, value] : batch.levels_) {
        // A player's own songs are owned from the start: an unlock of theirs is never kept.
        const SongKey* song = Song(index);
        if (song && IsCatalogueSong(song->id)) {
            songKeys.push_back(PurchasedKey(song->id, song->difficulty));
            entries.push_back({songKeys.back(), value ? 1 : 0});
        }
    }
    // Any outcome but Failed goes on to the caches. On a failure the maps still hold what they
    // held before the call, and Commit passes the false on to its caller.
    if (Prefs::SetInts(entries) == engine::WriteOutcome::Failed) return false;
    // The caches follow only what the store took, so the game never plays on with a purchase
    // the save does not hold.
    for (const auto& [id, value] : batch.integers_)
        if (integersData && integersData->count(id)) (*integersData)[id] = value;
    for (const auto& [id, value] : batch.booleans_)
        if (booleansData && booleansData->count(id)) (*booleansData)[id] = value;
    return true;
}

// --- per-song entries ------------------------------------------------------------------------

const SaveDataManager::SongKey* SaveDataManager::Song(int index) const {
    // Checked here for every access by index, so the callers need only test for null. With an
    // empty list no index passes, not even 0.
    if (index < 0 || index >= GetAmountOfLevels()) {
        Error("Error: level index " + std::to_string(index) + " is outside the song list");
        return nullptr;
    }
    // Points into the list, so it holds only until normalMusicScriptable is changed.
    return &normalMusicScriptable[index];
}

bool SaveDataManager::CustomIsLevelPurchased(int index) const {
    const SongKey* s = Song(index);
    if (!s) return false;
    // A player's own songs are theirs from the start, at every difficulty.
    if (IsImportedSong(s->id)) return true;
    // Same reading as the cached flags: only an exact 1 counts, so a stored 2 or an absent key
    // means locked.
    const std::string key = PurchasedKey(s->id, s->difficulty);
    return Prefs::HasKey(key) && Prefs::GetInt(key, 0) == 1;
}

void SaveDataManager::CustomSetLevelPurchased(int index, bool value) {
    Write(SaveBatch().SetLevelPurchased(index, value));
}

int SaveDataManager::CustomGetLevelScore(int index) const {
    const SongKey* s = Song(index);
    // 0 stands for a song without a saved score as well as for an index outside the list.
    return s ? Prefs::GetInt(ScoreKey(s->id, s->difficulty), 0) : 0;
}

void SaveDataManager::CustomSetLevelScore(int index, int value) {
    if (const SongKey* s = Song(index)) Prefs::SetInt(ScoreKey(s->id, s->difficulty), value);
}

bool SaveDataManager::IsLevelPurchased(int index) {
    SaveDataManager* self = Live(Error, kMissingForSongs);
    return self ? self->CustomIsLevelPurchased(index) : false;
}

void SaveDataManager::SetLevelPurchased(int index, bool value) {
    if (SaveDataManager* self = Live(Error, kMissingForSongs))
        self->CustomSetLevelPurchased(index, value);
}

int SaveDataManager::GetLevelScore(int index) {
    SaveDataManager* self = Live(Error, kMissingForSongs);
    return self ? self->CustomGetLevelScore(index) : 0;
}

void SaveDataManager::SetLevelScore(int index, int value) {
    if (SaveDataManager* self = Live(Error, kMissingForSongs))
        self->CustomSetLevelScore(index, value);
}

bool SaveDataManager::IsLevelPurchased(MusicID id, BlockDifficulty difficulty) {
    // The manager is not needed to build the key, which comes from song and difficulty alone; the
    // call only tests that there is one, so that this entry answers like the others while it is
    // missing.
    if (!Live(Error, kMissingForSongs)) return false;
    if (IsImportedSong(id)) return true;
    const std::string key = PurchasedKey(id, difficulty);
    return Prefs::HasKey(key) && Prefs::GetInt(key, 0) == 1;
}

void SaveDataManager::SetLevelPurchased(MusicID id, BlockDifficulty difficulty, bool value) {
    if (Live(Error, kMissingForSongs)) Prefs::SetInt(PurchasedKey(id, difficulty), value ? 1 : 0);
}

int SaveDataManager::GetLevelScore(MusicID id, BlockDifficulty difficulty) {
    if (!Live(Error, kMissingForSongs)) return 0;
    return Prefs::GetInt(ScoreKey(id, difficulty), 0);
}

void SaveDataManager::SetLevelScore(MusicID id, BlockDifficulty difficulty, int value) {
    if (Live(Error, kMissingForSongs)) Prefs::SetInt(ScoreKey(id, difficulty), value);
}
