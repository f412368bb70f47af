#pragma once
// Reads which folder of game/ includes which, against the order of the folders that
// game/README.md writes down: a file may include its own folder and the folders below it, never
// one above. The includes that still point up are listed, each by file and header, in
// game/upward_includes.txt; the list may only shrink.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace layers_test {

// One quoted include of a game/ header: the including file and the header, both from the
// repository's root ("game/ui/game_ui.cpp", "game/world/art/art.hpp").
using Include = std::pair<std::string, std::string>;

// The folders in the line of game/README.md that begins "Layers, lowest first:", in order.
std::vector<std::string> ReadOrder(const std::filesystem::path& readme);
// Every include of a game/ header by the .cpp and .hpp files under `game`.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);
// The listed includes, one "file header" pair a line; blank lines and # lines are skipped.
std::set<Include> ReadListed(const std::filesystem::path& list);

// What is wrong, one line each: a folder the order does not place, an unlisted include that
// points up, and a listed one that no longer does (or no longer exists).
std::vector<std::string> Problems(const std::vector<std::string>& order,
                                  const std::vector<Include>& includes,
                                  const std::set<Include>& listed);

}  // namespace layers_test
