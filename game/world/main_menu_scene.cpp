// "MainMenu": the title, the coin balance, the folding menu with the settings entry, the play
// button that opens the song list, and the way to the customisation room.

#include "engine/ui/ui_builder.hpp"
#include "game/scenes/options.hpp"
#include "game/ui/main_menu.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/options_panel.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/song_list_view.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

using Menu = Floatwell::Menus::MainMenu;

engine::Image* ButtonIcon(engine::Button* button, const char* sprite, glm::vec2 size,
                          engine::Color color) {
    if (auto* label = button->gameObject().FindChild("Label")) label->SetActive(false);
    auto* icon = ui::MakeImage(&button->gameObject(), "Icon", art::GetSprite(sprite), color);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    ui::Rect(icon)->Place({0.5f, 0.5f}, {0, 0}, size);
    return icon;
}

// A call on the menu that survives the menu's removal.
std::function<void()> OnMenu(Menu* menu, void (Menu::*call)()) {
    engine::Ref<Menu> target = menu;
    return [target, call] {
        if (target) (target.Get()->*call)();
    };
}

}  // namespace

void BuildMainMenuScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("MainMenuCanvas", 0);
    engine::GameObject* root = &canvas->gameObject();
    auto* menu = root->AddComponent<Menu>();
    ui::MakePanel(root, "Background", art::palette::kWater);
    // Light bands across the water, like sun on a pool.
    for (int i = 0; i < 3; ++i) {
        auto* band = ui::MakeImage(root, "Ripple", nullptr, {1.f, 1.f, 1.f, 0.08f + 0.03f * i});
        band->cornerRadius = 80;
        band->raycastTarget = false;
        ui::Rect(band)->Place({0.5f, 0.5f}, {i % 2 ? 120.f : -120.f, -260.f - 330.f * i},
                              {1300, 150});
    }

    auto* title = ui::MakeText(root, "Title", "Floatwell", 170, engine::TextAnchor::MiddleCenter,
                               art::palette::kFoam);
    title->bold = true;
    ui::Rect(title)->Place({0.5f, 0.5f}, {0, 420}, {1000, 260});
    auto* tagline = ui::MakeText(root, "Tagline", "Ride the song!", 64,
                                 engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    tagline->bold = true;
    ui::Rect(tagline)->Place({0.5f, 0.5f}, {0, 270}, {900, 100});

    // A swim ring with a note on it: the game in one picture.
    auto* ring = ui::MakeImage(root, "Ring", art::GetSprite("circle"), art::palette::kCoral);
    ring->raycastTarget = false;
    ui::Rect(ring)->Place({0.5f, 0.5f}, {0, 40}, {330, 330});
    // Four white patches round the ring, each a short band across it.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* spoke = ui::MakeObject(&ring->gameObject(), "Spoke");
        ui::Rect(spoke)->Place({0.5f, 0.5f}, {0, 0}, {330, 330});
        spoke->transform().SetLocalEulerAngles({0.f, 0.f, 45.f + 90.f * i});
        auto* patch = ui::MakeImage(spoke, "Patch", nullptr, art::palette::kCard);
        patch->raycastTarget = false;
        patch->cornerRadius = 8;
        ui::Rect(patch)->Place({0.5f, 0.5f}, {0, 118}, {50, 54});
    }
    auto* hole =
        ui::MakeImage(&ring->gameObject(), "Hole", art::GetSprite("circle"), art::palette::kWater);
    hole->raycastTarget = false;
    ui::Rect(hole)->Place({0.5f, 0.5f}, {0, 0}, {170, 170});
    auto* note =
        ui::MakeImage(&ring->gameObject(), "Note", art::GetSprite("music"), art::palette::kFoam);
    note->raycastTarget = false;
    note->preserveAspect = true;
    ui::Rect(note)->Place({0.5f, 0.5f}, {0, 0}, {120, 120});

    auto* coinsCard = ui::MakePanel(root, "Coins", art::palette::kCard, 48);
    ui::Rect(coinsCard)->Place({1.f, 1.f}, {-40, -60}, {380, 120});
    auto* coins = ui::MakeText(&coinsCard->gameObject(), "coinsText", Menu::CoinsLabel(0), 60,
                               engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    coins->bold = true;
    menu->coinsText = coins;

    // The folding menu: a backdrop that grows down from the folding button, and the settings
    // entry that slides out from behind it. Narrower than the button's face and starting at its
    // middle, the folded backdrop hides wholly behind the button.
    auto* foldPanel = ui::MakeImage(root, "foldablePanel", nullptr, {1.f, 1.f, 1.f, 0.85f});
    foldPanel->cornerRadius = 55;
    ui::Rect(foldPanel)->Place({0.f, 1.f}, {60, -115}, {110, 260});
    ui::Rect(foldPanel)->pivot = {0.f, 1.f};
    menu->foldablePanel = foldPanel;

    ui::ButtonStyle roundStyle = art::ButtonStyle("white");
    roundStyle.size = {150, 150};
    roundStyle.cornerRadius = 75;
    auto* settings = ui::MakeButton(
        root, "settingsButton", "", [] { Options::Open(); }, roundStyle);
    ui::Rect(settings)->Place({0.f, 1.f}, {40, -245}, roundStyle.size);
    ButtonIcon(settings, "settings", {96, 96}, art::palette::kDeep);
    menu->settingsButton = settings;

    ui::ButtonStyle foldStyle = art::ButtonStyle("blue");
    foldStyle.size = {150, 150};
    foldStyle.cornerRadius = 75;
    auto* folding = ui::MakeButton(root, "foldingButton", "", {}, foldStyle);
    ui::Rect(folding)->Place({0.f, 1.f}, {40, -45}, foldStyle.size);
    // An arrow pointing the way the menu will go: down to unfold it, up to fold it (the menu
    // turns it).
    auto* arrow = ButtonIcon(folding, "arrow_right", {80, 80}, engine::Color::White());
    arrow->transform().SetLocalEulerAngles({0.f, 0.f, Menu::kArrowFolded});
    menu->foldingArrow = ui::Rect(arrow);
    menu->foldingButton = folding;

    ui::ButtonStyle playStyle = art::ButtonStyle("green");
    playStyle.size = {620, 200};
    playStyle.fontSize = 90;
    playStyle.labelColor = engine::Color::White();
    auto* levels =
        ui::MakeButton(root, "levelsButton", "PLAY", OnMenu(menu, &Menu::OpenLevels), playStyle);
    ui::Rect(levels)->Place({0.5f, 0.5f}, {0, -230}, playStyle.size);
    auto* playMark = ui::MakeImage(&levels->gameObject(), "Icon", art::GetSprite("play"),
                                   engine::Color::White());
    playMark->raycastTarget = false;
    ui::Rect(playMark)->Place({0.f, 0.5f}, {90, 0}, {90, 90});

    ui::ButtonStyle customStyle = art::ButtonStyle("pink");
    customStyle.size = {460, 150};
    customStyle.fontSize = 60;
    customStyle.labelColor = engine::Color::White();
    auto* custom = ui::MakeButton(root, "customButton", "   STYLE",
                                  OnMenu(menu, &Menu::OpenCustomization), customStyle);
    ui::Rect(custom)->Place({0.5f, 0.5f}, {0, -470}, customStyle.size);
    auto* star =
        ui::MakeImage(&custom->gameObject(), "Icon", art::GetSprite("star"), art::palette::kSun);
    star->raycastTarget = false;
    ui::Rect(star)->Place({0.f, 0.5f}, {50, 0}, {76, 76});
    menu->customButton = custom;

    auto* closeCustom = ui::MakeButton(root, "closeCustomButtom", "",
                                       OnMenu(menu, &Menu::ShowButtonsOutCustom), roundStyle);
    ui::Rect(closeCustom)->Place({0.f, 1.f}, {40, -45}, roundStyle.size);
    ButtonIcon(closeCustom, "close", {80, 80}, art::palette::kDeep);
    closeCustom->gameObject().SetActive(false);
    menu->closeCustomButtom = closeCustom;

    MakeSongListPanel(root, menu);
    MakeOptionsPanel();
}

}  // namespace world
