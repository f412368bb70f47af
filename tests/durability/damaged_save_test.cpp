// The game started, headless, on a save damaged in each way a player's disk or tools can damage
// it. Whatever the damage, the game says so in a clear line, keeps the bytes it could not use,
// and plays on (from what it could read, else from the defaults); it never crashes and never
// writes over a save it could not read.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "durability_support.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"
#include "save_files.hpp"

namespace fs = std::filesystem;
using durability::Bytes;
using durability::MakeGoodSave;
using durability::MakeSaveWithLog;
using durability::WriteBytes;

namespace {

constexpr const char* kGame = FLOATWELL_BINARY_DIR "/bin/floatwell";
constexpr int kCoins = durability::kGoodCoins;

void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

void Truncate(const std::string& path, uintmax_t size) {
    fs::resize_file(path, size);
}

// What the game did with the save.
enum class Outcome {
    MovedAside,  // judged damaged: kept aside byte for byte, a new save started from the defaults
    LeftAlone,   // could not be written: not one byte changed, the session is not saved
    Used,        // readable after all: the game plays from it and saves into it
    LogKept,     // its unusable write-ahead log kept aside byte for byte, the save used or new
};

struct Case {
    const char* name;
    std::function<void(const fs::path& dir, const std::string& path)> make;
    Outcome outcome;
    // The game's line about the save, "PATH" standing for the save's path; empty when the
    // save gives nothing to say.
    std::string line;
    // Whether the game still saw the player's progress (else it started from the defaults).
    bool progress;
    // The coins the game saw: the balance salvaged from a damaged save, 0 when none was.
    int coins = 0;
    // Run the game as a player does, without root's right to write over any file.
    bool asPlayer = false;
};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
    return text;
}

struct Played {
    int exitCode = -1;
    std::vector<std::string> errors;    // error lines
    std::vector<std::string> salvages;  // the lines that say what a salvage kept
    std::vector<std::string> scenes;  // loaded, in order
    std::string stderrText;
};

Played Play(const fs::path& dir, const std::string& path, bool asPlayer) {
    const bool root = ::geteuid() == 0;
    const int uid = asPlayer && root ? durability::kNobody : -1;
    if (uid >= 0) {
        // The player owns the folder and whatever is in it.
        ::chown(dir.c_str(), uid, uid);
        for (auto& entry : fs::directory_iterator(dir)) ::chown(entry.path().c_str(), uid, uid);
    }
    const std::string errFile =
        (fs::temp_directory_path() / ("fw_durability_game_" + std::to_string(::getpid()) + ".err"))
            .string();
    durability::Child child =
        durability::Spawn({kGame, "--headless", "--events", "--seed", "7", "--frames", "480",
                           "--save", path, "--content", FLOATWELL_SOURCE_DIR "/content",
                           "--resources", FLOATWELL_BINARY_DIR "/resources"},
                          errFile, uid);
    Played played;
    std::istringstream lines(durability::ReadAll(child));
    played.exitCode = durability::Reap(child);
    played.stderrText = Bytes(errFile);
    fs::remove(errFile);
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        if (e.value("kind", "") == "log" && e.value("level", "") == "error")
            played.errors.push_back(e.value("text", ""));
        if (e.value("kind", "") == "log" && e.value("text", "").rfind("Salvaged ", 0) == 0)
            played.salvages.push_back(e.value("text", ""));
        if (e.value("kind", "") == "scene" && e.value("event", "") == "loaded")
            played.scenes.push_back(e.value("name", ""));
    }
    return played;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class DamagedSaveTest : public durability::SaveFolderTest {
protected:
    void Check(const Case& c);
};

void DamagedSaveTest::Check(const Case& c) {
    c.make(dir, path);
    const bool wasFile = fs::is_regular_file(path);
    const std::string original = wasFile ? Bytes(path) : "";
    const bool hadLog = fs::exists(path + "-wal");
    const std::string originalLog = hadLog ? Bytes(path + "-wal") : "";

    const Played played = Play(dir, path, c.asPlayer);
    EXPECT_EQ(played.exitCode, 0) << played.stderrText;

    const std::string line = Replace(c.line, "PATH", path);
    std::vector<std::string> aboutSave;
    for (const std::string& e : played.errors)
        if (e.find(path) != std::string::npos) aboutSave.push_back(e);
    if (line.empty()) {
        EXPECT_TRUE(aboutSave.empty()) << aboutSave.front();
    } else {
        ASSERT_EQ(aboutSave.size(), 1u) << ::testing::PrintToString(played.errors);
        EXPECT_EQ(aboutSave[0].rfind(line, 0), 0u) << aboutSave[0];
    }
    // The defaults start on the privacy notice; a player's progress goes past it.
    EXPECT_EQ(Has(played.scenes, "PrivacyScene"), !c.progress)
        << ::testing::PrintToString(played.scenes);
    EXPECT_TRUE(Has(played.scenes, c.progress ? "MainMenu" : "PrivacyScene"));

    const auto moved = durability::MovedAside(dir);
    switch (c.outcome) {
        case Outcome::MovedAside:
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_NE(
                aboutSave[0].find("; moved it to " + moved[0].string() + " and started a new one"),
                std::string::npos);
            EXPECT_TRUE(Bytes(moved[0]) == original) << "the file moved aside was changed";
            ASSERT_EQ(played.salvages.size(), 1u);
            EXPECT_EQ(
                played.salvages[0].rfind("Salvaged the damaged save file " + path + ": kept ", 0),
                0u)
                << played.salvages[0];
            if (hadLog) {
                EXPECT_TRUE(Bytes(moved[0].string() + "-wal") == originalLog)
                    << "the write-ahead log moved aside was changed";
            }
            break;
        case Outcome::LeftAlone:
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(fs::is_regular_file(path), wasFile);
            if (wasFile) {
                EXPECT_TRUE(Bytes(path) == original) << "the save was written over";
            }
            break;
        case Outcome::Used:
            EXPECT_TRUE(moved.empty());
            break;
        case Outcome::LogKept: {
            EXPECT_TRUE(moved.empty());
            const std::string copy = aboutSave[0].substr(
                line.size(), aboutSave[0].find(" and ", line.size()) - line.size());
            EXPECT_TRUE(Bytes(copy) == originalLog) << copy;
            break;
        }
    }
    if (c.outcome != Outcome::LeftAlone) {
        // What the game saved since opens as a healthy save.
        engine::LogCapture log;
        auto store = engine::SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Writes());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_EQ(store->GetInt("COINS"), c.coins);
    }
}

