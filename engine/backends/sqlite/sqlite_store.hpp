#pragma once
// The save file: one SQLite table, prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL), in WAL
// mode with synchronous FULL, every write its own committed transaction. Keys are always bound
// as parameters.

#include <memory>
#include <string>

#include "engine/store/key_value_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    // Opens (or creates) the save file. A file that is not a readable save is moved aside to
    // "<path>.corrupt-<unix time>" with an error line and a fresh one is started, so nothing is
    // overwritten or lost silently. Null only when no usable file can be made at all.
    static std::unique_ptr<SqliteStore> Open(const std::string& path);
    ~SqliteStore() override;

    std::optional<int> Get(std::string_view key) const override;
    bool Set(std::string_view key, int value) override;
    bool Has(std::string_view key) const override;
    bool Delete(std::string_view key) override;
    std::map<std::string, int> All() const override;

    const std::string& Path() const { return path_; }

private:
    SqliteStore(sqlite3* db, std::string path);
    bool Prepare();
    void Fail(const char* what) const;

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace engine
