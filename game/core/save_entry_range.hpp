#pragma once
// What a value of each key the game saves may be. A damaged save is salvaged entry by entry, and
// only an entry the game could have written itself is carried into the new save: a value out of
// range there is as likely the damage as the player's.

#include <cstdint>
#include <string_view>

// True for a key the game writes (a fixed entry, or a per-song best score or unlock) holding a
// value it could have written: a balance or a stock within 0 to kMaxCoins, a worn item within
// its kind's catalogue, a score of 0 or more, a flag of 0 or 1.
bool IsSaveEntryInRange(std::string_view key, int64_t value);
