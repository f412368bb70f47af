#pragma once
// Where the save manager takes its song lists from: the audio manager's level list, and the
// authored list that maps the old per-level keys to songs.

#include <vector>

#include "game/core/save_data_manager.hpp"

std::vector<SaveDataManager::SongKey> SongListFromAudioManager();
std::vector<SaveDataManager::SongKey> LegacySongList();
// The world sets the legacy list once content is loaded.
void SetLegacySongList(std::vector<SaveDataManager::SongKey> list);
