#pragma once
// A song's level file (content/levels/<fileName>.json): its thirty easy item grids, each written
// as 18 texts of 5 digits (lanes 0 to 4), line 17 first, so a designer reads the slide in the
// order the player meets it. 0 is empty, 1 a coin, 2 an obstacle, 3 a power-up spot.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/audio/music_id.hpp"
#include "game/content/level_content_problem.hpp"
#include "game/level/item_grid.hpp"

class LevelSongItemsConfig;

// Null when the file has any problem; every problem found is appended. Without an expected song
// the file's own "song" is taken.
std::shared_ptr<LevelSongItemsConfig> LoadLevelSongGrids(const std::string& path,
                                                         const std::string& shownFile,
                                                         std::optional<MusicID> expectedSong,
                                                         LevelContentProblems& problems);

// The file's text for these easy grids.
std::string LevelSongGridsText(MusicID song,
                               const std::array<ItemGrid, kSectionsPerSong>& easyGrids);
