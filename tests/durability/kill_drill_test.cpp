// The kill drill: a writer raises the coin balance of a real save file write after write and is
// killed without warning at seeded moments, during its start, its writes and the store's own
// checkpoints. After every kill the save must open as healthy and hold at least the last value
// whose write had returned. FLOATWELL_DRILL_KILLS sets the number of kills (200 unless set),
// FLOATWELL_DRILL_SEED the seed of the moments.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

#include "app/game_app.hpp"
#include "durability_support.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/log.hpp"
#include "save_files.hpp"

namespace fs = std::filesystem;
using durability::Child;

namespace {

constexpr const char* kWriter = FLOATWELL_BINARY_DIR "/bin/floatwell_coin_writer";
// Kills per block; blocks alternate between a writer alone with the file and a writer watched
// by an idle reader, which keeps the write-ahead log growing until the writer checkpoints it.
constexpr int kBlock = 50;
// Each write adds one page to the log; the writer checkpoints it once it holds this many.
constexpr int kCheckpointPages = 1000;

// How many times the write-ahead log has been started over after a checkpoint (its header's
// checkpoint sequence number).
int LogRestarts(const std::string& path) {
    const std::string header = durability::Bytes(path + "-wal").substr(0, 32);
    if (header.size() < 16) return 0;
    int n = 0;
    for (int i = 12; i < 16; ++i) n = n << 8 | static_cast<unsigned char>(header[i]);
    return n;
}

// What one writer said before it was killed.
struct Heard {
    bool started = false;
    int start = 0;
    std::vector<int> values;
    std::string other;  // any line that is neither
};

void Hear(const std::string& line, Heard& heard) {
    if (line.rfind("start ", 0) == 0) {
        heard.started = true;
        heard.start = std::atoi(line.c_str() + 6);
    } else if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        heard.values.push_back(std::atoi(line.c_str()));
    } else {
        heard.other += line + "\n";
    }
}

// Reads the writer's lines until it has started and `count` values have come (or the deadline
// passes) and kills it `delay` later; with `count` < 0 it is killed after `delay` from its
// start as a process instead.
Heard KillWriter(Child& child, int count, std::chrono::microseconds delay) {
    Heard heard;
    std::string pending;
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + std::chrono::seconds(10);
    auto takeLines = [&](const char* data, size_t n) {
        pending.append(data, n);
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            Hear(pending.substr(0, end), heard);
            pending.erase(0, end + 1);
        }
    };
    if (count < 0) {
        std::this_thread::sleep_for(delay);
    } else {
        char buffer[4096];
        while ((!heard.started || static_cast<int>(heard.values.size()) < count) &&
               std::chrono::steady_clock::now() < giveUp) {
            pollfd p{child.out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(child.out, buffer, sizeof buffer);
            if (n <= 0) break;
            takeLines(buffer, static_cast<size_t>(n));
        }
        // A little more, so the kill also lands inside the next write, not only between two.
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    ::kill(child.pid, SIGKILL);
    durability::Reap(child);
    const std::string rest = durability::ReadAll(child);
    takeLines(rest.data(), rest.size());
    if (!pending.empty()) heard.other += pending + " (cut)\n";
    return heard;
}

class KillDrillTest : public durability::SaveFolderTest {};

TEST_F(KillDrillTest, EveryReturnedWriteSurvivesAKillAndTheSaveStaysHealthy) {
    ASSERT_TRUE(fs::exists(kWriter)) << kWriter;
    const int kills = durability::FromEnv("FLOATWELL_DRILL_KILLS", 200);
    const int seed = durability::FromEnv("FLOATWELL_DRILL_SEED", 20261223);
    std::mt19937 rng(static_cast<unsigned>(seed));
    const std::string errFile = (dir / "writer.err").string();

    int balance = 0;  // what the save holds, as last checked
    int reported = 0, fresh = 0, beforeStart = 0, inFlightLanded = 0, atCheckpoint = 0,
        restarts = 0;
    int blockStart = 0;  // the balance when the watched block began
    sqlite3* watcher = nullptr;
    const auto begun = std::chrono::steady_clock::now();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round) + " of seed " + std::to_string(seed));
        const bool watched = (round / kBlock) % 2 == 1;
        if (round % kBlock == 0) {
            if (watcher) {
                restarts += LogRestarts(path);
                sqlite3_close(watcher);
            }
            watcher = nullptr;
            blockStart = balance;
            if (!watched) {
                // Each lone block starts with no file, so kills also land while it is made.
                for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
                balance = 0;
                ++fresh;
            } else {
                // One read makes it a reader for good: it holds the file, so no one else's
                // close folds the log away.
                ASSERT_EQ(sqlite3_open_v2(path.c_str(), &watcher, SQLITE_OPEN_READONLY, nullptr),
                          SQLITE_OK);
                ASSERT_EQ(
                    sqlite3_exec(watcher, "SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr),
                    SQLITE_OK);
            }
        }

        // A quarter of the kills come at a moment after the start; the others after a number
        // of returned writes, and a few microseconds into the next. Watched writers write
        // longer, and one whose log is close to its checkpoint is killed inside the write that
        // checkpoints it.
        const int toCheckpoint = kCheckpointPages - (balance - blockStart) % kCheckpointPages;
        Child child = durability::Spawn({kWriter, path}, errFile);
        ASSERT_GT(child.pid, 0);
        Heard heard;
        const auto jitter = std::chrono::microseconds(rng() % 3000);
        if (watched && toCheckpoint <= 80) {
            heard = KillWriter(child, toCheckpoint - 1, jitter);
            ++atCheckpoint;
        } else if (rng() % 4 == 0) {
            heard = KillWriter(child, -1, std::chrono::microseconds(rng() % 8000));
        } else {
            heard = KillWriter(child, static_cast<int>(rng() % (watched ? 80 : 40)), jitter);
        }

        ASSERT_EQ(heard.other, "") << durability::Bytes(errFile);
        if (heard.started) {
            ASSERT_EQ(heard.start, balance) << "the writer read another balance";
        }
        int last = balance;
        for (int v : heard.values) {
            ASSERT_EQ(v, last + 1);
            last = v;
        }
        reported += static_cast<int>(heard.values.size());
        if (!heard.started) ++beforeStart;

        engine::LogCapture log;
        auto store = engine::SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        ASSERT_TRUE(log.Lines().empty());
        ASSERT_TRUE(store->Writes());
        ASSERT_TRUE(durability::MovedAside(dir).empty());
        // The write in flight at the kill may or may not have landed; nothing before it is lost.
        const int held = store->GetInt("COINS");
        ASSERT_GE(held, last) << "a returned write was lost";
        ASSERT_LE(held, last + 1) << "the save holds a value never written";
        if (held == last + 1) ++inFlightLanded;
        balance = held;
    }
    if (watcher) {
        restarts += LogRestarts(path);
        sqlite3_close(watcher);
        // While a reader held the file, a write cut off inside its commit stayed out of sight;
        // the first open after the last reader has gone recovers the log and may find it whole.
        auto store = engine::SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        const int settled = store->GetInt("COINS");
        ASSERT_GE(settled, balance);
        ASSERT_LE(settled, balance + 1);
        balance = settled;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::ostringstream summary;
    summary << kills << " kills (" << beforeStart << " before the save was open, " << fresh
            << " blocks from no file), " << reported << " returned writes, " << inFlightLanded
            << " writes landed without returning, " << atCheckpoint
            << " kills aimed at a checkpoint, " << restarts << " checkpointed logs started over, "
            << seconds << " s";
    RecordProperty("drill", summary.str());
    std::cout << "[ drill    ] " << summary.str() << "\n";

    // The game itself then opens the drilled save and plays from it.
    engine::LogCapture log;
    AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.frames = 30;
    options.content = FLOATWELL_SOURCE_DIR "/content";
    options.resources = FLOATWELL_BINARY_DIR "/resources";
    options.save = path;
    {
        GameApp app(options);
        ASSERT_FALSE(app.Start().has_value());
        while (app.Frame(1 / 60.f)) {
        }
        EXPECT_EQ(engine::ToInt(app.ExitCode()), 0);
    }
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_TRUE(durability::MovedAside(dir).empty());
    auto store = engine::SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("COINS"), balance);
}

}  // namespace

