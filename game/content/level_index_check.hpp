#pragma once
// A level index means one level everywhere: entry i of the song list (content/music.json) is the
// song and difficulty of block level i (content/levels/block_levels.json: the easy levels, then
// the medium ones, then the hard ones). A list in another order would show one song's title with
// another level's badge, plan and save keys.

#include "game/audio/audio_assets.hpp"
#include "game/content/level_blocks_file.hpp"
#include "game/content/level_content_problem.hpp"

// Appends one problem per index where the two files disagree (and one when their lengths do).
void CheckLevelIndexes(const ScriptableMusic& music, const BlockLevelsDescription& blocks,
                       LevelContentProblems& problems);
