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

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens the file and makes sure it is a database we can use; null when it is not.
sqlite3* OpenChecked(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    bool ok = Exec(db, "PRAGMA journal_mode=WAL;") && Exec(db, "PRAGMA synchronous=FULL;");
    if (ok) {
        sqlite3_stmt* check = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
             sqlite3_step(check) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
    }
    if (ok) {
        ok = Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
    }
    if (ok) {
        // A table of that name with other columns is not our save either.
        sqlite3_stmt* probe = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs LIMIT 1;", -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
    }
    if (!ok) {
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool MoveAside(const std::string& path, std::string& movedTo) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string target = path + ".corrupt-" + std::to_string(now);
    for (int n = 1; fs::exists(target); ++n) target = path + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return false;
    // The journal files belong to the broken file; keep them beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    movedTo = target;
    return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
    if (!paths::EnsureDirectory(paths::ParentDir(path))) return nullptr;
    std::string why;
    sqlite3* db = OpenChecked(path, why);
    if (!db) {
        if (!fs::exists(path)) {
            Log::Error("Error: cannot create the save file " + path + ": " + why);
            return nullptr;
        }
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            Log::Error("Error: the save file " + path + " is not readable (" + why +
                       ") and cannot be moved aside; not touching it");
            return nullptr;
        }
        Log::Error("Error: the save file " + path + " is not a readable database (" + why +
                   "); moved it to " + movedTo + " and started a new one");
        db = OpenChecked(path, why);
        if (!db) {
            Log::Error("Error: cannot create the save file " + path + ": " + why);
            return nullptr;
        }
    }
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
    bool ok = sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1;", -1, &get_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                                 -1, &set_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &delete_, nullptr) == SQLITE_OK;
    if (!ok) Fail("prepare");
    return ok;
}

void SqliteStore::Fail(const char* what) const {
    Log::Error(std::string("Error: save file ") + what + " failed: " + sqlite3_errmsg(db_));
}

std::optional<int> SqliteStore::Get(std::string_view key) const {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<int> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        // Values from an edited file that do not fit the game's integers are clamped, not wrapped.
        out = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
    } else if (rc != SQLITE_DONE) {
        Fail("read");
    }
    sqlite3_reset(get_);
    return out;
}

bool SqliteStore::Set(std::string_view key, int value) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(set_, 2, value);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    if (rc != SQLITE_DONE) {
        Fail("write");
        return false;
    }
    return true;
}

bool SqliteStore::Has(std::string_view key) const { return Get(key).has_value(); }

bool SqliteStore::Delete(std::string_view key) {
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    if (rc != SQLITE_DONE) {
        Fail("delete");
        return false;
    }
    return sqlite3_changes(db_) > 0;
}

std::map<std::string, int> SqliteStore::All() const {
    std::map<std::string, int> out;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key;", -1, &all, nullptr) != SQLITE_OK) {
        Fail("read");
        return out;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        out[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] =
            static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(all, 1), INT_MIN, INT_MAX));
    }
    sqlite3_finalize(all);
    return out;
}

}  // namespace engine
