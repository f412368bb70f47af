/*
 * Exercises SqliteStore against real files in a temporary folder. A test prepares a file with a
 * plain stream, a raw SQLite connection or the store itself, opens it through SqliteStore::Open,
 * then checks the store's contents, the files in the folder and the captured log lines. Damaged
 * files and unwritable ones take separate paths: the first are moved aside and salvaged into a new
 * save, the second stay in place while changes live in memory for the session. Stores are closed
 * before a reopening that checks what reached the disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart, and remove_all clears what an earlier
    // process with the same id may have left. The folder is not created here: Open has to manage
    // without it, and tests that prepare a file create it themselves.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fw_store_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = (dir / "save.db").string();
    }
    // Stores are locals of the test bodies, so they are closed by the time the folder is removed.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
    engine::LogCapture log;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    {
        // The inner scope closes this store, so the second Open reads what is on disk.
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->Has("COINS"));
        EXPECT_TRUE(store->Set("COINS", 120));
        EXPECT_TRUE(store->Set("COINS", 70));
        EXPECT_TRUE(store->Set("LEVEL_1_MAX_SCORE", -5));
        EXPECT_TRUE(store->Delete("LEVEL_1_MAX_SCORE"));
        // Delete reports whether it removed something, so repeating it gives false.
        EXPECT_FALSE(store->Delete("LEVEL_1_MAX_SCORE"));
    }
    auto again = SqliteStore::Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Get("COINS"), 70);
    EXPECT_FALSE(again->Has("LEVEL_1_MAX_SCORE"));
}

TEST_F(SqliteStoreTest, KeysAreDataNeverSql) {
    auto store = SqliteStore::Open(path);
    // Pasted into SQL text, the quote would end the string and the rest would drop the table. Both
    // keys must come back as ordinary rows.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(store->Set(nasty, 1));
    ASSERT_TRUE(store->Set("COINS", 2));
    EXPECT_EQ(store->Get(nasty), 1);
    EXPECT_EQ(store->All().size(), 2u);
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseIsMovedAsideNotOverwritten) {
    fs::create_directories(dir);
    {
        // The scope closes the stream, which flushes the text to disk before Open looks at the
        // file.
        std::ofstream junk(path);
        junk << "this is not a database, but it is somebody's file";
    }
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    int moved = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test.
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) {
            ++moved;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, but it is somebody's file");
        }
    }
    EXPECT_EQ(moved, 1);
    // One line for the move and one for the salvage, the latter logged even when there was nothing
    // to carry over.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].text, "Salvaged the damaged save file " + path +
                                       ": kept 0 of 0 readable entries in the new save");
}

std::string Bytes(const fs::path& file) {
    // Binary mode, because the callers compare byte for byte and text mode may translate line
    // endings on some platforms.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A save written the way another tool (or an older file) might have: rollback journal, as is.
void MakeDatabase(const std::string& path, const char* sql) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Lists the moved databases only. Their -wal and -shm companions are left out, so one damaged save
// counts as one entry.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// A really damaged file is moved aside as it was, byte for byte, with the check's own words;
// the game starts on a new save holding what could be salvaged.
TEST_F(SqliteStoreTest, OnlyDamagedFilesAreMovedAsideAndKeptByteForByte) {
    // A case whose salvaged map is left out expects an empty new save.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string words;  // inside the parentheses of the line
        std::map<std::string, int> salvaged = {};
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) {
             // The temporary stream is closed at the end of the statement, so the text is on disk
             // when the test reads the original bytes.
             std::ofstream(p) << "this is not a database, but somebody's file";
         },
         "(file is not a database)"},
        {"prefs without its primary key",
         [](const std::string& p) {
             // The table is refused for its missing key, but its row can still be read, so COINS =
             // 5 is expected in the new save.
             MakeDatabase(p,
                          "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs "
                          "VALUES('COINS', 5);");
         },
         "(the prefs table does not have key as its primary key)",
         {{"COINS", 5}}},
        {"prefs is a view",
         [](const std::string& p) {
             MakeDatabase(p,
                          "CREATE TABLE t(k TEXT, v INTEGER); CREATE VIEW prefs AS SELECT k AS "
                          "key, v AS value FROM t;");
         },
         "(prefs is a view, not a table)"},
        {"prefs without a value",
         [](const std::string& p) {
             MakeDatabase(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, amount INTEGER);");
         },
         "(the prefs table has no value column)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and log for each case; otherwise the count of moved files and of log
        // lines would include those of the case before.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        c.make(path);
        // Taken before Open, which moves the file away.
        const std::string original = Bytes(path);
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Writes());
        EXPECT_EQ(store->All(), c.salvaged);
        // The replacement save accepts writes, and writing to it must not touch the file moved
        // aside, which is compared next.
        EXPECT_TRUE(store->Set("COINS", 1));
        const auto moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(Bytes(moved[0]), original);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "Error: the save file " + path + " is damaged " + c.words +
                                           "; moved it to " + moved[0].string() +
                                           " and started a new one");
        // Used for both numbers, since in these cases each readable row is also kept: "kept 1 of
        // 1" for the table without a primary key, "kept 0 of 0" for the others.
        const std::string n = std::to_string(c.salvaged.size());
        EXPECT_EQ(log.Lines()[1].text, "Salvaged the damaged save file " + path + ": kept " + n +
                                           " of " + n + " readable entries in the new save");
    }
}

TEST_F(SqliteStoreTest, DamagedPagesAreReportedInTheChecksOwnWords) {
    fs::create_directories(dir);
    MakeDatabase(
        path,
        "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO prefs SELECT 'KEY_' || i, i FROM n;");
    {
        // A bad first-freeblock offset in the header of page 5, a page of the table.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Pages count from 1, so page 5 begins at 4 * 1024 = 4096. The extra 1 skips the page type
        // byte and lands on the high byte of the two-byte offset. With 0xff there the offset is at
        // least 65280, far outside a 1024-byte page.
        f.seekp(4 * 1024 + 1);
        f.put('\xff');
    }
    const std::string original = Bytes(path);
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    const auto moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Bytes(moved[0]), original);
    ASSERT_EQ(log.Lines().size(), 2u);
    // The damage is in the page's free space: every row still reads.
    EXPECT_EQ(store->All().size(), 2000u);
    const std::string& line = log.Lines()[0].text;
    // Only the start of the line is compared, since the name of the moved file follows it. The
    // line is printed on failure because rfind alone would show just a position.
    EXPECT_EQ(
        line.rfind("Error: the save file " + path +
                       " is damaged (*** in database main *** Page 5: free space corruption); "
                       "moved it to ",
                   0),
        0u)
        << line;
}

// Whatever a damaged file still gives is carried into the new save, entry by entry: rows past
// the damage from the table's other end, a row checked against the store's type and the
// caller's range, the damaged file itself kept aside untouched.
TEST_F(SqliteStoreTest, ADamagedSaveIsSalvagedIntoTheNewOne) {
    fs::create_directories(dir);
    // Three rows are readable but unfit: WORDS holds text, HUGE does not fit a 32-bit int, and
    // REFUSED is turned down by the caller's rule below. The value column has no NOT NULL or type
    // check, so SQLite stores them as given.
    MakeDatabase(path,
                 "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                 "INSERT INTO prefs VALUES('WORDS', 'lots'), ('HUGE', 5000000000), ('REFUSED', 7);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO prefs SELECT 'KEY_' || i, i FROM n;");
    // The table page holding KEY_1000 wiped out.
    std::string bytes = Bytes(path);
    // Must match the page_size set in the SQL above, or the loop would cut the file at the wrong
    // places.
    constexpr size_t kPage = 1024;
    bool wiped = false;
    // Starts at the second page, because the first holds the database header and the schema.
    for (size_t at = kPage; at + kPage <= bytes.size() && !wiped; at += kPage) {
        const std::string page = bytes.substr(at, kPage);
        // 0x0d marks a leaf page of a table. The check is needed because the index behind the text
        // primary key holds KEY_1000 too, and wiping an index page would not remove the row
        // itself.
        if (page[0] == '\x0d' && page.find("KEY_1000") != std::string::npos) {
            std::fill_n(bytes.begin() + static_cast<long>(at), kPage, '\0');
            wiped = true;
        }
    }
    // Without this the test could go on with an undamaged file if the page were not found.
    ASSERT_TRUE(wiped);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    SqliteStore::SalvageRules rules;
    // Sees the key and the 64-bit value of an entry; returning false leaves the entry out of the
    // new save.
    rules.keep = [](std::string_view key, int64_t) { return key != "REFUSED"; };
    auto store = SqliteStore::Open(path, rules);
    ASSERT_NE(store, nullptr);
    const auto moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Bytes(moved[0]), bytes);
    const auto all = store->All();
    EXPECT_EQ(all.count("KEY_1"), 1u);
    // Reached from the far end of the table, as a scan from the front stops at the wiped page.
    EXPECT_EQ(all.count("KEY_2000"), 1u) << "the rows past the damage";
    EXPECT_EQ(all.count("KEY_1000"), 0u);
    // The other rows on the wiped page are lost with KEY_1000. A 1024-byte page cannot hold 200 of
    // these rows, whose keys alone take five to eight bytes, so more than 1800 must remain.
    EXPECT_GT(all.size(), 1800u);
    for (const char* bad : {"WORDS", "HUGE", "REFUSED"}) EXPECT_EQ(all.count(bad), 0u) << bad;
    ASSERT_EQ(log.Lines().size(), 2u);
    // The 3 are WORDS, HUGE and REFUSED: they count as readable but not as kept.
    EXPECT_EQ(log.Lines()[1].text,
              "Salvaged the damaged save file " + path + ": kept " + std::to_string(all.size()) +
                  " of " + std::to_string(all.size() + 3) + " readable entries in the new save");
    // Closed first, so the reopened store shows that the salvaged rows were committed and not just
    // held in memory.
    store.reset();
    auto again = SqliteStore::Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->All(), all);
}

// Entries written together are committed together: when one of them is refused, none is kept.
TEST_F(SqliteStoreTest, EntriesWrittenTogetherLandTogetherOrNotAtAll) {
    fs::create_directories(dir);
    MakeDatabase(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('COINS', 120);"
                 "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'REFUSED' "
                 "BEGIN SELECT RAISE(ABORT, 'not this one'); END;");
    {
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        // The refused entry comes last on purpose, after two that are accepted. The trigger's
        // ABORT backs out only the statement it stops, so rows written by earlier statements go
        // away only if the whole transaction is rolled back.
        const engine::KeyValue refused[] = {{"COINS", 20}, {"SONG_PURCHASED", 1}, {"REFUSED", 1}};
        EXPECT_EQ(store->SetAll(refused), engine::WriteOutcome::Failed);
        // The open store must also answer with the old value, not with the 20 from the failed
        // batch.
        EXPECT_EQ(store->Get("COINS"), 120);
        EXPECT_FALSE(store->Has("SONG_PURCHASED"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "Error: save file write failed: not this one");
        const engine::KeyValue bought[] = {{"COINS", 20}, {"SONG_PURCHASED", 1}, {"COINS", 30}};
        EXPECT_EQ(store->SetAll(bought), engine::WriteOutcome::Committed);
    }
    // Opened after the scope has closed the first store, so these values come from the committed
    // file.
    auto again = SqliteStore::Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Get("COINS"), 30) << "a key given twice keeps its last value";
    EXPECT_EQ(again->Get("SONG_PURCHASED"), 1);
}

// A healthy save another program holds is left alone: one line, the game plays on from what it
// could read, nothing is written over the file, and later writes are refused without a line.
TEST_F(SqliteStoreTest, ALockedSaveIsLeftAloneAndNeverWrittenOver) {
    // Both locks prevent writing, but they differ in what a second connection may read, and the
    // expected value of COINS follows from that.
    struct Case {
        const char* name;
        const char* lockSql;
        bool readable;  // whether the holder lets others read meanwhile
    };
    // In WAL mode readers still see the last commit while a writer is at work; an exclusive lock
    // in rollback mode shuts them out too.
    const Case cases[] = {
        {"a writer in WAL mode", "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;", true},
        {"an exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        log.Clear();
        {
            // Writes a healthy save and closes it, so that the raw connection below can take its
            // lock.
            auto store = SqliteStore::Open(path);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->Set("COINS", 120));
        }
        // This second connection plays the other program. Its transaction stays open, and so does
        // the lock, until the ROLLBACK further down.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, c.lockSql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(holder);
        {
            auto store = SqliteStore::Open(path);
            ASSERT_NE(store, nullptr);
            EXPECT_FALSE(store->Writes());
            // A lock must not be taken for damage: the file stays under its own name.
            EXPECT_TRUE(MovedAside(dir).empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text,
                      "Error: the save file " + path +
                          " is locked by another program (database is locked); leaving it as it is "
                          "and playing on without saving");
            // The exclusive holder lets nothing be read, so the session starts without COINS
            // instead of with 120.
            EXPECT_EQ(store->Get("COINS"), c.readable ? std::optional<int>(120) : std::nullopt);
            // The session keeps its changes in memory only, and says nothing more.
            EXPECT_FALSE(store->Set("COINS", 70));
            // Set returned false because nothing reached the file, yet the session reads its own
            // change back.
            EXPECT_EQ(store->Get("COINS"), 70);
            EXPECT_FALSE(store->Set("SHOES_PART_INDEX", 2));
            const engine::KeyValue together[] = {{"COINS", 50}, {"SHOES_2_PURCHASED", 1}};
            // The batch reports a third outcome here: neither committed nor failed, but held until
            // the store closes.
            EXPECT_EQ(store->SetAll(together), engine::WriteOutcome::KeptForSession);
            EXPECT_EQ(store->Get("SHOES_2_PURCHASED"), 1);
            // Still the one line from Open; the refused writes added none.
            EXPECT_EQ(log.Lines().size(), 1u);
        }
        sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        auto after = SqliteStore::Open(path);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->Writes());
        // With the lock gone the file holds the value from before the session: neither the 70 nor
        // the 50 was written later.
        EXPECT_EQ(after->Get("COINS"), 120);
        EXPECT_FALSE(after->Has("SHOES_PART_INDEX"));
    }
}

TEST_F(SqliteStoreTest, AReadOnlySaveIsSeenAtOpenAndLeftAlone) {
    {
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store->Set("COINS", 120));
    }
    // Replaces all permission bits, so nobody keeps the write bit. The store above is already
    // closed, and its value is on disk.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A privileged user such as root can write despite the permission bits. The store would then
    // be right to accept writes, so the test is skipped.
    if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write to read-only files";
    const std::string original = Bytes(path);
    log.Clear();
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Writes());
    EXPECT_EQ(store->Get("COINS"), 120);
    EXPECT_FALSE(store->Set("COINS", 70));
    // A second refused write, to show that the log still holds only the line from Open.
    EXPECT_FALSE(store->Set("COINS", 60));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "Error: the save file " + path +
                  " is read-only; leaving it as it is and playing on without saving");
    // Reading COINS and refusing two writes must leave the file unchanged to the byte, and under
    // its own name.
    EXPECT_EQ(Bytes(path), original);
    EXPECT_TRUE(MovedAside(dir).empty());
}

}  // namespace
