#include "engine/backends/sqlite/sqlite_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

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

// Our writes put whole numbers under text keys; a row holding anything else was not written by
// the game, and reading it as a number would make up a value the player never had.
Verdict ValueCheck(sqlite3* db) {
    sqlite3_stmt* query = nullptr;
    int rc =
        sqlite3_prepare_v2(db,
                           "SELECT typeof(key), key, typeof(value) FROM prefs "
                           "WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer' LIMIT 1;",
                           -1, &query, nullptr);
    Verdict verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(query, column);
            std::string out = t ? reinterpret_cast<const char*>(t) : "";
            std::replace(out.begin(), out.end(), '\n', ' ');
            return out;
        };
        if (text(0) != "text")
            verdict = {Health::Damaged, "the prefs table holds a key that is not text"};
        else
            verdict = {Health::Damaged, text(1) + " holds " + text(2) + ", not a whole number"};
    } else if (rc != SQLITE_DONE) {
        verdict = FromCode(db, rc);
    }
    sqlite3_finalize(query);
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
    return ValueCheck(db);
}

// Makes a healthy file ready for our writes. Taking the write lock once tells at open whether
// another program holds the file; a trial write, rolled back, tells whether a prefs table made
// elsewhere takes our writes at all (a further NOT NULL column, keys that must be numbers, a
// trigger that refuses them), so such a file is judged at open and not by every later write.
// The trial comes before the switch to WAL, which rewrites the header of a file moved aside.
Verdict MakeWritable(sqlite3* db) {
    constexpr const char* kTrialWrite =
        "INSERT INTO prefs(key, value) VALUES('COINS', 0) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
    for (const char* sql :
         {"CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);",
          "BEGIN IMMEDIATE;", kTrialWrite, "ROLLBACK;", "PRAGMA journal_mode=WAL;",
          "PRAGMA synchronous=FULL;"}) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const int code = rc & 0xff;
            Verdict v = sql == kTrialWrite && (code == SQLITE_CONSTRAINT ||
                                               code == SQLITE_MISMATCH || code == SQLITE_ERROR)
                            ? Verdict{Health::Damaged, std::string("the prefs table refuses our "
                                                                   "writes: ") +
                                                           sqlite3_errmsg(db)}
                            : FromCode(db, rc);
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

// What a damaged file still gives: the entries worth keeping, in key order, and how many
// entries could be read at all.
struct Salvaged {
    std::map<std::string, int> kept;
    int read = 0;
};

// Damage partway through the table stops a scan of it there, while the rows beyond are often
// still reachable: from the table's other end, or each by its own number, which visits only the
// few pages on the way to that row. The key index holds a second copy of every key, and is how
// the game finds a value: where a lookup by key through the index still reaches a row, that row
// is the entry, even if its own copy of the key was damaged. Rows the index has lost keep their
// own keys.
Salvaged ReadWhatIsLeft(sqlite3* db, const SqliteStore::SalvageRules& rules) {
    // Without it the library refuses a file shorter than its header says (one cut off by a full
    // disk or a copy that stopped), though most of its pages are still there. Nothing is
    // written through this connection.
    Exec(db, "PRAGMA writable_schema=ON;");
    struct Row {
        std::optional<std::string> key;      // when it is text
        std::optional<sqlite3_int64> value;  // when it is a whole number
    };
    std::map<sqlite3_int64, Row> rows;
    std::set<std::string> keys(rules.keys.begin(), rules.keys.end());
    auto text = [](sqlite3_stmt* q, int column) -> std::optional<std::string> {
        if (sqlite3_column_type(q, column) != SQLITE_TEXT) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, column)),
                           static_cast<size_t>(sqlite3_column_bytes(q, column)));
    };
    auto take = [&](sqlite3_stmt* q) {
        Row& row = rows[sqlite3_column_int64(q, 0)];
        row.key = text(q, 1);
        if (sqlite3_column_type(q, 2) == SQLITE_INTEGER) row.value = sqlite3_column_int64(q, 2);
    };
    auto each = [&](const char* sql, auto&& onRow) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK)
            while (sqlite3_step(query) == SQLITE_ROW && onRow(query)) {
            }
        sqlite3_finalize(query);
    };
    for (const char* sql : {"SELECT rowid, key, value FROM prefs;",
                            "SELECT rowid, key, value FROM prefs ORDER BY rowid DESC;"}) {
        each(sql, [&](sqlite3_stmt* q) {
            if (rows.count(sqlite3_column_int64(q, 0))) return false;  // the scans have met
            take(q);
            return true;
        });
    }
    // Rows are numbered from 1 as keys are first written, with gaps where keys were deleted:
    // every number up to a little past the last row read is tried (a damaged row may carry any
    // number, so no further than a few times the rows seen).
    const auto seen = static_cast<sqlite3_int64>(rows.size());
    const sqlite3_int64 lastRead = rows.empty() ? 0 : rows.rbegin()->first;
    sqlite3_stmt* one = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs WHERE rowid = ?1;", -1, &one,
                           nullptr) == SQLITE_OK) {
        for (sqlite3_int64 id = 1; id <= std::min(lastRead, 4 * seen) + 16; ++id) {
            if (rows.count(id)) continue;
            sqlite3_bind_int64(one, 1, id);
            if (sqlite3_step(one) == SQLITE_ROW) take(one);
            sqlite3_reset(one);
        }
    }
    sqlite3_finalize(one);

    // Every entry read, by key: the rows' own keys first, then what a lookup by each key known
    // (from the rules, the rows and the index) reaches through the index.
    std::map<std::string, std::optional<sqlite3_int64>> entries;
    int unnamed = 0;  // rows without a text key
    for (const auto& [id, row] : rows) {
        if (row.key) {
            entries[*row.key] = row.value;
            keys.insert(*row.key);
        } else {
            ++unnamed;
        }
    }
    for (const char* sql :
         {"SELECT key FROM prefs ORDER BY key;", "SELECT key FROM prefs ORDER BY key DESC;"}) {
        each(sql, [&](sqlite3_stmt* q) {
            if (auto key = text(q, 0)) keys.insert(*key);
            return true;
        });
    }
    sqlite3_stmt* byKey = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1;", -1, &byKey, nullptr) ==
        SQLITE_OK) {
        for (const std::string& key : keys) {
            sqlite3_bind_text(byKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(byKey) == SQLITE_ROW)
                entries[key] = sqlite3_column_type(byKey, 0) == SQLITE_INTEGER
                                   ? std::optional(sqlite3_column_int64(byKey, 0))
                                   : std::nullopt;
            sqlite3_reset(byKey);
        }
    }
    sqlite3_finalize(byKey);

    Salvaged salvaged;
    salvaged.read = static_cast<int>(entries.size()) + unnamed;
    for (const auto& [key, value] : entries) {
        if (value && *value >= INT_MIN && *value <= INT_MAX &&
            (!rules.keep || rules.keep(key, *value)))
            salvaged.kept.emplace(key, static_cast<int>(*value));
    }
    return salvaged;
}

