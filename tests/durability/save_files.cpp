/*
 * Builds saves through the real store, then uses a bare SQLite connection or a direct byte write
 * for states the store would not leave itself. A failed ASSERT ends only the helper it stands in.
 */
#include "save_files.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "durability_support.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"

namespace fs = std::filesystem;

namespace durability {

void MakeGoodSave(const std::string& path) {
    auto store = engine::SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Set("PRIVACY_POLICY_SHOWN", 1));
    ASSERT_TRUE(store->Set("COINS", kGoodCoins));
    ASSERT_TRUE(store->Set("SUNNY_SPLASH_EASY_PURCHASED", 1));
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(store->Set("SONG_" + std::to_string(i) + "_SCORE", i));
}

void MakeSaveWithLog(const std::string& path) {
    MakeGoodSave(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Without this, closing the last connection would copy the log into the database and delete
    // it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = value + 1 WHERE key LIKE 'SONG_1%';"
                           "UPDATE prefs SET value = value + 1 WHERE key LIKE 'SONG_2%';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

void DamageLastPage(const std::string& path) {
    std::string bytes = Bytes(path);
    ASSERT_GE(bytes.size(), 8192u);
    // Byte 1 of a 4096-byte page is the high byte of its first-freeblock offset; 0xff puts that
    // offset at 65280 or more, past the page's end.
    bytes[bytes.size() - 4096 + 1] = '\xff';
    WriteBytes(path, bytes);
}

}  // namespace durability
