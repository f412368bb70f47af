#include "engine/backends/sqlite/sqlite_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Long enough to ride out another program's short write, short enough not to stall a start.
constexpr int kBusyMillis = 2000;
constexpr const char* kPlayingOn = "; leaving it as it is and playing on without saving";

using Values = std::map<std::string, int, std::less<>>;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int ClampToInt(sqlite3_int64 v) {
    // Values from an edited file that do not fit the game's integers are clamped, not wrapped.
    return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

// What opening found: a file to use, one to move aside, or one to leave alone.
enum class Health { Good, Damaged, Locked, OutOfReach };

struct Verdict {
    Health health = Health::Good;
    std::string words;
};

Verdict FromCode(sqlite3* db, int rc) {
    const std::string words = sqlite3_errmsg(db);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {Health::Locked, words};
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return {Health::Damaged, words};
        default:
            return {Health::OutOfReach, words};
    }
}

// The file's own check; when it finds damage, its own words say what.
Verdict QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(check);
        return FromCode(db, rc);
    }
    std::string words;
    int rows = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (rows++ > 0) words += "; ";
        words += text ? reinterpret_cast<const char*>(text) : "";
    }
    // The check writes several lines; a log line is one.
    std::replace(words.begin(), words.end(), '\n', ' ');
    Verdict verdict;
    if (rc != SQLITE_DONE)
        verdict = FromCode(db, rc);
    else if (rows != 1 || words != "ok")
        verdict = {Health::Damaged,
                   words.empty() ? std::string("the check gave no answer") : words};
    sqlite3_finalize(check);
    return verdict;
}

// Our table or none at all; anything else named prefs is not our save.
Verdict SchemaCheck(sqlite3* db) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'prefs';",
                                -1, &query, nullptr);
    std::string type;
    if (rc == SQLITE_OK && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(query, 0);
        type = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE) {
        Verdict v = FromCode(db, rc);
        sqlite3_finalize(query);
        return v;
    }
    sqlite3_finalize(query);
    if (type.empty()) return {};
    if (type != "table") return {Health::Damaged, "prefs is a " + type + ", not a table"};

    bool keyIsPrimary = false, otherPrimary = false, hasValue = false;
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &info, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(info) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 1);
        const std::string column = name ? reinterpret_cast<const char*>(name) : "";
        const bool primary = sqlite3_column_int(info, 5) > 0;
        if (column == "key")
            keyIsPrimary = primary;
        else if (primary)
            otherPrimary = true;
        if (column == "value") hasValue = true;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_OK) return FromCode(db, rc);
    if (!keyIsPrimary || otherPrimary)
        return {Health::Damaged, "the prefs table does not have key as its primary key"};
    if (!hasValue) return {Health::Damaged, "the prefs table has no value column"};
    return {};
}

// Makes a healthy file ready for our writes. Taking the write lock once tells at open whether
// another program holds the file.
Verdict MakeWritable(sqlite3* db) {
    for (const char* sql :
         {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;",
          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);",
          "BEGIN IMMEDIATE;", "COMMIT;"}) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Verdict v = FromCode(db, rc);
            Exec(db, "ROLLBACK;");
            return v;
        }
    }
    return {};
}

Values ReadAll(sqlite3* db) {
    Values values;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs;", -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(all, 0);
            if (key)
                values.insert_or_assign(reinterpret_cast<const char*>(key),
                                        ClampToInt(sqlite3_column_int64(all, 1)));
        }
    }
    sqlite3_finalize(all);
    return values;
}

bool MoveAside(const std::string& path, std::string& movedTo) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string target = path + ".corrupt-" + std::to_string(now);
    for (int n = 1; fs::exists(target); ++n)
        target = path + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return false;
    // The journal files belong to the broken file; keep them beside it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    movedTo = target;
    return true;
}

