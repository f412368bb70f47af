#include "game/world/options_panel.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/scenes/audio_offset_calibration.hpp"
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

// A value shown at the right end of a row.
engine::Text* RowValue(engine::GameObject* card, std::string name, float x, float y, float width) {
    auto* value = ui::MakeText(card, std::move(name), "", 48, engine::TextAnchor::MiddleRight,
                               art::palette::kDeep);
    value->bold = true;
    ui::Rect(value)->Place({0.5f, 1.f}, {x, y}, {width, 120});
    return value;
}

// A line of text across the card, its top `y` below the card's.
engine::Text* CardLine(engine::GameObject* card, std::string name, std::string text, float fontSize,
                       engine::Color color, bool bold, float y, float height) {
    auto* line = ui::MakeText(card, std::move(name), std::move(text), fontSize,
                              engine::TextAnchor::MiddleCenter, color);
    line->bold = bold;
    ui::Rect(line)->Place({0.5f, 1.f}, {0, y}, {800, height});
    return line;
}

engine::Button* CardButton(engine::GameObject* card, std::string name, std::string label,
                           const char* colour, glm::vec2 size, glm::vec2 at, float fontSize = 52) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = size;
    style.fontSize = fontSize;
    auto* button = ui::MakeButton(card, std::move(name), std::move(label), {}, style);
    ui::Rect(button)->Place({0.5f, 0.f}, at, size);
    return button;
}

// "Calibration", over the settings card: the click track's pad and what the taps give so far.
// Its buttons are bound by MakeOptionsPanel, which owns the component they call.
AudioOffsetCalibration* MakeCalibrationPanel(engine::GameObject* root) {
    auto* shade = ui::MakePanel(root, "Calibration", art::palette::kShade);
    engine::GameObject* panel = &shade->gameObject();
    auto* card = ui::MakePanel(panel, "Card", art::palette::kCard, 56);
    ui::Rect(card)->Place({0.5f, 0.5f}, {0, 0}, {860, 1400});
    engine::GameObject* c = &card->gameObject();

    CardLine(c, "Title", "Audio offset", 76, art::palette::kInk, true, -60, 120);
    CardLine(c, "Hint", "Tap the pad on every click", 48, art::palette::kDeep, false, -180, 80);

    ui::ButtonStyle padStyle = art::ButtonStyle("blue");
    padStyle.face = art::GetSprite("circle");
    padStyle.faceColor = art::palette::kBlue;
    padStyle.size = {520, 520};
    padStyle.fontSize = 110;
    padStyle.labelColor = engine::Color::White();
    auto* pad = ui::MakeButton(c, "TapArea", "TAP", {}, padStyle);
    ui::Rect(pad)->Place({0.5f, 1.f}, {0, -290}, padStyle.size);

    engine::Text* count = CardLine(c, "TapCountText", "", 52, art::palette::kInk, true, -840, 90);
    engine::Text* result =
        CardLine(c, "CalibrationResultText", "", 44, art::palette::kDeep, false, -930, 90);

    auto* calibration = panel->AddComponent<AudioOffsetCalibration>();
    calibration->tapCountText = count;
    calibration->resultText = result;
    engine::Ref<AudioOffsetCalibration> target = calibration;
    pad->onPress.AddListener([target] {
        if (target) target->Tap();
    });
    auto* save = CardButton(c, "SaveOffsetButton", "Save", "green", {340, 130}, {-190, 200});
    save->onClick.AddListener([target] {
        if (target) target->Save();
    });
    calibration->saveButton = save;
    CardButton(c, "ResetOffsetButton", "Reset", "white", {340, 130}, {190, 200})
        ->onClick.AddListener([target] {
            if (target) target->Reset();
        });
    CardButton(c, "CloseCalibrationButton", "Back", "blue", {420, 130}, {0, 60})
        ->onClick.AddListener([target] {
            if (target) target->Close();
        });
    panel->SetActive(false);
    return calibration;
}

}  // namespace

engine::GameObject* MakeOptionsPanel() {
    auto* canvas = ui::MakeCanvas("Options", 40);
    engine::GameObject* root = &canvas->gameObject();

    // The panel must be the root's first child: that is what "the settings are open" looks at.
    auto* panel = ui::MakePanel(root, "Panel", art::palette::kShade);
    engine::GameObject* p = &panel->gameObject();
    auto* card = ui::MakePanel(p, "Card", art::palette::kCard, 56);
    ui::Rect(card)->Place({0.5f, 0.5f}, {0, 0}, {860, 1400});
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

    // Rows from the top of the card, each 120 high; the slider sits in its row's middle.
    RowLabel(c, "MusicLabel", "Music", -270);
    engine::Toggle* music = RowSwitch(c, "MusicToggle", -270);
    RowLabel(c, "SoundLabel", "Sound", -400);
    engine::Toggle* sound = RowSwitch(c, "SoundToggle", -400);
    RowLabel(c, "SteeringLabel", "Steering", -530);
    engine::Slider* steering = ui::MakeSlider(c, "SteeringSlider");
    ui::Rect(steering)->Place({0.5f, 1.f}, {140, -570}, {280, 40});
    engine::Text* steeringValue = RowValue(c, "SteeringText", 340, -530, 120);
    RowLabel(c, "AudioOffsetLabel", "Audio offset", -660);
    engine::Text* offsetValue = RowValue(c, "AudioOffsetText", 270, -660, 260);
    // Under its row, above the buttons that sit on the card's foot.
    engine::Button* calibrate =
        CardButton(c, "CalibrateButton", "Calibrate", "white", {420, 110}, {0, 490}, 46);

    auto* version = ui::MakeText(c, "VersionText", "", 40, engine::TextAnchor::MiddleCenter,
                                 art::palette::kDeep);
    ui::Rect(version)->Place({0.5f, 0.f}, {0, 60}, {600, 70});

    CardButton(c, "CloseOptionsButton", "Close", "blue", {420, 140}, {0, 150})
        ->onClick.AddListener([] { Options::Close(); });
    engine::Button* terms =
        CardButton(c, "TermsButton", "Terms of use", "white", {520, 120}, {0, 330}, 44);

    AudioOffsetCalibration* calibration = MakeCalibrationPanel(root);

    // Scene builds run Awake after the build, so Options finds its switches set when it wires them.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->unscaledTime = true;  // the panel also opens over a paused run
    animator->SetController(OptionsController());
    auto* options = root->AddComponent<Options>();
    options->musicToggle = music;
    options->soundToggle = sound;
    options->versionText = version;
    options->steeringSlider = steering;
    options->steeringText = steeringValue;
    options->audioOffsetText = offsetValue;
    options->calibration = calibration;
    engine::Ref<Options> target = options;
    terms->onClick.AddListener([target] {
        if (target) target->Disclaimer();
    });
    calibrate->onClick.AddListener([target] {
        if (target) target->OpenCalibration();
    });
    return root;
}

}  // namespace world