// "<path>.corrupt-<unix time>", numbered when that name (with `suffix`) is taken already.
std::string AsideName(const std::string& path, const char* suffix = "") {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string target = path + ".corrupt-" + std::to_string(now);
    for (int n = 1; fs::exists(target + suffix); ++n)
        target = path + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    return target;
}

bool MoveAside(const std::string& path, std::string& movedTo) {
    const std::string target = AsideName(path);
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

uint32_t BigEndian32(const unsigned char* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// The write-ahead log's header as the library checks it: its magic number, format version, page
// size and the checksum of its first 24 bytes (over words in the byte order the magic number
// names).
bool LogHeaderChecksOut(const unsigned char* h) {
    const uint32_t magic = BigEndian32(h);
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(h + 4) != 3007000u) return false;
    const uint32_t page = BigEndian32(h + 8);
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return false;
    const bool bigEndianWords = (magic & 1u) != 0;
    uint32_t s1 = 0, s2 = 0;
    for (int i = 0; i < 24; i += 8) {
        uint32_t w[2];
        for (int k = 0; k < 2; ++k) {
            const unsigned char* b = h + i + 4 * k;
            w[k] = bigEndianWords ? BigEndian32(b)
                                  : uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                        uint32_t(b[3]) << 24;
        }
        s1 += w[0] + s2;
        s2 += w[1] + s1;
    }
    return s1 == BigEndian32(h + 24) && s2 == BigEndian32(h + 28);
}

// A write-ahead log without a good header is skipped when the file opens and written over by
// the next write; whatever it held is kept in a copy first, with a line saying so.
void KeepDamagedLog(const std::string& path) {
    const std::string log = path + "-wal";
    std::error_code ec;
    const auto size = fs::file_size(log, ec);
    if (ec || size == 0) return;
    unsigned char header[32] = {};
    std::FILE* f = std::fopen(log.c_str(), "rb");
    if (!f) return;
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (got == sizeof header && LogHeaderChecksOut(header)) return;
    const std::string copy = AsideName(path, "-wal") + "-wal";
    const std::string what = "Error: the write-ahead log of the save file " + path +
                             " is damaged (its header does not check out)";
    fs::copy_file(log, copy, ec);
    if (ec) {
        Log::Error(what + " and cannot be copied aside (" + ec.message() +
                   "); going on with the save file without it");
        return;
    }
    Log::Error(what + "; kept a copy at " + copy + " and went on with the save file without it");
}

// A file that cannot be read the usual way (in a folder where the library cannot make its
// shared-memory file) still reads as a file nobody changes, when no write-ahead log beside it
// holds anything newer.
Values ReadUnchanging(const std::string& path) {
    std::error_code ec;
    const auto logSize = fs::file_size(path + "-wal", ec);
    if (!ec && logSize > 0) return {};
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* kHex = "0123456789abcdef";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    Values values;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK)
        values = ReadAll(db);
    sqlite3_close(db);
    return values;
}

