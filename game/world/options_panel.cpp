#include "game/world/options_panel.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/scenes/options.hpp"
#include "game/scenes/settings_ui.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

using Track = engine::AnimationTrack;

// The card rises from below the screen while the shade darkens; closing plays it backwards and
// hides the panel at the end, so a closed panel catches no touches.
std::shared_ptr<engine::AnimatorController> OptionsController() {
    constexpr float kLength = 0.3f;
    const glm::vec4 hidden{0, -1900, 0, 0}, shown{0, 0, 0, 0};
    const float shade = art::palette::kShade.a;
    engine::AnimatorLayerDef layer;
    layer.defaultState = "Options_Closed";
    layer.states.push_back({"Options_Closed", 1, true, 1, {Track{"Panel", "active", {{0, {0, 0, 0, 0}}}}}, {}});
    layer.states.push_back({std::string(Options::kOpenState),
                            kLength,
                            false,
                            1,
                            {Track{"Panel", "active", {{0, {1, 0, 0, 0}}}},
                             Track{"Panel", "alpha", {{0, {0, 0, 0, 0}}, {kLength, {shade, 0, 0, 0}}}},
                             Track{"Panel/Card", "anchoredPosition", {{0, hidden}, {kLength, shown}}}},
                            {}});
    layer.states.push_back({std::string(Options::kCloseState),
                            kLength,
                            false,
                            1,
                            {Track{"Panel", "active", {{0, {1, 0, 0, 0}}, {kLength, {0, 0, 0, 0}}}},
                             Track{"Panel", "alpha", {{0, {shade, 0, 0, 0}}, {kLength, {0, 0, 0, 0}}}},
                             Track{"Panel/Card", "anchoredPosition", {{0, shown}, {kLength, hidden}}}},
                            {}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

engine::Text* RowLabel(engine::GameObject* card, std::string name, std::string text, float y) {
    auto* label = ui::MakeText(card, std::move(name), std::move(text), 60,
                               engine::TextAnchor::MiddleLeft, art::palette::kInk);
    label->bold = true;
    ui::Rect(label)->Place({0.5f, 1.f}, {-120, y}, {480, 120});
    return label;
}

engine::Toggle* RowSwitch(engine::GameObject* card, std::string name, float y) {
    engine::Toggle* toggle = ui::MakeSwitch(card, std::move(name));
    ui::Rect(toggle)->Place({0.5f, 1.f}, {230, y}, {200, 100});
    return toggle;
}

}  // namespace

engine::GameObject* MakeOptionsPanel() {
    auto* canvas = ui::MakeCanvas("Options", 40);
    engine::GameObject* root = &canvas->gameObject();

    // The panel must be the root's first child: that is what "the settings are open" looks at.
    auto* panel = ui::MakePanel(root, "Panel", art::palette::kShade);
    engine::GameObject* p = &panel->gameObject();
    auto* card = ui::MakePanel(p, "Card", art::palette::kCard, 56);
    ui::Rect(card)->Place({0.5f, 0.5f}, {0, 0}, {860, 1060});
    engine::GameObject* c = &card->gameObject();

    auto gradient = std::make_shared<engine::Material>("ui", "settings_gradient");
    gradient->SetTexture("_MainTex", art::GetTexture("settings_gradient"));
    auto* band = ui::MakePanel(c, "Gradient", engine::Color::White());
    band->material = gradient;
    ui::Rect(band)->Place({0.5f, 1.f}, {0, -40}, {780, 170});
    auto* scroller = band->gameObject().AddComponent<SettingsUI>();
    scroller->gradientMat = gradient;
    auto* title = ui::MakeText(&band->gameObject(), "Title", "Settings", 80, engine::TextAnchor::MiddleCenter,
                               engine::Color::White());
    title->bold = true;

    RowLabel(c, "MusicLabel", "Music", -300);
    engine::Toggle* music = RowSwitch(c, "MusicToggle", -300);
    RowLabel(c, "SoundLabel", "Sound", -450);
    engine::Toggle* sound = RowSwitch(c, "SoundToggle", -450);

    auto* version = ui::MakeText(c, "VersionText", "", 40, engine::TextAnchor::MiddleCenter,
                                 art::palette::kDeep);
    ui::Rect(version)->Place({0.5f, 0.f}, {0, 60}, {600, 70});

    ui::ButtonStyle closeStyle = art::ButtonStyle("blue");
    closeStyle.size = {420, 140};
    auto* close = ui::MakeButton(c, "CloseOptionsButton", "Close", [] { Options::Close(); }, closeStyle);
    ui::Rect(close)->Place({0.5f, 0.f}, {0, 150}, closeStyle.size);

    ui::ButtonStyle termsStyle = art::ButtonStyle("white");
    termsStyle.size = {520, 120};
    termsStyle.fontSize = 44;
    auto* terms = ui::MakeButton(c, "TermsButton", "Terms of use", {}, termsStyle);
    ui::Rect(terms)->Place({0.5f, 0.f}, {0, 330}, termsStyle.size);

    // Scene builds run Awake after the build, so Options finds its switches set when it wires them.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->unscaledTime = true;  // the panel also opens over a paused run
    animator->SetController(OptionsController());
    auto* options = root->AddComponent<Options>();
    options->musicToggle = music;
    options->soundToggle = sound;
    options->versionText = version;
    engine::Ref<Options> target = options;
    terms->onClick.AddListener([target] {
        if (target) target->Disclaimer();
    });
    return root;
}

}  // namespace world
