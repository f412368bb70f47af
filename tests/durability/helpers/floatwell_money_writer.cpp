// floatwell_money_writer KILL_AT FLOATWELL_FLAGS...: the game itself, run headless with the flags
// the floatwell executable takes (a script that spends and earns coins), which kills itself
// without warning at the KILL_AT-th write, truncation or sync of the save's files counted from
// the first change of the coin balance. KILL_AT 0 kills nothing: the run goes to its end, and
// stderr then says where each change of the balance began and how many writes there were in all:
// "money K log F" (once per change: K writes counted before it, F pages in the save's
// write-ahead log then), "log F checkpointed C" (when the game is done, before the save is
// closed: the pages of the log, and the counted writes that went into the save file itself,
// which only a checkpoint of the log makes) and "writes N".
//
// The writes are counted in a file layer of our own between the SQLite library and the disk, so
// the kill lands exactly before a given write reaches the file, as a crash of the player's
// device would.

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "engine/core/log.hpp"

namespace {

// Every balance change logs this line first, before it writes anything.
constexpr std::string_view kBalanceChange = "Jelbo: Sending Analytics";

struct Counter {
    bool armed = false;
    long counted = 0;
    long killAt = 0;
    long intoSaveFile = 0;
};
Counter counter;

// The file layer: the library's own files with each writing call counted first.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the library's file, kept right behind this one
    bool saveFile;       // the database itself, not its log
};

// Called before each write, truncation and sync of a save file.
void BeforeWrite(sqlite3_file* f) {
    if (!counter.armed) return;
    if (reinterpret_cast<CountedFile*>(f)->saveFile) ++counter.intoSaveFile;
    if (++counter.counted == counter.killAt) ::kill(::getpid(), SIGKILL);
}

sqlite3_vfs* realVfs = nullptr;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), data, n, at);
}
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    BeforeWrite(f);
    return Real(f)->pMethods->xWrite(Real(f), data, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    BeforeWrite(f);
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    BeforeWrite(f);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

// Version 3 of the methods, shared memory and memory maps included, as every file of the
// library's unix layer has.
sqlite3_io_methods methods = {3,
                              Close,
                              Read,
                              Write,
                              Truncate,
                              Sync,
                              FileSize,
                              Lock,
                              Unlock,
                              CheckReservedLock,
                              FileControl,
                              SectorSize,
                              DeviceCharacteristics,
                              ShmMap,
                              ShmLock,
                              ShmBarrier,
                              ShmUnmap,
                              Fetch,
                              Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    counted->saveFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = realVfs->xOpen(realVfs, name, counted->real, flags, outFlags);
    // A file the library could not open has no methods, and is never closed.
    counted->base.pMethods = rc == SQLITE_OK && counted->real->pMethods ? &methods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs->xDelete(realVfs, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs->xFullPathname(realVfs, name, n, out);
}

// Our layer in front of the library's default one, made the default itself, before the game
// opens its save.
bool InstallCountedFiles() {
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs) return false;
    static sqlite3_vfs counted = *realVfs;
    counted.zName = "floatwell-counted";
    counted.szOsFile = static_cast<int>(sizeof(CountedFile)) + realVfs->szOsFile;
    counted.xOpen = Open;
    counted.xDelete = Delete;
    counted.xAccess = Access;
    counted.xFullPathname = FullPathname;
    return sqlite3_vfs_register(&counted, 1) == SQLITE_OK;
}

// Straight to stderr, unbuffered: the parent reads it after the end.
void Say(const std::string& line) {
    const std::string text = line + '\n';
    if (::write(STDERR_FILENO, text.data(), text.size()) < 0) std::_Exit(1);
}

// The pages the save's write-ahead log holds, from its size (until a checkpoint starts it over):
// how far the log is from the checkpoint that empties it.
long LogPages(const std::string& save) {
    std::ifstream log(save + "-wal", std::ios::binary | std::ios::ate);
    const long size = static_cast<long>(log.tellg());
    unsigned char header[32] = {};
    log.seekg(0);
    if (size < 32 || !log.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    const long page =
        long{header[8]} << 24 | long{header[9]} << 16 | long{header[10]} << 8 | long{header[11]};
    return page > 0 ? (size - 32) / (page + 24) : 0;  // each page with its 24-byte frame header
}

// Arms the counter at the first change of the balance and marks where each change begins.
class BalanceWatch : public engine::LogSink {
public:
    explicit BalanceWatch(std::string save) : save_(std::move(save)) { engine::Log::AddSink(this); }
    ~BalanceWatch() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view text) override {
        if (text != kBalanceChange) return;
        counter.armed = true;
        Say("money " + std::to_string(counter.counted) + " log " + std::to_string(LogPages(save_)));
    }

private:
    std::string save_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: floatwell_money_writer KILL_AT FLOATWELL_FLAGS...\n");
        return 2;
    }
    counter.killAt = std::atol(argv[1]);
    // The game's own flags, as if this were the floatwell executable.
    std::vector<char*> gameArgs{argv[0]};
    gameArgs.insert(gameArgs.end(), argv + 2, argv + argc);
    AppOptions options;
    if (auto code = ParseOptions(static_cast<int>(gameArgs.size()), gameArgs.data(), options))
        return engine::ToInt(*code);
    if (!options.headless || !InstallCountedFiles()) return 2;

    BalanceWatch watch(options.save);
    int code = 0;
    {
        GameApp app(options);
        if (auto failed = app.Start()) return engine::ToInt(*failed);
        const float dt = 1.f / static_cast<float>(options.fps);
        while (app.Frame(dt)) {
        }
        code = engine::ToInt(app.Finish());
        Say("log " + std::to_string(LogPages(options.save)) + " checkpointed " +
            std::to_string(counter.intoSaveFile));
    }
    Say("writes " + std::to_string(counter.counted));
    return code;
}
