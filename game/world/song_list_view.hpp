#pragma once
// The song list's panel in the main menu: a card that scales in, a title, a close button and a
// scroll view whose content holds the three layer groups of the rows.

#include "engine/core/game_object.hpp"

namespace Floatwell::Menus {
class MainMenu;
class SongSelector;
}  // namespace Floatwell::Menus

namespace world {

// Adds `rows` rows (a background, the top images and the texts of each) under `content`, which
// must already hold the groups "Layers: Backgrounds", "Layers: TopImages" and "Layers: Texts";
// the content grows to fit them.
void AddSongRows(engine::GameObject* content, int rows);
// An empty content object with the three layer groups.
engine::GameObject* MakeSongListContent(engine::GameObject* parent);
// Gives `selector` the list's icons and button faces.
void DressSongSelector(Floatwell::Menus::SongSelector& selector);

// The panel "levelsScroll" under `root`, hidden and at scale 0, with one row per level and its
// SongSelector; its close button calls `menu`'s CloseLevels.
engine::GameObject* MakeSongListPanel(engine::GameObject* root, Floatwell::Menus::MainMenu* menu);

}  // namespace world
