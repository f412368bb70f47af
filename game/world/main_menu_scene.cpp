// "MainMenu": the title, the coin balance, the folding menu with the settings entry, the play
// button that opens the song list, and the way to the customisation room.

#include "engine/ui/ui_builder.hpp"
#include "game/scenes/options.hpp"
#include "game/ui/main_menu.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/layout_slot.hpp"
#include "game/world/options_panel.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/song_list_view.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

using Menu = Floatwell::Menus::MainMenu;

// The menu's layout: the title over the swim ring, the balance at the top right, the folding
// menu at the top left, and the play and style buttons below the ring.
namespace layout {
// Light band `i` of three across the water, alternately left and right of the centre.
constexpr Slot Ripple(int i) {
    return {{0.5f, 0.5f},
            {i % 2 ? 120.f : -120.f, -260.f - 330.f * static_cast<float>(i)},
            {1300, 150}};
}
constexpr Slot kTitle{{0.5f, 0.5f}, {0, 420}, {1000, 260}};
constexpr Slot kTagline{{0.5f, 0.5f}, {0, 270}, {900, 100}};
constexpr Slot kRing = Square({0.5f, 0.5f}, {0, 40}, 330);
constexpr Slot kRingSpoke = Square({0.5f, 0.5f}, {0, 0}, 330);
constexpr Slot kRingPatch{{0.5f, 0.5f}, {0, 118}, {50, 54}};
constexpr Slot kRingHole = Square({0.5f, 0.5f}, {0, 0}, 170);
constexpr Slot kRingNote = Square({0.5f, 0.5f}, {0, 0}, 120);
constexpr Slot kCoinsCard{{1.f, 1.f}, {-40, -60}, {380, 120}};
// Narrower than the folding button's face and starting at its middle, so that folded it hides
// wholly behind the button.
constexpr Slot kFoldPanel{{0.f, 1.f}, {60, -115}, {110, 260}};
constexpr Slot kSettingsButton = Square({0.f, 1.f}, {40, -245}, 150);
constexpr Slot kFoldingButton = Square({0.f, 1.f}, {40, -45}, 150);
// Where the folding button stands while the customisation room is open.
constexpr Slot kCloseCustomButton = Square({0.f, 1.f}, {40, -45}, 150);
constexpr Slot kPlayButton{{0.5f, 0.5f}, {0, -230}, {620, 200}};
constexpr Slot kPlayMark = Square({0.f, 0.5f}, {90, 0}, 90);
constexpr Slot kStyleButton{{0.5f, 0.5f}, {0, -470}, {460, 150}};
constexpr Slot kStyleStar = Square({0.f, 0.5f}, {50, 0}, 76);
}  // namespace layout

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
        Put(ui::Rect(band), layout::Ripple(i));
    }

    auto* title = ui::MakeText(root, "Title", "Floatwell", 170, engine::TextAnchor::MiddleCenter,
                               art::palette::kFoam);
    title->bold = true;
    Put(ui::Rect(title), layout::kTitle);
    auto* tagline = ui::MakeText(root, "Tagline", "Ride the song!", 64,
                                 engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    tagline->bold = true;
    Put(ui::Rect(tagline), layout::kTagline);

    // A swim ring with a note on it: the game in one picture.
    auto* ring = ui::MakeImage(root, "Ring", art::GetSprite("circle"), art::palette::kCoral);
    ring->raycastTarget = false;
    Put(ui::Rect(ring), layout::kRing);
    // Four white patches round the ring, each a short band across it.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* spoke = ui::MakeObject(&ring->gameObject(), "Spoke");
        Put(ui::Rect(spoke), layout::kRingSpoke);
        spoke->transform().SetLocalEulerAngles({0.f, 0.f, 45.f + 90.f * i});
        auto* patch = ui::MakeImage(spoke, "Patch", nullptr, art::palette::kCard);
        patch->raycastTarget = false;
        patch->cornerRadius = 8;
        Put(ui::Rect(patch), layout::kRingPatch);
    }
    auto* hole =
        ui::MakeImage(&ring->gameObject(), "Hole", art::GetSprite("circle"), art::palette::kWater);
    hole->raycastTarget = false;
    Put(ui::Rect(hole), layout::kRingHole);
    auto* note =
        ui::MakeImage(&ring->gameObject(), "Note", art::GetSprite("music"), art::palette::kFoam);
    note->raycastTarget = false;
    note->preserveAspect = true;
    Put(ui::Rect(note), layout::kRingNote);

    auto* coinsCard = ui::MakePanel(root, "Coins", art::palette::kCard, 48);
    Put(ui::Rect(coinsCard), layout::kCoinsCard);
    auto* coins = ui::MakeText(&coinsCard->gameObject(), "coinsText", Menu::CoinsLabel(0), 60,
                               engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    coins->bold = true;
    menu->coinsText = coins;

    // The folding menu: a backdrop that grows down from the folding button, and the settings
    // entry that slides out from behind it.
    auto* foldPanel = ui::MakeImage(root, "foldablePanel", nullptr, {1.f, 1.f, 1.f, 0.85f});
    foldPanel->cornerRadius = 55;
    Put(ui::Rect(foldPanel), layout::kFoldPanel);
    ui::Rect(foldPanel)->pivot = {0.f, 1.f};
    menu->foldablePanel = foldPanel;

    ui::ButtonStyle roundStyle = art::ButtonStyle("white");
    roundStyle.size = layout::kSettingsButton.size;
    roundStyle.cornerRadius = 75;
    auto* settings = ui::MakeButton(
        root, "settingsButton", "", [] { Options::Open(); }, roundStyle);
    Put(ui::Rect(settings), layout::kSettingsButton);
    ButtonIcon(settings, "settings", {96, 96}, art::palette::kDeep);
    menu->settingsButton = settings;

    ui::ButtonStyle foldStyle = art::ButtonStyle("blue");
    foldStyle.size = layout::kFoldingButton.size;
    foldStyle.cornerRadius = 75;
    auto* folding = ui::MakeButton(root, "foldingButton", "", {}, foldStyle);
    Put(ui::Rect(folding), layout::kFoldingButton);
    // An arrow pointing the way the menu will go: down to unfold it, up to fold it (the menu
    // turns it).
    auto* arrow = ButtonIcon(folding, "arrow_right", {80, 80}, engine::Color::White());
    arrow->transform().SetLocalEulerAngles({0.f, 0.f, Menu::kArrowFolded});
    menu->foldingArrow = ui::Rect(arrow);
    menu->foldingButton = folding;

    ui::ButtonStyle playStyle = art::ButtonStyle("green");
    playStyle.size = layout::kPlayButton.size;
    playStyle.fontSize = 90;
    playStyle.labelColor = engine::Color::White();
    auto* levels =
        ui::MakeButton(root, "levelsButton", "PLAY", OnMenu(menu, &Menu::OpenLevels), playStyle);
    Put(ui::Rect(levels), layout::kPlayButton);
    auto* playMark = ui::MakeImage(&levels->gameObject(), "Icon", art::GetSprite("play"),
                                   engine::Color::White());
    playMark->raycastTarget = false;
    Put(ui::Rect(playMark), layout::kPlayMark);

    ui::ButtonStyle customStyle = art::ButtonStyle("pink");
    customStyle.size = layout::kStyleButton.size;
    customStyle.fontSize = 60;
    customStyle.labelColor = engine::Color::White();
    auto* custom = ui::MakeButton(root, "customButton", "   STYLE",
                                  OnMenu(menu, &Menu::OpenCustomization), customStyle);
    Put(ui::Rect(custom), layout::kStyleButton);
    auto* star =
        ui::MakeImage(&custom->gameObject(), "Icon", art::GetSprite("star"), art::palette::kSun);
    star->raycastTarget = false;
    Put(ui::Rect(star), layout::kStyleStar);
    menu->customButton = custom;

    auto* closeCustom = ui::MakeButton(root, "closeCustomButtom", "",
                                       OnMenu(menu, &Menu::ShowButtonsOutCustom), roundStyle);
    Put(ui::Rect(closeCustom), layout::kCloseCustomButton);
    ButtonIcon(closeCustom, "close", {80, 80}, art::palette::kDeep);
    closeCustom->gameObject().SetActive(false);
    menu->closeCustomButtom = closeCustom;

    MakeSongListPanel(root, menu);
    MakeOptionsPanel();
}

}  // namespace world