// A write-ahead log with no save file beside it (the file deleted by hand, or a move aside cut
// short) would be deleted by the library as soon as a new file is made there, and with it the
// writes it holds. It is moved aside first; false, with a line, when it cannot be.
bool MoveOrphanedLog(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    if (ec || size == 0) return true;
    const std::string target = AsideName(path, "-wal");
    fs::rename(path + "-wal", target + "-wal", ec);
    if (ec) {
        Log::Error("Error: the save file " + path +
                   " is missing but its write-ahead log is there, and the log cannot be moved "
                   "aside (" +
                   ec.message() + ")" + kPlayingOn);
        return false;
    }
    if (fs::exists(path + "-shm")) fs::rename(path + "-shm", target + "-shm", ec);
    Log::Error("Error: the save file " + path +
               " is missing but its write-ahead log is there; moved it to " + target +
               "-wal and started a new one");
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

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, const SalvageRules& rules) {
    if (!paths::EnsureDirectory(paths::ParentDir(path))) return nullptr;
    sqlite3* db = nullptr;
    std::optional<Salvaged> salvage;
    auto sayKept = [&](size_t kept, const char* where) {
        Log::Info("Salvaged the damaged save file " + path + ": kept " + std::to_string(kept) +
                  " of " + std::to_string(salvage->read) + " readable entries " + where);
    };
    if (fs::exists(path)) {
        KeepDamagedLog(path);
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
        // Closing the last connection folds the write-ahead log into the file; until the file
        // has passed its checks that would change a file about to be moved aside or left alone.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Verdict verdict = QuickCheck(db);
        if (verdict.health == Health::Good) verdict = SchemaCheck(db);
        const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
        if (verdict.health == Health::Good && !readOnly) verdict = MakeWritable(db);
        if (verdict.health == Health::Good && !readOnly)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        if (verdict.health == Health::Damaged) {
            // Read through the same connection the checks used: reading changes nothing in a
            // file that has already been read once.
            salvage = ReadWhatIsLeft(db, rules);
            sqlite3_close(db);
            db = nullptr;
            std::string movedTo;
            if (!MoveAside(path, movedTo)) {
                Log::Error("Error: the save file " + path + " is damaged (" + verdict.words +
                           ") and cannot be moved aside" + kPlayingOn);
                auto store = std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, path));
                store->session_.insert(salvage->kept.begin(), salvage->kept.end());
                sayKept(salvage->kept.size(), "for this session");
                return store;
            }
            Log::Error("Error: the save file " + path + " is damaged (" + verdict.words +
                       "); moved it to " + movedTo + " and started a new one");
        } else if (verdict.health != Health::Good || readOnly) {
            // What can be read still plays; a lock held for good would only stall the reads.
            sqlite3_busy_timeout(db, 0);
            Values values = ReadAll(db);
            sqlite3_close(db);
            if (values.empty() && verdict.health == Health::OutOfReach)
                values = ReadUnchanging(path);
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
    if (!db) {
        if (!MoveOrphanedLog(path))
            return std::unique_ptr<SqliteStore>(new SqliteStore(nullptr, path));
        db = CreateFile(path);
    }
    if (!db) return nullptr;
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(db, path));
    if (!store->Prepare()) return nullptr;
    if (salvage) {
        std::vector<KeyValue> entries;
        entries.reserve(salvage->kept.size());
        for (const auto& [key, value] : salvage->kept) entries.push_back({key, value});
        const bool kept = store->SetAll(entries) != WriteOutcome::Failed;
        sayKept(kept ? entries.size() : 0, "in the new save");
    }
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
    FinalizeStatements();
    sqlite3_close(db_);
}

