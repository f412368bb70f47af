// The money drill: the game itself, headless, moves coins on a real save (a song bought in the
// song list, an item in the customisation room, a power-up in the run's HUD, the run's coins
// doubled by a video and collected on the finish screen, the next song bought there), and is
// killed without warning at each write, truncation and sync its save's files get from the first
// change of the balance on (floatwell_money_writer counts them). After every kill the save must
// open healthy and hold what it held before or after each of those operations: never coins gone
// without what they bought, never a purchase without its coins.
//
// FLOATWELL_DRILL_KILLS sets the number of kills: one pass over every kill point unless set.
// Each further pass starts the game with its save's write-ahead log so full that the checkpoint
// that empties it (many writes and syncs of its own) falls among the operations, one page of
// the log later with each pass.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "durability_support.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWriter = FLOATWELL_BINARY_DIR "/bin/floatwell_money_writer";
// The line the game logs as each change of the balance begins.
constexpr const char* kBalanceChange = "Jelbo: Sending Analytics";
// The log's size at which the game's connection folds it into the file.
constexpr long kCheckpointPages = 1000;
constexpr int kStartCoins = 1000;
// Killed games at a time.
constexpr int kAtOnce = 2;

struct Scenario {
    const char* name;
    std::vector<std::string> flags;  // the game's, beyond the common ones
    const char* script;
    std::vector<const char*> operations;  // one per change of the balance, in order
    std::vector<std::string> watched;     // COINS first, then what the coins buy
};

const Scenario kScenarios[] = {
    {"menus",
     {},
     R"([{"wait_scene": "MainMenu"}, {"wait_frames": 30}, {"press": "levelsButton"},
         {"wait_frames": 40}, {"press": "Song_Images: Tide Pool Tango/Button"}, {"wait_frames": 60},
         {"press": "closeLevelsButton"}, {"wait_frames": 30}, {"press": "customButton"},
         {"wait_scene": "Customization"}, {"wait_frames": 60}, {"press": "rightButton"},
         {"wait_frames": 10}, {"press": "rightButton"}, {"wait_frames": 10},
         {"press": "purchaseButton"}, {"wait_frames": 30}, {"quit": true}])",
     {"song bought in the song list", "shoes bought in the customisation room"},
     {"COINS", "TIDE_POOL_TANGO_EASY_PURCHASED", "SHOES_3_PURCHASED"}},
    // Left alone after the drag, the rider plays on to the finish screen.
    {"run",
     {"--level", "0"},
     R"([{"wait_scene": "GamePruebaLoop"}, {"wait_frames": 60}, {"press": "buyPowerUpButton"},
         {"wait_frames": 10}, {"drag": {"from": [270, 300], "to": [300, 300], "seconds": 0.5}},
         {"wait_scene": "FinalLevel", "timeout_frames": 30000}, {"wait_frames": 120},
         {"ad": "available"}, {"wait_frames": 2}, {"press": "multiplyCoinsButton"},
         {"ad": "reward"}, {"wait_frames": 90}, {"press": "noThanksButton"}, {"wait_frames": 200},
         {"press": "track_Button"}, {"wait_frames": 30}, {"quit": true}])",
     {"power-up bought in the HUD", "doubled coins collected on the finish screen",
      "next song bought on the finish screen"},
     {"COINS", "POWER_UP_1_AMOUNT", "TIDE_POOL_TANGO_EASY_PURCHASED"}},
};

// The watched entries of a save, in the scenario's order (-1 for an absent one).
using State = std::vector<int>;

std::string Show(const Scenario& s, const State& state) {
    std::string out;
    for (size_t i = 0; i < state.size(); ++i)
        out += (i ? ", " : "") + s.watched[i] + " " + std::to_string(state[i]);
    return out;
}

// A save file with its write-ahead log, as bytes, to start every run of a pass from.
struct SaveBytes {
    std::string file, log;
    void Put(const std::string& path) const {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
        durability::WriteBytes(path, file);
        if (!log.empty()) durability::WriteBytes(path + "-wal", log);
    }
};

