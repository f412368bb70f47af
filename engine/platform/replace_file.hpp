#pragma once
// Writes a file through a temporary beside it and renames it into place, so a failed or
// interrupted write never leaves a half-written file where the game would load it.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// `write` fills the open temporary; on false it may set `error`. On failure the temporary is
// removed and `error` names the target file.
bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(std::FILE*, std::string&)>& write, std::string& error);

}  // namespace engine
