#pragma once
// What of a damaged save is carried into the new one. It is salvaged entry by entry, and only an
// entry the game could have written itself is kept: a value out of range there is as likely the
// damage as the player's.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/music_id.hpp"

// True for a key the game writes (a fixed entry, a per-song best score, a catalogue song's
// unlock) holding a value it could have written: a balance or a stock within 0 to kMaxCoins, a
// worn item within its kind's catalogue, a score of 0 or more, a flag of 0 or 1.
bool IsSaveEntryInRange(std::string_view key, int64_t value);

// Every key the game writes: the fixed entries, each catalogue song's best score and unlock at
// each difficulty, and the best scores of the player's own songs.
std::vector<std::string> SaveKeys(std::span<const MusicID> ownSongs = {});
