#pragma once
// What a load of damaged content must come to: the game starts, or it stops with a screenful of
// short error lines, one of which names the damaged file.

#include <string>
#include <vector>

namespace drill {

// Empty when the outcome keeps that contract, else what went wrong. `file` is the damaged file's
// path inside the content folder ("levels/sunny_splash.json").
std::string JudgeContentLoad(const std::string& file, bool loaded,
                             const std::vector<std::string>& errorLines);

}  // namespace drill
