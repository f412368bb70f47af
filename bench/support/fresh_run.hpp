#pragma once
// What a benchmark of the whole game starts from: a save of its own in `dir` (emptied first) on
// which the privacy notice has been accepted, as on every launch but the first, and the options
// of a headless run with seed 1 of the repository's content and the build's resources on it.

#include <filesystem>

#include "app/options.hpp"

namespace bench {

AppOptions FreshRun(const std::filesystem::path& dir);

}  // namespace bench
