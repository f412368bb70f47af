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
// Takes the last `rows` rows off the list.
void RemoveSongRows(engine::GameObject* content, int rows);
// The rows one under the other, the player's own under the title "My songs" after the
// catalogue's, and the "+" row, the path field and the status line after the last; the content
// as tall as all of it.
void LayOutSongList(engine::GameObject* content);
// Scrolls the list to its end, where the player's songs and the status line are.
void ShowSongListEnd(engine::GameObject* content);
// The "My songs" title ("MySongsTitle") and what follows the last row ("MySongsFooter":
// "AddSongButton", "AddSongForm" with "SongPathField" and "ImportButton", "FirstTenButton" and
// "ImportStatus").
void AddMySongsSection(engine::GameObject* content);
// An empty content object with the three layer groups.
engine::GameObject* MakeSongListContent(engine::GameObject* parent);
// Gives `selector` the list's icons and button faces.
void DressSongSelector(Floatwell::Menus::SongSelector& selector);

// The panel "levelsScroll" under `root`, hidden and at scale 0, with one row per level and its
// SongSelector; its close button calls `menu`'s CloseLevels.
engine::GameObject* MakeSongListPanel(engine::GameObject* root, Floatwell::Menus::MainMenu* menu);

}  // namespace world
