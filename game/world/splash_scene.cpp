// The app's first scene: only the splash.

#include "engine/ui/ui_builder.hpp"
#include "game/scenes/korvanti_splash.hpp"
#include "game/world/alpha_link.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/scene_builders.hpp"

namespace world {

namespace ui = engine::ui;
using engine::Color;

// Builds the widgets and hands them to the KorvantiSplash component through its img_ fields and
// text; nothing here moves or fades them. Everything except the white background starts with alpha
// 0, so a widget added here with a visible alpha would show from the first frame.
void BuildSplashScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("SplashCanvas", 0);
    engine::GameObject* root = &canvas->gameObject();
    auto* splash = root->AddComponent<Floatwell::Scenes::KorvantiSplash>();

    // The maker's part: a phone that turns over, then the maker's name.
    splash->img_background = ui::MakePanel(root, "Background", Color::White());
    auto* phone = ui::MakePanel(root, "Smartphone", {0.15f, 0.17f, 0.22f, 0}, 48);
    ui::Rect(phone)->Place({0.5f, 0.5f}, {0, 120}, {340, 620});
    auto* screen = ui::MakePanel(&phone->gameObject(), "Screen", {0.45f, 0.8f, 1.f, 0}, 28);
    // Insets of 22 at the sides and 60 at the ends leave a screen of 296 by 500 inside the 340 by
    // 620 phone.
    ui::Rect(screen)->StretchToParent(22, 60, 22, 60);
    // The splash is handed the phone but not this child, so the link goes on the child itself;
    // both labels below carry one for the same reason.
    screen->gameObject().AddComponent<AlphaLink>();
    splash->img_smartphone = phone;

    auto* maker = ui::MakePanel(root, "MakerText", {1, 1, 1, 0}, 0);
    ui::Rect(maker)->Place({0.5f, 0.5f}, {0, -360}, {900, 160});
    auto* makerLabel = ui::MakeText(&maker->gameObject(), "Label", "WIBBLOR", 110,
                                    engine::TextAnchor::MiddleCenter, {0.12f, 0.12f, 0.14f, 0});
    makerLabel->bold = true;
    makerLabel->gameObject().AddComponent<AlphaLink>();
    splash->img_text = maker;

    // The game's part: fades in over the black background.
    auto* art = ui::MakePanel(root, "Splash", {1, 1, 1, 0}, 0);
    // Takes only the red, green and blue of the palette colour, since alpha has to start at 0.
    art->color = {art::palette::kWater.r, art::palette::kWater.g, art::palette::kWater.b, 0};
    splash->img_splash = art;
    auto* title = ui::MakePanel(root, "SplashTitle", {1, 1, 1, 0}, 60);
    ui::Rect(title)->Place({0.5f, 0.5f}, {0, 260}, {860, 300});
    auto* titleText = ui::MakeText(
        &title->gameObject(), "Label", "Floatwell", 150, engine::TextAnchor::MiddleCenter,
        {art::palette::kDeep.r, art::palette::kDeep.g, art::palette::kDeep.b, 0});
    titleText->bold = true;
    titleText->gameObject().AddComponent<AlphaLink>();
    splash->img_splashTitle = title;

    auto* barBack = ui::MakePanel(root, "SliderBackground", {1, 1, 1, 0}, 20);
    ui::Rect(barBack)->Place({0.5f, 0.f}, {0, 330}, {720, 40});
    auto* barFront = ui::MakePanel(&barBack->gameObject(), "SliderForeground", {1, 1, 1, 0}, 20);
    // The right inset of 360 leaves the front 354 wide in the 720 wide bar. It needs no AlphaLink,
    // because the splash gets it directly.
    ui::Rect(barFront)->StretchToParent(6, 6, 360, 6);
    splash->img_sliderBackground = barBack;
    splash->img_sliderForeground = barFront;

    auto* bootText =
        ui::MakeText(root, "BootText", "", 34, engine::TextAnchor::MiddleCenter, {1, 1, 1, 0});
    ui::Rect(bootText)->Place({0.5f, 0.f}, {0, 180}, {1000, 80});
    splash->text = bootText;
}

}  // namespace world
