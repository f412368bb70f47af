#pragma once
// The save file: one SQLite table, prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL), in WAL
// mode with synchronous FULL, every write its own committed transaction (several entries written
// together share one). Keys are always bound as parameters.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/key_value_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    // Opens (or creates) the save file. A file that really is damaged (not a database, failing
    // its check, a `prefs` that is not our table or refuses our writes, or a value that is not a
    // whole number) is moved aside with its write-ahead log, byte for byte, to
    // "<path>.corrupt-<unix time>" with an error line, and a fresh one is started. A write-ahead
    // log whose header does not check out is copied aside (with a line) before the file opens
    // without it; one left without its save file is moved aside before a new file is made
    // there. A healthy file that is locked by another program, read-only or otherwise out of
    // reach is left alone: one line says so and the game plays on from what could be read,
    // without writing to it. Null only when no file exists and none can be made.
    //
    // What a damaged file still holds is salvaged first: every entry that can still be read, is a
    // whole number under a text key, fits an int and passes the rules' check, goes into the new
    // file in one commit, and one line says how many were kept of those read.
    struct SalvageRules {
        // Whether an entry is worth keeping; none given keeps every one.
        std::function<bool(std::string_view key, int64_t value)> keep;
        // Keys to look for by name as well: a lookup through the key index reaches a row that
        // damage hides from every scan.
        std::vector<std::string> keys;
    };
    static std::unique_ptr<SqliteStore> Open(const std::string& path,
                                             const SalvageRules& salvage = {});
    ~SqliteStore() override;

    std::optional<int> Get(std::string_view key) const override;
    // KeptForSession while the file is left alone: the values live for this session only, and no
    // line is logged.
    WriteOutcome SetAll(std::span<const KeyValue> entries) override;
    bool Has(std::string_view key) const override;
    bool Delete(std::string_view key) override;
    std::map<std::string, int> All() const override;

    const std::string& Path() const { return path_; }
    // False once the file is being left alone (locked, read-only, unreachable).
    bool Writes() const { return db_ != nullptr; }

private:
    SqliteStore(sqlite3* db, std::string path);
    bool Prepare();
    void FinalizeStatements();
    void Fail(const char* what) const;
    void Fail(const char* what, const std::string& words) const;
    // Stops writing to the file: what it holds stays as it is; the session goes on in memory.
    void LeaveFileAlone(std::map<std::string, int, std::less<>> values);
    bool WriteFailed(int rc, const char* what, const std::string& words);

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    // While the file is left alone: the values read from it, then the session's changes.
    std::map<std::string, int, std::less<>> session_;
};

}  // namespace engine