bool SqliteStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1;"},
        {&set_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value;"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1;"},
        // Immediate: the write lock is taken before the first entry, so a program holding the
        // file is met there and not at the commit.
        {&begin_, "BEGIN IMMEDIATE;"},
        {&commit_, "COMMIT;"},
        {&rollback_, "ROLLBACK;"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
            Fail("prepare");
            return false;
        }
    }
    return true;
}

void SqliteStore::FinalizeStatements() {
    for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void SqliteStore::Fail(const char* what) const {
    Fail(what, sqlite3_errmsg(db_));
}

void SqliteStore::Fail(const char* what, const std::string& words) const {
    Log::Error(std::string("Error: save file ") + what + " failed: " + words);
}

void SqliteStore::LeaveFileAlone(std::map<std::string, int, std::less<>> values) {
    FinalizeStatements();
    // Left alone means not one more write, the checkpoint of closing included.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    session_ = std::move(values);
}

// A write that another program's lock or a file turned read-only refuses: one line, then the
// session goes on in memory. Other failures (a full disk) may pass; each is reported. `words`
// are the library's, taken before a rollback wipes them.
bool SqliteStore::WriteFailed(int rc, const char* what, const std::string& words) {
    const int code = rc & 0xff;
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_READONLY &&
        code != SQLITE_CANTOPEN && code != SQLITE_PERM) {
        Fail(what, words);
        return false;
    }
    Log::Error("Error: the save file " + path_ + " can no longer be written (" + words + ")" +
               kPlayingOn);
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

WriteOutcome SqliteStore::SetAll(std::span<const KeyValue> entries) {
    if (entries.empty()) return WriteOutcome::Committed;
    if (db_) {
        auto step = [](sqlite3_stmt* statement) {
            const int rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            return rc;
        };
        // One statement is a transaction of its own; several share one.
        const bool several = entries.size() > 1;
        int rc = several ? step(begin_) : SQLITE_DONE;
        for (size_t i = 0; rc == SQLITE_DONE && i < entries.size(); ++i) {
            const KeyValue& e = entries[i];
            sqlite3_bind_text(set_, 1, e.key.data(), static_cast<int>(e.key.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(set_, 2, e.value);
            rc = step(set_);
        }
        if (rc == SQLITE_DONE && several) rc = step(commit_);
        if (rc == SQLITE_DONE) return WriteOutcome::Committed;
        const std::string words = sqlite3_errmsg(db_);
        // Some failures end the transaction themselves; any part of it still open goes.
        if (!sqlite3_get_autocommit(db_)) step(rollback_);
        if (!WriteFailed(rc, "write", words)) return WriteOutcome::Failed;
    }
    for (const KeyValue& e : entries) session_.insert_or_assign(std::string(e.key), e.value);
    return WriteOutcome::KeptForSession;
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
        if (!WriteFailed(rc, "delete", sqlite3_errmsg(db_))) return false;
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