sqlite3* CreateFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyMillis);
        const Verdict v = MakeWritable(db);
        if (v.health == Health::Good) return db;
        Log::Error("Error: cannot create the save file " + path + ": " + v.words);
    } else {
        Log::Error("Error: cannot create the save file " + path + ": " +
                   (db ? sqlite3_errmsg(db) : "cannot open"));
    }
    sqlite3_close(db);
    return nullptr;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
    if (!paths::EnsureDirectory(paths::ParentDir(path))) return nullptr;
    sqlite3* db = nullptr;
    if (fs::exists(path)) {
        // No create, and no change to the file until it has passed its checks: a file moved
        // aside must be the file as it was.
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            Log::Error("Error: the save file " + path + " cannot be opened (" + why + ")" +
                       kPlayingOn);
            auto store = std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, path));
            return store;
        }
        sqlite3_busy_timeout(db, kBusyMillis);
        Verdict verdict = QuickCheck(db);
        if (verdict.health == Health::Good) verdict = SchemaCheck(db);
        const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
        if (verdict.health == Health::Good && !readOnly) verdict = MakeWritable(db);

        if (verdict.health == Health::Damaged) {
            sqlite3_close(db);
            db = nullptr;
            std::string movedTo;
            if (!MoveAside(path, movedTo)) {
                Log::Error("Error: the save file " + path + " is damaged (" + verdict.words +
                           ") and cannot be moved aside" + kPlayingOn);
                return std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, path));
            }
            Log::Error("Error: the save file " + path + " is damaged (" + verdict.words +
                       "); moved it to " + movedTo + " and started a new one");
        } else if (verdict.health != Health::Good || readOnly) {
            // What can be read still plays; a lock held for good would only stall the reads.
            sqlite3_busy_timeout(db, 0);
            Values values = ReadAll(db);
            sqlite3_close(db);
            const std::string why = verdict.health == Health::Locked
                                        ? " is locked by another program (" + verdict.words + ")"
                                    : verdict.health == Health::OutOfReach
                                        ? " cannot be written (" + verdict.words + ")"
                                        : std::string(" is read-only");
            Log::Error("Error: the save file " + path + why + kPlayingOn);
            auto store = std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, path));
            store->session_ = std::move(values);
            return store;
        }
    }
    if (!db) db = CreateFile(path);
    if (!db) return nullptr;
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(db, path));
    if (!store->Prepare()) return nullptr;
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

bool SqliteStore::Prepare() {
    bool ok = sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1;", -1, &get_,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                                 -1, &set_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &delete_, nullptr) ==
                  SQLITE_OK;
    if (!ok) Fail("prepare");
    return ok;
}

void SqliteStore::Fail(const char* what) const {
    Log::Error(std::string("Error: save file ") + what + " failed: " + sqlite3_errmsg(db_));
}

void SqliteStore::LeaveFileAlone(std::map<std::string, int, std::less<>> values) {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    get_ = set_ = delete_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    session_ = std::move(values);
}

// A write that another program's lock or a file turned read-only refuses: one line, then the
// session goes on in memory. Other failures (a full disk) may pass; each is reported.
bool SqliteStore::WriteFailed(int rc, const char* what) {
    const int code = rc & 0xff;
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_READONLY &&
        code != SQLITE_CANTOPEN && code != SQLITE_PERM) {
        Fail(what);
        return false;
    }
    Log::Error("Error: the save file " + path_ + " can no longer be written (" +
               sqlite3_errmsg(db_) + ")" + kPlayingOn);
    sqlite3_busy_timeout(db_, 0);
    LeaveFileAlone(ReadAll(db_));
    return true;
}

std::optional<int> SqliteStore::Get(std::string_view key) const {
    if (!db_) {
        auto it = session_.find(key);
        if (it == session_.end()) return std::nullopt;
        return it->second;
    }
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<int> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        out = ClampToInt(sqlite3_column_int64(get_, 0));
    } else if (rc != SQLITE_DONE) {
        Fail("read");
    }
    sqlite3_reset(get_);
    return out;
}

bool SqliteStore::Set(std::string_view key, int value) {
    if (db_) {
        sqlite3_reset(set_);
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(set_, 2, value);
        int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        if (rc == SQLITE_DONE) return true;
        if (!WriteFailed(rc, "write")) return false;
    }
    session_.insert_or_assign(std::string(key), value);
    return false;
}

bool SqliteStore::Has(std::string_view key) const {
    return Get(key).has_value();
}

bool SqliteStore::Delete(std::string_view key) {
    if (db_) {
        sqlite3_reset(delete_);
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(delete_);
        sqlite3_reset(delete_);
        if (rc == SQLITE_DONE) return sqlite3_changes(db_) > 0;
        if (!WriteFailed(rc, "delete")) return false;
    }
    auto it = session_.find(key);
    if (it == session_.end()) return false;
    session_.erase(it);
    return true;
}

std::map<std::string, int> SqliteStore::All() const {
    if (!db_) return {session_.begin(), session_.end()};
    std::map<std::string, int> out;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key;", -1, &all, nullptr) !=
        SQLITE_OK) {
        Fail("read");
        return out;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (key) out[reinterpret_cast<const char*>(key)] = ClampToInt(sqlite3_column_int64(all, 1));
    }
    sqlite3_finalize(all);
    return out;
}

}  // namespace engine