// The notice accepted and some coins, with `logPages` pages of writes still in the log.
SaveBytes StartingSave(const std::string& path, long logPages) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    {
        auto store = engine::SqliteStore::Open(path);
        EXPECT_TRUE(store && store->Set("PRIVACY_POLICY_SHOWN", 1) &&
                    store->Set("COINS", kStartCoins));
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The hook hears the log's page count after each commit, and takes the place of the
    // checkpoint that would empty it.
    long pages = 0;
    sqlite3_wal_hook(
        db,
        [](void* out, sqlite3*, const char*, int n) {
            *static_cast<long*>(out) = n;
            return SQLITE_OK;
        },
        &pages);
    // A key of the drill's own, changed once per page; the game never reads it.
    for (int i = 0; pages < logPages; ++i) {
        const std::string sql = "INSERT INTO prefs VALUES('DRILL_LOG_PAGES', " + std::to_string(i) +
                                ") ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            break;
        }
    }
    sqlite3_close(db);
    SaveBytes bytes{durability::Bytes(path),
                    fs::exists(path + "-wal") ? durability::Bytes(path + "-wal") : std::string()};
    return bytes;
}

class MoneyDrillTest : public durability::SaveFolderTest {
protected:
    std::vector<std::string> Command(const Scenario& s, const std::string& save, long killAt,
                                     const std::string& scriptFile, bool events) const {
        std::vector<std::string> argv{kWriter,
                                      std::to_string(killAt),
                                      "--headless",
                                      "--seed",
                                      "7",
                                      "--save",
                                      save,
                                      "--script",
                                      scriptFile,
                                      "--content",
                                      FLOATWELL_SOURCE_DIR "/content",
                                      "--resources",
                                      FLOATWELL_BINARY_DIR "/resources"};
        if (events) argv.push_back("--events");
        argv.insert(argv.end(), s.flags.begin(), s.flags.end());
        return argv;
    }
};

// What a run without a kill did: where each change of the balance began among the counted
// writes, how many there were, the pages of the log at the first change and at the end, and the
// state before each operation and after the last.
struct DryRun {
    std::vector<long> starts;
    long writes = 0;
    long logAtFirst = 0, logAtEnd = 0;
    bool checkpointed = false;  // the log was folded into the file among the operations
    std::vector<State> states;
};

DryRun ReadDryRun(const Scenario& s, const std::string& events, const std::string& err) {
    DryRun run;
    std::istringstream errLines(err);
    for (std::string line; std::getline(errLines, line);) {
        std::istringstream words(line);
        std::string word, logWord;
        long n = 0, pages = 0;
        words >> word >> n;
        if (word == "money" && words >> logWord >> pages) {
            if (run.starts.empty()) run.logAtFirst = pages;
            run.starts.push_back(n);
        }
        if (word == "log" && words >> logWord >> pages) {
            run.logAtEnd = n;
            run.checkpointed = pages > 0;
        }
        if (word == "writes") run.writes = n;
    }
    State state(s.watched.size(), -1);
    state[0] = kStartCoins;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        const std::string kind = e.value("kind", "");
        if (kind == "log" && e.value("text", "") == kBalanceChange) run.states.push_back(state);
        if (kind != "store" || !e["value"].is_number_integer()) continue;
        const auto at = std::find(s.watched.begin(), s.watched.end(), e.value("key", ""));
        if (at != s.watched.end()) state[at - s.watched.begin()] = e["value"].get<int>();
    }
    run.states.push_back(state);
    return run;
}

// The drill's figures for one operation.
struct Tally {
    int kills = 0, paidButMissing = 0, inconsistent = 0;
};

