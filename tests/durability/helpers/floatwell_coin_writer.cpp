// floatwell_coin_writer SAVE: opens the save the way the game does and raises its coin balance
// by one, write after write, until it is killed. Its stdout tells the parent what it may rely on:
// "start N" once the save is open (N the balance it read, 0 when none), then each value only
// after its write has returned as committed. Anything else ("failed N") ends the program.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/backends/sqlite/sqlite_store.hpp"

namespace {

// Straight to the pipe: a line held in a stdio buffer would die with the process.
bool Say(const std::string& line) {
    const std::string text = line + '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floatwell_coin_writer SAVE\n");
        return 2;
    }
    auto store = engine::SqliteStore::Open(argv[1]);
    if (!store || !store->Writes()) {
        Say("failed open");
        return 1;
    }
    int coins = store->GetInt("COINS");
    if (!Say("start " + std::to_string(coins))) return 1;
    for (;;) {
        ++coins;
        if (!store->Set("COINS", coins)) {
            Say("failed " + std::to_string(coins));
            return 1;
        }
        if (!Say(std::to_string(coins))) return 1;
    }
}
