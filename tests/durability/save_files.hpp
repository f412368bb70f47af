#pragma once
// Saves as the game leaves them, for the tests to damage.

#include <string>

namespace durability {

// The coin balance of a good save.
constexpr int kGoodCoins = 1234;

// A save as the game leaves it after some play: the notice accepted, coins, enough entries to
// fill several pages, closed cleanly (no write-ahead log beside it).
void MakeGoodSave(const std::string& path);
// A good save whose last writes are still in its write-ahead log, as a game killed mid-session
// leaves it.
void MakeSaveWithLog(const std::string& path);
// A bad first-freeblock offset in the file's last page, one the log beside it does not hold.
void DamageLastPage(const std::string& path);

}  // namespace durability
