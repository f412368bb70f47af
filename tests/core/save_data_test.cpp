/*
 * Drives SaveDataManager, and the Wallet on top of it, over a store held in memory, and compares
 * what a call leaves in the manager's cache, in the store, in the analytics events and in the log.
 * A test puts entries in the store, calls Boot, whose Init loads, converts and clamps them, and
 * then acts through the static wrappers, which reach the manager Boot made. Entries meant to be
 * loaded must therefore be stored before Boot. The store also logs its batched commits and can
 * refuse them, which shows what is written together and what a failed write leaves behind. The
 * relaunch test swaps it for a SQLite file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/core/money.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/wallet.hpp"

namespace {

namespace Wallet = Floatwell::Core::Wallet;
using Floatwell::Core::kMaxCoins;

// The store's commits, each with its entries in order; refused when told.
struct CommitLog : engine::MemoryStore {
    std::vector<std::vector<std::pair<std::string, int>>> commits;
    bool refuse = false;
    engine::WriteOutcome SetAll(std::span<const engine::KeyValue> entries) override {
        // Refusing comes before both the logging and the storing, so `commits` lists accepted
        // commits only and the stored entries stay as they were.
        if (refuse) return engine::WriteOutcome::Failed;
        commits.emplace_back();
        // The entries are copied because the span is only a view of the caller's memory, while the
        // log is read after the call has returned.
        for (const engine::KeyValue& e : entries) commits.back().emplace_back(e.key, e.value);
        return MemoryStore::SetAll(entries);
    }
};

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto log = std::make_unique<CommitLog>();
        // Taken before the move, since the runtime owns the store from then on. The pointer is
        // good only while this store is installed: a test that calls SetStore must not use
        // `commits` afterwards.
        commits = log.get();
        rt.SetStore(std::move(log));
        AnalyticsManager::SetSink(sink);
        analytics = engine::GameObject::Create("analytics")->AddComponent<AnalyticsManager>();
        analytics->Init();
    }
    void TearDown() override {
        // Null when the test never booted a manager, or when it already shut the last one down
        // itself.
        if (save) save->Clear();
        analytics->Clear();
        // This flag and the sink belong to the class and not to the fixture's object, so without
        // being put back they would carry over into the next test.
        AnalyticsManager::analyticsAllowed = false;
        AnalyticsManager::SetSink(nullptr);
    }
    // Makes a new manager over whatever the store holds at that moment. It does not clear the one
    // before it, so a test that boots more than once calls Clear on the old manager first;
    // TearDown reaches only the last.
    SaveDataManager* Boot() {
        save = engine::GameObject::Create("save")->AddComponent<SaveDataManager>();
        // A level index is a place in this list: 0 is SUNNY_SPLASH on EASY, 1 is TIDE_POOL_TANGO
        // on EASY, 2 is SUNNY_SPLASH on HARD, and 7 is outside. It has to be filled before Init,
        // which stores the unlock of the first song under that song's name.
        save->normalMusicScriptable = {{MusicID::SUNNY_SPLASH, BlockDifficulty::EASY},
                                       {MusicID::TIDE_POOL_TANGO, BlockDifficulty::EASY},
                                       {MusicID::SUNNY_SPLASH, BlockDifficulty::HARD}};
        // The old numbered entries move to the songs of this list, counted from 1:
        // LEVEL_3_MAX_SCORE belongs to the third song and becomes HIGH_DIVE_HARD_MAX_SCORE.
        save->musicScriptableToConvertData = {{MusicID::LAZY_RIVER, BlockDifficulty::EASY},
                                              {MusicID::CANNONBALL, BlockDifficulty::MEDIUM},
                                              {MusicID::HIGH_DIVE, BlockDifficulty::HARD}};
        save->Init();
        return save;
    }
    // Asks the runtime on each call, so it follows a SetStore in the middle of a test.
    engine::KeyValueStore& store() { return rt.store(); }

    // Keeps the events in the order they are sent; names[i] and params[i] belong to the same
    // event.
    struct Sink : AnalyticsSink {
        std::vector<std::string> names;
        std::vector<std::vector<AnalyticsParameter>> params;
        void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
            names.push_back(name);
            params.push_back(p);
        }
    };
    // Declared first and so destroyed last, after the log capture and this fixture's hold on the
    // sink. The raw pointers among the members own nothing.
    engine::Runtime rt;
    CommitLog* commits = nullptr;
    engine::LogCapture log;
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    AnalyticsManager* analytics = nullptr;
    SaveDataManager* save = nullptr;
};

TEST_F(SaveDataTest, FirstLaunchGivesTheStartingGiftsOnly) {
    Boot();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
    // Walks every id below MAX, so an entry that is wrongly true fails as surely as a gift that
    // was not given.
    for (int i = 0; i < static_cast<int>(BOOL_Data::MAX); ++i) {
        auto id = static_cast<BOOL_Data>(i);
        bool gift = id == BOOL_Data::SHOES_1_PURCHASED || id == BOOL_Data::PANTS_1_PURCHASED ||
                    id == BOOL_Data::FLOAT_1_PURCHASED || id == BOOL_Data::ACCESSORY_1_PURCHASED ||
                    id == BOOL_Data::LEVEL_1_PURCHASED;
        EXPECT_EQ(SaveDataManager::GetData(id), gift) << EnumName(id);
    }
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(0));
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(1));
    // Only the first song's unlock is written; the clothing gifts stay in the cache.
    EXPECT_EQ(store().All(), (std::map<std::string, int>{{"SUNNY_SPLASH_EASY_PURCHASED", 1}}));
}

TEST_F(SaveDataTest, LegacyEntriesMoveToTheirSongsOnceAndForAll) {
    // The first level's old score has to be there, because its presence is what starts the
    // conversion; the third level's entries alone would stay where they are.
    store().Set("LEVEL_1_MAX_SCORE", 10);
    store().Set("LEVEL_3_MAX_SCORE", 900);
    store().Set("LEVEL_3_PURCHASED", 1);
    Boot();
    EXPECT_EQ(store().Get("HIGH_DIVE_HARD_MAX_SCORE"), 900);
    EXPECT_EQ(store().Get("HIGH_DIVE_HARD_PURCHASED"), 1);
    EXPECT_EQ(store().Get("LAZY_RIVER_EASY_MAX_SCORE"), 10);
    EXPECT_FALSE(store().Has("LEVEL_3_MAX_SCORE"));
    EXPECT_FALSE(store().Has("LEVEL_3_PURCHASED"));
    EXPECT_FALSE(store().Has("LEVEL_1_MAX_SCORE"));
    SaveDataManager::SaveData();
    // LEVEL_1_PURCHASED was not stored here, but a first launch holds it true in the cache as a
    // gift. A full save that did not skip the old ids would write it, and the next launch would
    // find an old entry again.
    for (const char* old :
         {"LEVEL_1_MAX_SCORE", "LEVEL_3_MAX_SCORE", "LEVEL_3_PURCHASED", "LEVEL_1_PURCHASED"})
        EXPECT_FALSE(store().Has(old)) << old << " came back with the full save";
    EXPECT_TRUE(store().Has("SHOES_1_PURCHASED"));
    EXPECT_TRUE(store().Has("PRIVACY_POLICY_SHOWN"));
}

TEST_F(SaveDataTest, AFullSaveWritesEveryCurrentEntryAndNoLegacyOne) {
    Boot();
    // Boot has stored the first song's unlock, a key the full save does not write. Left in place
    // it would make the size compared at the end one too many, and anything else left over could
    // pass for the full save's work.
    for (const auto& [key, value] : store().All()) store().Delete(key);
    SaveDataManager::SaveData();
    std::map<std::string, int> all = store().All();
    std::vector<std::string> expected, legacy;
    for (int i = 0; i < static_cast<int>(INT_Data::MAX); ++i) {
        auto id = static_cast<INT_Data>(i);
        (IsLegacy(id) ? legacy : expected).emplace_back(EnumName(id));
    }
    for (int i = 0; i < static_cast<int>(BOOL_Data::MAX); ++i) {
        auto id = static_cast<BOOL_Data>(i);
        (IsLegacy(id) ? legacy : expected).emplace_back(EnumName(id));
    }
    ASSERT_EQ(legacy.size(), 120u) << "60 old scores and 60 old unlocks";
    for (const std::string& key : expected)
        EXPECT_TRUE(all.count(key)) << key << " is not written by the full save";
    for (const std::string& key : legacy)
        EXPECT_FALSE(all.count(key)) << key << " is written by the full save";
    // All the expected keys were found above, so equal sizes mean that no further key was written.
    EXPECT_EQ(all.size(), expected.size());
    // Spelled out because the loops take their keys from EnumName: a renamed entry would still
    // agree with itself there, while players' saves would hold the old name.
    for (const char* key :
         {"SHOES_PART_INDEX", "COINS", "POWER_UP_4_AMOUNT", "ANALYTICS_ALLOWED",
          "POWER_UP_4_INITIAL_AMOUNT_SET", "RESERVED_124", "DATA_HAS_BEEN_CHANGED"})
        EXPECT_TRUE(all.count(key)) << key;
    EXPECT_FALSE(all.count("MAX"));
}

TEST_F(SaveDataTest, NothingConvertsWithoutTheFirstLegacyScore) {
    // The same old score as in the conversion test, but without LEVEL_1_MAX_SCORE. It stays under
    // its old key and is not dropped.
    store().Set("LEVEL_3_MAX_SCORE", 900);
    Boot();
    EXPECT_TRUE(store().Has("LEVEL_3_MAX_SCORE"));
    EXPECT_FALSE(store().Has("HIGH_DIVE_HARD_MAX_SCORE"));
}

TEST_F(SaveDataTest, TrueAndFalseEntriesSurviveARelaunch) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("floatwell-save-relaunch-" + std::to_string(::getpid()));
    // A file left by an earlier process that had the same id would otherwise be loaded by the
    // first launch.
    std::filesystem::remove(file);
    // Does nothing on the first launch, when there is no manager yet. Setting `save` to null keeps
    // TearDown from clearing a manager that has been destroyed.
    const auto quit = [&] {
        if (!save) return;
        save->Clear();
        engine::Destroy(&save->gameObject());
        save = nullptr;
    };
    // A new manager over the file as it was left, holding nothing of the last one.
    const auto launch = [&] {
        // The old manager is shut down while its own store is still installed; only then does the
        // file get opened anew.
        quit();
        rt.SetStore(engine::SqliteStore::Open(file.string()));
        Boot();
        // The wrappers must answer from the new manager. If the old one were still the instance,
        // the checks would read its cache and pass without the file.
        ASSERT_EQ(SaveDataManager::Instance(), save);
    };
    struct Entry {
        BOOL_Data id;
        bool value;
    };
    // Each is first set the other way, so a value that did not reach the file shows.
    const Entry entries[] = {{BOOL_Data::SHOES_2_PURCHASED, true},
                             {BOOL_Data::PANTS_2_PURCHASED, false},
                             {BOOL_Data::FLOAT_3_PURCHASED, true},
                             {BOOL_Data::PRIVACY_POLICY_SHOWN, false}};
    launch();
    for (const Entry& e : entries) {
        SaveDataManager::SetData(e.id, !e.value);
        SaveDataManager::SetData(e.id, e.value);
    }
    SaveDataManager::SetLevelPurchased(1, true);
    SaveDataManager::SetLevelPurchased(2, true);
    SaveDataManager::SetLevelPurchased(2, false);

    // The second round reads a file that a load and a quit have already gone over, so a start-up
    // that rewrote a value, or gave a gift over a stored false, would show.
    for (int relaunch = 1; relaunch <= 2; ++relaunch) {
        SCOPED_TRACE(relaunch);
        launch();
        for (const Entry& e : entries)
            EXPECT_EQ(SaveDataManager::GetData(e.id), e.value) << EnumName(e.id);
        EXPECT_TRUE(SaveDataManager::IsLevelPurchased(0)) << "the starting gift";
        EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));
        EXPECT_FALSE(SaveDataManager::IsLevelPurchased(2));
    }
    quit();
    // Replacing the store lets go of the SQLite one before its file is removed, and leaves
    // TearDown a store to work with.
    rt.SetStore(std::make_unique<engine::MemoryStore>());
    std::filesystem::remove(file);
}

TEST_F(SaveDataTest, OnlyAnExactOneReadsTrue) {
    // A stored 2 reads false both in a fixed entry and in a song's unlock; a plain test for "not
    // 0" would take it for true.
    store().Set("PRIVACY_POLICY_SHOWN", 2);
    store().Set("SHOES_2_PURCHASED", 1);
    store().Set("TIDE_POOL_TANGO_EASY_PURCHASED", 2);
    Boot();
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::PRIVACY_POLICY_SHOWN));
    EXPECT_TRUE(SaveDataManager::GetData(BOOL_Data::SHOES_2_PURCHASED));
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(1));
}

TEST_F(SaveDataTest, EveryCoinWriteIsReportedAndMaxIsNeverWritten) {
    Boot();
    // Only a rise counts as earning. Writing 0 over 0 is still reported, and as SPEND_MONEY; going
    // from 0 to 50 gives EARN_MONEY.
    SaveDataManager::SetData(INT_Data::COINS, 0, "SAME", false, nullptr);
    SaveDataManager::SetData(INT_Data::COINS, 50, "LEVEL REWARD", false, nullptr);
    EXPECT_EQ(sink->names, (std::vector<std::string>{"SPEND_MONEY", "EARN_MONEY"}));
    EXPECT_EQ(store().Get("COINS"), 50);
    size_t before = log.Lines().size();
    auto entries = store().All();
    // MAX is the bound of the ids and no entry of its own: writing it changes nothing and logs
    // nothing, and reading it gives 0 or false.
    SaveDataManager::SetData(INT_Data::MAX, 5);
    SaveDataManager::SetData(BOOL_Data::MAX, true);
    EXPECT_EQ(store().All(), entries);
    EXPECT_EQ(log.Lines().size(), before);
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::MAX), 0);
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::MAX));
}

TEST_F(SaveDataTest, ACoinWriteReportsTheChangeFromThePreviousBalance) {
    Boot();
    SaveDataManager::SetData(INT_Data::COINS, 120, "LEVEL REWARD", false, nullptr);
    SaveDataManager::SetData(INT_Data::COINS, 70, "BUY POWERUP", false, nullptr);
    ASSERT_EQ(sink->names.size(), 2u);
    EXPECT_EQ(sink->names[1], "SPEND_MONEY");
    std::vector<std::pair<std::string, std::string>> got;
    // The numbers are sent as text. A value of another type becomes "?", so it fails the
    // comparison below, where std::get would throw. The amount is the size of the change, 120 - 70
    // = 50, without a sign, and the balance is the one after it.
    for (const AnalyticsParameter& p : sink->params[1])
        got.emplace_back(p.name, std::holds_alternative<std::string>(p.value)
                                     ? std::get<std::string>(p.value)
                                     : "?");
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"REASON", "BUY POWERUP"}, {"MONEY_AMOUNT", "50"}, {"BALANCE", "70"}}));
    EXPECT_EQ(store().Get("COINS"), 70);
}

// Coins spent and what they buy are one commit of the store: a crash between two writes can no
// longer take the coins and leave the song locked.
TEST_F(SaveDataTest, ASpendIsOneCommitOfTheCoinsAndWhatTheyBuy) {
    Boot();
    SaveDataManager::SetData(INT_Data::COINS, 130, "LEVEL REWARD", false, nullptr);
    // Boot and the reward have written and reported already; from here only the purchase counts.
    commits->commits.clear();
    sink->names.clear();
    EXPECT_TRUE(Wallet::Spend(100, "BUY LEVEL TIDE_POOL_TANGO WITH DIFFICULTY EASY",
                              SaveBatch().SetLevelPurchased(1, true)));
    const std::vector<std::pair<std::string, int>> purchase{{"COINS", 30},
                                                            {"TIDE_POOL_TANGO_EASY_PURCHASED", 1}};
    ASSERT_EQ(commits->commits.size(), 1u);
    EXPECT_EQ(commits->commits[0], purchase);
    EXPECT_EQ(sink->names, std::vector<std::string>{"SPEND_MONEY"});
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 30);
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));

    // Short of the price, or a price below 0: nothing is written or reported.
    EXPECT_FALSE(Wallet::Spend(31, "BUY", SaveBatch().SetLevelPurchased(2, true)));
    // The price of 31 above is one more than the 30 coins left. A price of -5 would pass a plain
    // check of the balance, and taking it away would add coins: 30 - (-5) = 35.
    EXPECT_FALSE(Wallet::Spend(-5, "BUY", SaveBatch().SetLevelPurchased(2, true)));
    EXPECT_EQ(commits->commits.size(), 1u);
    EXPECT_EQ(sink->names.size(), 1u);
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(2));
}

// A commit the save refuses (a full disk) leaves the game as it was: it does not play on with a
// purchase the save does not hold.
TEST_F(SaveDataTest, ARefusedCommitChangesNothing) {
    Boot();
    SaveDataManager::SetData(INT_Data::COINS, 130, "LEVEL REWARD", false, nullptr);
    // Switched on only now, because the reward before it has to be stored for the purchase to be
    // affordable.
    commits->refuse = true;
    EXPECT_FALSE(Wallet::Spend(
        100, "BUY",
        SaveBatch().SetLevelPurchased(1, true).Set(BOOL_Data::SHOES_2_PURCHASED, true)));
    // These read the manager's own values, so they would catch a cache that was changed before the
    // store had accepted the commit. The batch mixes a song's unlock with a fixed entry because
    // both kinds have to stay untouched.
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 130);
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::SHOES_2_PURCHASED));
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(1));
}

TEST_F(SaveDataTest, TheFullSaveIsOneCommit) {
    Boot();
    commits->commits.clear();
    SaveDataManager::SaveData();
    ASSERT_EQ(commits->commits.size(), 1u);
    // The ids kept from the old saves are left out. With their 60 scores and 60 unlocks the commit
    // would hold 71 integers and 129 booleans.
    EXPECT_EQ(commits->commits[0].size(), 11u + 69u) << "11 integers and 69 booleans";
}

// A stored balance outside 0 .. kMaxCoins (edited by hand, or from before money was bounded)
// loads as the nearest amount inside, with one warning.
TEST_F(SaveDataTest, TheBalanceLoadsWithinItsBounds) {
    struct Case {
        int stored, loaded;
        bool warned;
    };
    const Case cases[] = {
        {-5, 0, true},
        {INT_MIN, 0, true},
        {0, 0, false},
        {kMaxCoins, kMaxCoins, false},
        {kMaxCoins + 1, kMaxCoins, true},
        {2'147'483'600, kMaxCoins, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (save) save->Clear();
        // Cleared after the old manager has shut down and before the new one loads, so the count
        // below takes in only the warnings of this load.
        log.Clear();
        store().Set("COINS", c.stored);
        Boot();
        EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), c.loaded);
        int warnings = 0;
        // Adds 1 for each warning line. Counting them catches a warning given twice, which
        // Contains alone would let through.
        for (const auto& line : log.Lines()) warnings += line.level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_TRUE(
                log.Contains(engine::LogLevel::Warning,
                             "Warning: the saved coin balance " + std::to_string(c.stored) +
                                 (c.stored < 0 ? " is negative" : " is more than a balance holds") +
                                 "; it counts as " + std::to_string(c.loaded)));
        }
    }
}

TEST_F(SaveDataTest, EarningSaturatesAtTheMostABalanceHolds) {
    store().Set("COINS", kMaxCoins - 50);
    Boot();
    // The balance is 50 short of the most, so 103 more would end 53 past it; Earn returns the
    // capped balance, and the same amount is stored.
    EXPECT_EQ(Wallet::Earn(103, "LEVEL REWARD"), kMaxCoins);
    EXPECT_EQ(store().Get("COINS"), kMaxCoins);
    // Adding INT_MAX to a full balance does not fit an int, so the sum must be bounded without
    // wrapping to a negative one.
    EXPECT_EQ(Wallet::Earn(INT_MAX, "LEVEL REWARD"), kMaxCoins);
}

TEST_F(SaveDataTest, PerSongEntriesByIndexAndByName) {
    Boot();
    // Index 2 and the pair of SUNNY_SPLASH and HARD lead to the same entry, so a score set by one
    // is read by the other.
    SaveDataManager::SetLevelScore(2, 1234);
    EXPECT_EQ(SaveDataManager::GetLevelScore(MusicID::SUNNY_SPLASH, BlockDifficulty::HARD), 1234);
    SaveDataManager::SetLevelPurchased(MusicID::TIDE_POOL_TANGO, BlockDifficulty::EASY, true);
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));
    EXPECT_EQ(SaveDataManager::GetLevelScore(7), 0) << "an index outside the list reads nothing";
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error: level index 7 is outside the song list"));
}

TEST_F(SaveDataTest, WrappersWithoutAManagerLogAndReturnNothing) {
    using engine::LogLevel;
    // No test step has booted a manager here. The fixed entries and the entries per song each log
    // their own wording, the latter as errors.
    constexpr auto kFixed = "SaveDataManager is null";
    constexpr auto kSongs = "Error: saveDataManager is null";
    constexpr auto S = MusicID::SUNNY_SPLASH;
    constexpr auto E = BlockDifficulty::EASY;
    struct Case {
        const char* name;
        // True when the wrapper gave back 0 or false. One that returns nothing is followed by ",
        // true", so it is judged only by its log line and by the store staying empty.
        std::function<bool()> answersNothing;
        LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {"GetData(int)", [] { return SaveDataManager::GetData(INT_Data::COINS) == 0; },
         LogLevel::Info, kFixed},
        {"GetData(bool)", [] { return !SaveDataManager::GetData(BOOL_Data::SHOES_2_PURCHASED); },
         LogLevel::Info, kFixed},
        {"SetData(int)", [] { return SaveDataManager::SetData(INT_Data::COINS, 5), true; },
         LogLevel::Info, kFixed},
        {"SetData(bool)",
         [] { return SaveDataManager::SetData(BOOL_Data::SHOES_2_PURCHASED, true), true; },
         LogLevel::Info, kFixed},
        {"SaveData", [] { return SaveDataManager::SaveData(), true; }, LogLevel::Info,
         "SaveManager is null"},
        {"Commit", [] { return !SaveDataManager::Commit(SaveBatch().Set(INT_Data::COINS, 5)); },
         LogLevel::Info, kFixed},
        {"IsLevelPurchased(index)", [] { return !SaveDataManager::IsLevelPurchased(0); },
         LogLevel::Error, kSongs},
        {"SetLevelPurchased(index)",
         [] { return SaveDataManager::SetLevelPurchased(0, true), true; }, LogLevel::Error, kSongs},
        {"GetLevelScore(index)", [] { return SaveDataManager::GetLevelScore(0) == 0; },
         LogLevel::Error, kSongs},
        {"SetLevelScore(index)", [] { return SaveDataManager::SetLevelScore(0, 9), true; },
         LogLevel::Error, kSongs},
        {"IsLevelPurchased(song)", [] { return !SaveDataManager::IsLevelPurchased(S, E); },
         LogLevel::Error, kSongs},
        {"SetLevelPurchased(song)",
         [] { return SaveDataManager::SetLevelPurchased(S, E, true), true; }, LogLevel::Error,
         kSongs},
        {"GetLevelScore(song)", [] { return SaveDataManager::GetLevelScore(S, E) == 0; },
         LogLevel::Error, kSongs},
        {"SetLevelScore(song)", [] { return SaveDataManager::SetLevelScore(S, E, 9), true; },
         LogLevel::Error, kSongs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_TRUE(c.answersNothing());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_TRUE(store().All().empty());
    }
}

TEST_F(SaveDataTest, TheSettingsOfANewSaveAreTheDefaultsAndNothingIsWritten) {
    Boot();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::STEERING_SENSITIVITY_PERCENT), 100);
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::AUDIO_OFFSET_MS), 0);
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::MUSIC_MUTED));
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::SOUND_MUTED));
    // An absent setting is not the same as a stored 0: without an entry the sensitivity reads 100,
    // while a stored 0 is clamped to 50. The default is not written either.
    EXPECT_FALSE(store().Has("STEERING_SENSITIVITY_PERCENT"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "outside"));
}

TEST_F(SaveDataTest, ASettingOutsideItsBoundsIsClampedWithAWarning) {
    struct Case {
        INT_Data id;
        int stored;
        int read;
        const char* warning;  // null: within bounds, no warning
    };
    const Case cases[] = {
        {INT_Data::AUDIO_OFFSET_MS, 900, 500,
         "Warning: AUDIO_OFFSET_MS = 900 in the save is outside -500..500; using 500"},
        {INT_Data::AUDIO_OFFSET_MS, -2000000000, -500,
         "Warning: AUDIO_OFFSET_MS = -2000000000 in the save is outside -500..500; using -500"},
        {INT_Data::AUDIO_OFFSET_MS, -500, -500, nullptr},
        {INT_Data::STEERING_SENSITIVITY_PERCENT, 0, 50,
         "Warning: STEERING_SENSITIVITY_PERCENT = 0 in the save is outside 50..200; using 50"},
        {INT_Data::STEERING_SENSITIVITY_PERCENT, 200, 200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before Boot because the clamping under test happens in the load. The bounds
        // themselves, such as -500 and 200, are inside and give no warning.
        store().Set(EnumName(c.id), c.stored);
        log.Clear();
        Boot();
        EXPECT_EQ(SaveDataManager::GetData(c.id), c.read);
        if (c.warning)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        else
            EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "outside"));
        // Loading only reads: the player's own value stays until they set another.
        EXPECT_EQ(store().Get(EnumName(c.id)), c.stored);
        save->Clear();
    }
    Boot();
    log.Clear();
    // Setting differs from loading: the clamped value is what gets stored, so 750 is written as
    // 500, and the warning says "asked for" and not "in the save".
    SaveDataManager::SetData(INT_Data::AUDIO_OFFSET_MS, 750);
    EXPECT_EQ(store().Get("AUDIO_OFFSET_MS"), 500);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "Warning: AUDIO_OFFSET_MS = 750 asked for is outside -500..500; using 500"));
}

}  // namespace
