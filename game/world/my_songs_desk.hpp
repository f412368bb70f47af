#pragma once
// The "My songs" end of the song list. A music file dropped on the window, or a path typed into
// the field the "+" row opens, is imported beside the game while the status line shows how far it
// has got; once done, the list grows the new song's three rows. Each of the player's rows has a
// small button that removes the song with its files (a second tap confirms). Every outcome is one
// line on screen and the same line in the log. It lives on the main menu, awake while the list is
// closed too, so a file can be dropped on any of the menu.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/core/music_id.hpp"
#include "game/mysongs/song_import.hpp"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
class TextField;
}  // namespace engine
namespace Floatwell::Menus {
class MainMenu;
class SongSelector;
}  // namespace Floatwell::Menus

namespace world {

class MySongsDesk : public engine::Component {
public:
    // The song list: its content (rows and the "My songs" section), the selector of its rows,
    // its scroll view, and the menu that opens it.
    engine::Ref<engine::GameObject> content;
    engine::Ref<Floatwell::Menus::SongSelector> selector;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<Floatwell::Menus::MainMenu> menu;

    void Start() override;
    void Update() override;

    // Starts importing the file; one import at a time, the others wait their turn.
    void Import(const std::string& path, bool firstTenMinutes = false);
    // The first tap asks, the second removes.
    void Remove(MusicID song);
    // An import is under way (it goes on while the player rides a level).
    static bool Importing();

private:
    // One line on screen and in the log; a problem in the warning colour.
    void Say(const std::string& line, bool problem);
    // The list's rows, one a level, the player's with their length and remove button; after the
    // songs changed, built again.
    void ShowRows(bool songsChanged);
    void Finish();
    void Report(const ImportResult& result);
    // "Importing "song.mp3"...".
    std::string ImportingLine() const;

    engine::Ref<engine::Text> status_;
    engine::Ref<engine::GameObject> form_;
    engine::Ref<engine::TextField> path_;
    engine::Ref<engine::Button> firstTen_;
    std::string lastPath_;
    std::vector<std::string> waiting_;
    MusicID removing_{};
    bool askedToRemove_ = false;
    int shownPercent_ = -1;
};

}  // namespace world
