#pragma once
// The main menu. For now: the title and the coin balance; the song list, settings and shop
// buttons come with the menus.

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace Floatwell::Monos {

class MainMenu : public engine::Component {
public:
    // The level the player picked last; the game scene's song is loaded for it.
    static inline int levelIndexSelected = 0;

    engine::Ref<engine::Text> coinsText;
    void Start() override;
    void Update() override;

private:
    int shownCoins_ = -1;
};

}  // namespace Floatwell::Monos
