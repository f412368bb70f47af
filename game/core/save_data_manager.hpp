#pragma once
// The single owner of everything kept between launches: the fixed integer and boolean entries
// (cached at boot, written through at once) and the per-song best score and unlock (read and
// written directly). Everything else reaches it through the static wrappers, which work (with a
// log line) even before it exists.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/block_types.hpp"
#include "game/core/initializable.hpp"
#include "game/core/music_id.hpp"
#include "game/core/save_batch.hpp"
#include "game/core/save_keys.hpp"
#include "game/services/analytics_manager.hpp"

class SaveDataManager : public Floatwell::Utils::InitializableSingleton<SaveDataManager> {
public:
    static constexpr std::string_view kTypeName = "SaveDataManager";
    using ParameterList = AnalyticsManager::ParameterList;

    // One entry of a song list: which song at which difficulty a level index stands for.
    struct SongKey {
        MusicID id;
        BlockDifficulty difficulty;
    };

    void Init() override;

    // Fixed entries.
    static int GetData(INT_Data _dataID);
    static bool GetData(BOOL_Data _dataID);
    static void SetData(INT_Data _dataID, int _value, const std::string& reasonID = {},
                        bool _hasMoreParameters = false,
                        const ParameterList* _extraParamters = nullptr);
    static void SetData(BOOL_Data _dataID, bool _value);
    static void SaveData();
    // Writes the whole batch in one commit, a write of COINS sending its balance event first as
    // SetData does. False, with the caches as they were, when the save refused it.
    static bool Commit(const SaveBatch& batch, const std::string& reasonID = {},
                       bool _hasMoreParameters = false,
                       const ParameterList* _extraParamters = nullptr);

    // Per-song entries, by level index or directly.
    static bool IsLevelPurchased(int _index);
    static void SetLevelPurchased(int _index, bool _value);
    static int GetLevelScore(int _index);
    static void SetLevelScore(int _index, int _value);
    static bool IsLevelPurchased(MusicID _musicID, BlockDifficulty _blockDifficulty);
    static void SetLevelPurchased(MusicID _musicID, BlockDifficulty _blockDifficulty, bool _value);
    static int GetLevelScore(MusicID _musicID, BlockDifficulty _blockDifficulty);
    static void SetLevelScore(MusicID _musicID, BlockDifficulty _blockDifficulty, int _value);

    static std::string ScoreKey(MusicID id, BlockDifficulty difficulty);
    static std::string PurchasedKey(MusicID id, BlockDifficulty difficulty);

    int GetAmountOfLevels() const { return static_cast<int>(normalMusicScriptable.size()); }

    int CustomGetINT(INT_Data id) const;
    bool CustomGetBOOL(BOOL_Data id) const;
    void CustomSetINTData(INT_Data id, int value, const std::string& reasonID, bool hasMore,
                          const ParameterList* extra);
    void CustomSetBOOLData(BOOL_Data id, bool value);
    void CustomSaveData();
    bool CustomCommit(const SaveBatch& batch, const std::string& reasonID, bool hasMore,
                      const ParameterList* extra);
    bool CustomIsLevelPurchased(int index) const;
    void CustomSetLevelPurchased(int index, bool value);
    int CustomGetLevelScore(int index) const;
    void CustomSetLevelScore(int index, int value);

    std::optional<std::map<INT_Data, int>> integersData;
    std::optional<std::map<BOOL_Data, bool>> booleansData;
    // The level list (from the audio manager) and the authored list that maps the old per-level
    // keys to songs (at most 60 entries).
    std::vector<SongKey> normalMusicScriptable;
    std::vector<SongKey> musicScriptableToConvertData;

private:
    void Load();
    // The one way entries reach the store: the batch in one commit, then the caches.
    bool Write(const SaveBatch& batch);
    void ConvertLegacy();
    const SongKey* Song(int index) const;
};
