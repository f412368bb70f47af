#pragma once
// Choosing a level to play: what a tap on an owned row of the song list does once the row has
// let the tap through, and what `--level N` does once the main menu is showing.

#include <optional>
#include <string>

namespace Floatwell::Menus {

// Levels in the song list (one per level index); 0 before the audio manager has its list.
int LevelCount();

// Why `index` cannot be chosen ("the song list has 75 levels (0 to 74)"), or nothing when it
// can. Reads the loaded content, so it answers before any manager exists.
std::optional<std::string> LevelIndexProblem(int index);

// Begins a run of level `index` (its song and difficulty with it) and, 0.3 s later, loads
// "GamePruebaLoop" with its own configuration behind the loading screen; the scene load brings in
// the level's song. False, with an error line, when the index names no level, the scenes cannot
// be changed, or a level start or a scene load is already under way (a second tap); no run
// begins then.
bool ChooseLevel(int index);

}  // namespace Floatwell::Menus
