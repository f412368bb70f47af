#include "game/ui/main_menu.hpp"

#include "engine/ui/text.hpp"
#include "game/core/save_data_manager.hpp"

namespace Floatwell::Monos {

void MainMenu::Start() { Update(); }

void MainMenu::Update() {
    int coins = SaveDataManager::GetData(INT_Data::COINS);
    if (coins == shownCoins_ || !coinsText) return;
    shownCoins_ = coins;
    coinsText->text = std::to_string(coins) + " <sprite=0>";
}

}  // namespace Floatwell::Monos
