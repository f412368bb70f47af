#pragma once
// content/music.json: the song list, one entry per level index (the same index as the block
// levels), each a song at one difficulty with its title, its file under "Audio/Songs", its price
// and whether a rewarded video unlocks it instead.

#include <memory>
#include <string>
#include <string_view>

#include "game/audio/audio_assets.hpp"
#include "game/content/level_content_problem.hpp"

inline constexpr std::string_view kMusicListFileName = "music.json";

// Every entry is checked; problems are appended (file "music.json", the field, the reason): a
// field missing or of the wrong kind, an unknown song or difficulty, a file name that is not
// lower-case letters, digits and '_', a negative price, a level listed twice, and a song and
// difficulty that has no level. Null when there was any problem: a level index must mean the
// same level everywhere, so a half-right list is no list.
std::shared_ptr<ScriptableMusic> LoadMusicList(const std::string& contentDir,
                                               LevelContentProblems& problems);
