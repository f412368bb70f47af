// The salvage drill: a save holding every key the game writes is damaged in seeded ways (cut
// short, a run of bytes overwritten, a page wiped, bits flipped) and opened as the game opens
// it. Whenever the store moves a save aside, the file aside must be the damaged file byte for
// byte, and every entry that a plain read of that file still gives (as the sqlite3 tool would),
// in its key's range, must be in the new save with its value. FLOATWELL_DRILL_SEED sets the seed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "durability_support.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"
#include "game/core/save_salvage.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kDamagedSaves = 240;

// Every key the game writes, each with a value in its range.
std::map<std::string, int> PlayedSave() {
    std::map<std::string, int> entries;
    int n = 0;
    for (const std::string& key : SaveKeys()) {
        const int value = ++n % 7;
        entries[key] = IsSaveEntryInRange(key, value) ? value : 1;
    }
    entries["COINS"] = 1234;
    return entries;
}

// What a plain read of `file` gives for `key`: its value when the lookup works and the value is
// a whole number.
std::optional<int64_t> PlainRead(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1;", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_type(q, 0) == SQLITE_INTEGER)
                out = sqlite3_column_int64(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}

// One seeded damage of the file's bytes.
std::string Damage(std::string bytes, std::mt19937& rng) {
    auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    constexpr size_t kPage = 4096;
    switch (rng() % 4) {
        case 0:  // cut short, on a page boundary or not
            bytes.resize(rng() % 2 ? below(bytes.size() / kPage) * kPage : below(bytes.size()));
            break;
        case 1: {  // a run of bytes overwritten
            const size_t at = below(bytes.size()), n = 1 + below(64);
            for (size_t i = at; i < at + n && i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(rng());
            break;
        }
        case 2: {  // a page wiped out
            const size_t page = below(bytes.size() / kPage);
            std::fill_n(bytes.begin() + static_cast<long>(page * kPage), kPage, '\0');
            break;
        }
        default:  // bits flipped here and there
            for (int i = 1 + static_cast<int>(below(8)); i > 0; --i)
                bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
    }
    return bytes;
}

class SalvageDrillTest : public durability::SaveFolderTest {};

TEST_F(SalvageDrillTest, EveryEntryADamagedSaveStillGivesIsKept) {
    const std::map<std::string, int> played = PlayedSave();
    {
        std::map<std::string, int> rows = played;
        for (int i = 0; i < 600; ++i) rows["FILLER_" + std::to_string(i)] = i;
        std::vector<engine::KeyValue> entries;
        for (const auto& [key, value] : rows) entries.push_back({key, value});
        auto store = engine::SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->SetAll(entries), engine::WriteOutcome::Committed);
    }
    const std::string good = durability::Bytes(path);
    std::mt19937 rng(static_cast<unsigned>(durability::FromEnv("FLOATWELL_DRILL_SEED", 20261223)));

    int movedAside = 0, coinsReadable = 0, readable = 0;
    for (int round = 0; round < kDamagedSaves; ++round) {
        SCOPED_TRACE("damaged save " + std::to_string(round));
        for (auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        const std::string damaged = Damage(good, rng);
        durability::WriteBytes(path, damaged);
        const std::string copy = (dir / "copy.db").string();
        durability::WriteBytes(copy, damaged);

        engine::LogCapture log;
        auto store = engine::SqliteStore::Open(path, {IsSaveEntryInRange, SaveKeys()});
        ASSERT_NE(store, nullptr);
        const auto moved = durability::MovedAside(dir);
        if (moved.empty()) continue;  // the damage missed everything the checks read
        ++movedAside;
        ASSERT_EQ(moved.size(), 1u);
        ASSERT_TRUE(durability::Bytes(moved[0]) == damaged) << "the file aside was changed";
        for (const auto& [key, value] : played) {
            const auto read = PlainRead(copy, key);
            if (!read || !IsSaveEntryInRange(key, *read)) continue;
            ++readable;
            coinsReadable += key == "COINS";
            EXPECT_EQ(store->Get(key), std::optional<int>(static_cast<int>(*read)))
                << key << " could still be read";
        }
    }
    std::cout << "[ drill    ] " << kDamagedSaves << " damaged saves, " << movedAside
              << " moved aside, " << coinsReadable << " of them with readable coins; " << readable
              << " readable entries, every one kept\n";
}

}  // namespace
