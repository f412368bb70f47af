#pragma once
// What the benchmarks that play whole levels share: a save of their own, the options of a run
// the bot plays, and the stretch of it that is measured.

#include <filesystem>
#include <string>

#include "app/options.hpp"

namespace bench {

// A fresh folder in the temporary directory, named after `name` and this process, holding a save
// that has accepted the privacy notice, as on every launch but the first.
std::filesystem::path FreshSaveFolder(const std::string& name);

// Headless, seed 1, the repository's content and the build's resources, on the save in `folder`.
AppOptions HeadlessOptions(const std::filesystem::path& folder);

// The same with the bot playing level `level`.
AppOptions AutoplayOptions(const std::filesystem::path& folder, int level);

// The run proper: the player is moving and the spawner has recycled its first block (pools,
// templates and the song are loaded by then), until the pool.
bool InRunProper();

}  // namespace bench
