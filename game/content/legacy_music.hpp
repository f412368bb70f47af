#pragma once
// content/music_legacy.json: the song list of the old per-level save layout, which maps an old
// level number (its position, at most 60) to the song and difficulty it was. Same entry shape as
// content/music.json; only the song and the difficulty matter here.

#include <string>
#include <vector>

#include "game/core/save_data_manager.hpp"

namespace content {

// Throws ContentError naming the file and the field.
std::vector<SaveDataManager::SongKey> LoadLegacyMusic(const std::string& contentDir);

}  // namespace content
