#pragma once
// The scene's parts of the finish screen, which the cases read to see what it shows.

#include "game/ui/finish_level_ui.hpp"

class FinishLevelUITestApi {
public:
    static const FinishLevelUI::Parts& Parts(const FinishLevelUI& screen) { return screen.parts_; }
};