// A writer killed while it opens a damaged save (judging it, moving it aside with its log,
// starting the new one) loses none of it: the damaged file and its log are each found byte for
// byte, in place or aside, and the next open moves whatever is left in place aside too and
// starts a healthy save.
TEST_F(KillDrillTest, AKillWhileADamagedSaveIsMovedAsideLosesNoneOfIt) {
    ASSERT_TRUE(fs::exists(kWriter)) << kWriter;
    const int kills = std::max(1, durability::FromEnv("FLOATWELL_DRILL_KILLS", 200) / 5);
    std::mt19937 rng(static_cast<unsigned>(durability::FromEnv("FLOATWELL_DRILL_SEED", 20261223)));
    const std::string errFile = (fs::temp_directory_path() /
                                 ("fw_durability_writer_" + std::to_string(::getpid()) + ".err"))
                                    .string();
    durability::MakeSaveWithLog(path);
    durability::DamageLastPage(path);
    const std::string original = durability::Bytes(path);
    const std::string originalLog = durability::Bytes(path + "-wal");
    // The files of the folder holding exactly these bytes.
    auto holding = [&](const std::string& bytes) {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && durability::Bytes(entry.path()) == bytes)
                out.push_back(entry.path().string());
        return out;
    };

    int leftInPlace = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        for (auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        durability::WriteBytes(path, original);
        durability::WriteBytes(path + "-wal", originalLog);

        Child child = durability::Spawn({kWriter, path}, errFile);
        ASSERT_GT(child.pid, 0);
        const Heard heard = KillWriter(child, -1, std::chrono::microseconds(rng() % 12000));
        ASSERT_EQ(heard.other, "") << durability::Bytes(errFile);
        ASSERT_EQ(holding(original).size(), 1u);
        ASSERT_EQ(holding(originalLog).size(), 1u);
        if (holding(original)[0] == path) ++leftInPlace;

        engine::LogCapture log;
        auto store = engine::SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Writes());
        const auto kept = holding(original), keptLog = holding(originalLog);
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(keptLog.size(), 1u);
        EXPECT_NE(kept[0], path);
        EXPECT_NE(keptLog[0], path + "-wal");
        for (const auto& line : log.Lines()) EXPECT_NE(line.text.find(path), std::string::npos);
    }
    fs::remove(errFile);
    std::cout << "[ drill    ] " << kills << " kills while a damaged save was opened, "
              << leftInPlace << " before it was moved aside\n";
}