TEST_F(DamagedSaveTest, TheGameSaysWhatItFoundKeepsWhatItCouldNotReadAndPlaysOn) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    const std::string notADatabase =
        "Error: the save file PATH is damaged (file is not a database)";
    const Case cases[] = {
        {"cut to half its length",
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             Truncate(p, fs::file_size(p) / 2);
         },
         Outcome::MovedAside, "Error: the save file PATH is damaged (", true, kCoins},
        {"cut to nothing",  // all it held is gone already; an empty file is a new save
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             Truncate(p, 0);
         },
         Outcome::Used, "", false},
        {"zeroed header",
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             std::string bytes = Bytes(p);
             std::fill_n(bytes.begin(), 100, '\0');
             WriteBytes(p, bytes);
         },
         Outcome::MovedAside, notADatabase, false},
        {"random bytes",
         [](const fs::path&, const std::string& p) { WriteBytes(p, RandomBytes(16384, 5)); },
         Outcome::MovedAside, notADatabase, false},
        {"a broken write-ahead log and index beside a good save",
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             WriteBytes(p + "-wal", RandomBytes(8192, 6));
             WriteBytes(p + "-shm", RandomBytes(32768, 7));
         },
         Outcome::LogKept,
         "Error: the write-ahead log of the save file PATH is damaged (its header does not check "
         "out); kept a copy at ",
         true, kCoins},
        {"the write-ahead log of a killed game without its save",
         [](const fs::path&, const std::string& p) {
             MakeSaveWithLog(p);
             fs::remove(p);
         },
         Outcome::LogKept,
         "Error: the save file PATH is missing but its write-ahead log is there; moved it to ",
         false},
        {"a damaged page beside the write-ahead log of a killed game",
         [](const fs::path&, const std::string& p) {
             MakeSaveWithLog(p);
             durability::DamageLastPage(p);
         },
         Outcome::MovedAside, "Error: the save file PATH is damaged (*** in database main ***",
         true, kCoins},
        {"prefs with a further column our writes cannot fill",
         [](const fs::path&, const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT "
                 "NULL); INSERT INTO prefs VALUES('PRIVACY_POLICY_SHOWN', 1, 'me');");
         },
         Outcome::MovedAside,
         "Error: the save file PATH is damaged (the prefs table refuses our writes: NOT NULL "
         "constraint failed: prefs.owner)",
         true},
        {"prefs with a further column that fills itself",
         [](const fs::path&, const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT "
                 "DEFAULT ''); INSERT INTO prefs(key, value) VALUES('PRIVACY_POLICY_SHOWN', 1), "
                 "('COINS', 1234);");
         },
         Outcome::Used, "", true, kCoins},
        {"prefs keyed by numbers",
         [](const fs::path&, const std::string& p) {
             Sql(p,
                 "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value INTEGER NOT NULL); INSERT "
                 "INTO prefs VALUES(1, 1);");
         },
         Outcome::MovedAside,
         "Error: the save file PATH is damaged (the prefs table holds a key that is not text)",
         false},
        {"a coin balance written as text",
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             Sql(p, "UPDATE prefs SET value = 'lots' WHERE key = 'COINS';");
         },
         Outcome::MovedAside,
         "Error: the save file PATH is damaged (COINS holds text, not a whole number)", true},
        {"a folder in place of the save",
         [](const fs::path&, const std::string& p) { fs::create_directories(p); },
         Outcome::LeftAlone,
         "Error: the save file PATH cannot be opened (unable to open database file); leaving it "
         "as it is and playing on without saving",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Check(c);
    }
}

// Root writes over read-only files and folders; a player does not, so a test running as root
// plays these as an unprivileged user.
TEST_F(DamagedSaveTest, ASaveThePlayerCannotWriteIsLeftAloneAndStillShowsTheirProgress) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    if (::geteuid() == 0) {
        durability::Child probe =
            durability::Spawn({kGame, "--help"}, "/dev/null", durability::kNobody);
        durability::ReadAll(probe);
        if (durability::Reap(probe) != 0)
            GTEST_SKIP() << "running as root, and user " << durability::kNobody << " cannot run "
                         << kGame << " to play as a player would";
    }
    const Case cases[] = {
        {"a read-only save",
         [](const fs::path&, const std::string& p) {
             MakeGoodSave(p);
             fs::permissions(
                 p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         Outcome::LeftAlone,
         "Error: the save file PATH is read-only; leaving it as it is and playing on without "
         "saving",
         true, kCoins, true},
        {"a save in a read-only folder",
         [](const fs::path& d, const std::string& p) {
             MakeGoodSave(p);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         Outcome::LeftAlone, "Error: the save file PATH cannot be written (", true, kCoins, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Check(c);
    }
}

}  // namespace