TEST_F(MoneyDrillTest, AKillAtAnyWriteLeavesEachMoneyOperationWholeOrNotBegun) {
    ASSERT_TRUE(fs::exists(kWriter)) << kWriter;
    const int wanted = durability::FromEnv("FLOATWELL_DRILL_KILLS", 0);
    std::map<std::string, Tally> tallies;
    // Per scenario, the log's pages at the first change of the balance and at the end of a pass
    // that began with an empty log: the stretch the checkpoint is moved along.
    std::map<std::string, std::pair<long, long>> stretch;
    int kills = 0, missed = 0, passes = 0, checkpointsInside = 0;
    for (int pass = 0; wanted > 0 ? kills < wanted : pass == 0; ++pass) {
        ++passes;
        for (const Scenario& s : kScenarios) {
            // A log one page short of the checkpoint when the balance first changes, then one
            // page shorter with each pass: the checkpoint follows the first commit of the
            // operations, then the second, and so on.
            long logPages = 0;
            if (pass > 0) {
                const auto [first, end] = stretch[s.name];
                logPages = std::max(
                    0L, kCheckpointPages - 1 - first - (pass - 1) % std::max(1L, end - first));
            }
            SCOPED_TRACE(std::string(s.name) + ", pass " + std::to_string(pass) + ", " +
                         std::to_string(logPages) + " pages in the log");
            const std::string scriptFile = (dir / (std::string(s.name) + ".json")).string();
            durability::WriteBytes(scriptFile, s.script);
            const SaveBytes start = StartingSave((dir / "start.db").string(), logPages);
            const std::string errFile = (dir / "dry.err").string();

            start.Put(path);
            durability::Child dry =
                durability::Spawn(Command(s, path, 0, scriptFile, true), errFile);
            ASSERT_GT(dry.pid, 0);
            const std::string events = durability::ReadAll(dry);
            ASSERT_EQ(durability::Reap(dry), 0) << durability::Bytes(errFile);
            const DryRun run = ReadDryRun(s, events, durability::Bytes(errFile));
            ASSERT_EQ(run.starts.size(), s.operations.size()) << durability::Bytes(errFile);
            if (pass == 0) stretch[s.name] = {run.logAtFirst, run.logAtEnd};
            checkpointsInside += run.checkpointed;
            ASSERT_EQ(run.states.size(), s.operations.size() + 1);
            // Each operation really moved coins and granted what it was for.
            for (size_t op = 0; op < s.operations.size(); ++op) {
                EXPECT_NE(run.states[op][0], run.states[op + 1][0]) << s.operations[op];
                EXPECT_NE(run.states[op], run.states[op + 1]) << s.operations[op];
            }
            for (size_t key = 1; key < s.watched.size(); ++key)
                EXPECT_GT(run.states.back()[key], 0) << s.watched[key];

            // Every kill point of the run, a few games at a time, each on a save of its own.
            for (long first = 1; first <= run.writes && (wanted == 0 || kills < wanted);
                 first += kAtOnce) {
                struct Killed {
                    long at;
                    std::string save;
                    durability::Child child;
                };
                std::vector<Killed> batch;
                for (long at = first; at < first + kAtOnce && at <= run.writes; ++at) {
                    const fs::path own = dir / ("kill" + std::to_string(at - first));
                    fs::create_directories(own);
                    Killed k{at, (own / "save.db").string(), {}};
                    start.Put(k.save);
                    k.child = durability::Spawn(Command(s, k.save, at, scriptFile, false),
                                                (own / "err").string());
                    ASSERT_GT(k.child.pid, 0);
                    batch.push_back(std::move(k));
                }
                for (Killed& k : batch) {
                    SCOPED_TRACE("killed at write " + std::to_string(k.at) + " of " +
                                 std::to_string(run.writes));
                    durability::ReadAll(k.child);
                    const int code = durability::Reap(k.child);
                    if (code == 0) {
                        ++missed;  // this run wrote less than the first
                    } else {
                        ASSERT_EQ(code, 128 + SIGKILL)
                            << durability::Bytes(fs::path(k.save).parent_path() / "err");
                    }
                    ++kills;
                    const size_t op = static_cast<size_t>(
                        std::upper_bound(run.starts.begin(), run.starts.end(), k.at - 1) -
                        run.starts.begin() - 1);
                    Tally& tally = tallies[s.operations[op]];
                    ++tally.kills;

                    engine::LogCapture log;
                    auto store = engine::SqliteStore::Open(k.save);
                    ASSERT_NE(store, nullptr);
                    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
                    ASSERT_TRUE(store->Writes());
                    ASSERT_TRUE(durability::MovedAside(fs::path(k.save).parent_path()).empty());
                    State held;
                    for (const std::string& key : s.watched) held.push_back(store->GetInt(key, -1));
                    if (std::find(run.states.begin(), run.states.end(), held) != run.states.end())
                        continue;
                    // The coins as after some operation, but not all it granted.
                    const bool paid =
                        std::any_of(run.states.begin() + 1, run.states.end(),
                                    [&](const State& after) { return after[0] == held[0]; });
                    ++(paid ? tally.paidButMissing : tally.inconsistent);
                    ADD_FAILURE() << (paid ? "paid but missing: " : "a state no operation left: ")
                                  << Show(s, held);
                }
            }
        }
    }

    std::ostringstream summary;
    summary << kills << " kills in " << passes << " passes (" << checkpointsInside
            << " runs checkpointed among the operations, " << missed
            << " kills past the end of a shorter run)";
    for (const auto& [operation, t] : tallies)
        summary << "; " << operation << ": " << t.kills << " kills, " << t.paidButMissing
                << " paid but missing, " << t.inconsistent << " other";
    RecordProperty("drill", summary.str());
    std::cout << "[ drill    ] " << summary.str() << "\n";
}

}  // namespace
