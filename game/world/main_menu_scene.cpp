// "MainMenu": the title and the coin balance; the menus grow around them.

#include "engine/ui/ui_builder.hpp"
#include "game/scenes/options.hpp"
#include "game/ui/main_menu.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/options_panel.hpp"
#include "game/world/scene_builders.hpp"

namespace world {

namespace ui = engine::ui;

void BuildMainMenuScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("MainMenuCanvas", 0);
    engine::GameObject* root = &canvas->gameObject();
    auto* menu = root->AddComponent<Floatwell::Monos::MainMenu>();
    ui::MakePanel(root, "Background", art::palette::kWater);

    auto* title = ui::MakeText(root, "Title", "Floatwell", 170, engine::TextAnchor::MiddleCenter,
                               art::palette::kFoam);
    title->bold = true;
    ui::Rect(title)->Place({0.5f, 0.5f}, {0, 380}, {1000, 260});

    auto* coinsCard = ui::MakePanel(root, "Coins", art::palette::kCard, 48);
    ui::Rect(coinsCard)->Place({1.f, 1.f}, {-40, -60}, {380, 120});
    auto* coins = ui::MakeText(&coinsCard->gameObject(), "CoinsText", "0 <sprite=0>", 60,
                               engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    coins->bold = true;
    menu->coinsText = coins;

    ui::ButtonStyle settingsStyle = art::ButtonStyle("white");
    settingsStyle.size = {150, 150};
    auto* settings = ui::MakeButton(root, "SettingsButton", "", [] { Options::Open(); }, settingsStyle);
    ui::Rect(settings)->Place({0.f, 1.f}, {40, -45}, settingsStyle.size);
    auto* gear = ui::MakeImage(&settings->gameObject(), "Icon", art::GetSprite("settings"),
                               art::palette::kDeep);
    ui::Rect(gear)->Place({0.5f, 0.5f}, {0, 0}, {96, 96});

    MakeOptionsPanel();
}

}  // namespace world
