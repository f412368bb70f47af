#include "game/world/options_panel.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/scenes/audio_offset_calibration.hpp"
#include "game/scenes/options.hpp"
#include "game/scenes/settings_ui.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/layout_slot.hpp"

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
    layer.states.push_back(
        {"Options_Closed", 1, true, 1, {Track{"Panel", "active", {{0, {0, 0, 0, 0}}}}}, {}});
    layer.states.push_back(
        {std::string(Options::kOpenState),
         kLength,
         false,
         1,
         {Track{"Panel", "active", {{0, {1, 0, 0, 0}}}},
          Track{"Panel", "alpha", {{0, {0, 0, 0, 0}}, {kLength, {shade, 0, 0, 0}}}},
          Track{"Panel/Card", "anchoredPosition", {{0, hidden}, {kLength, shown}}}},
         {}});
    layer.states.push_back(
        {std::string(Options::kCloseState),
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

// The layout of the settings card and of the calibration card over it, both the same card.
namespace layout {
constexpr Slot kCard{{0.5f, 0.5f}, {0, 0}, {860, 1400}};

// The settings: the title on its band, then rows from the top of the card, each 120 high (the
// slider in its row's middle), and the buttons from the card's foot up.
constexpr Slot kTitleBand{{0.5f, 1.f}, {0, -40}, {780, 170}};
constexpr float kMusicRow = -270, kSoundRow = -400, kSteeringRow = -530, kAudioOffsetRow = -660;
constexpr Slot RowLabel(float y) {
    return {{0.5f, 1.f}, {-120, y}, {480, 120}};
}
constexpr Slot RowSwitch(float y) {
    return {{0.5f, 1.f}, {230, y}, {200, 100}};
}
constexpr Slot kSteeringSlider{{0.5f, 1.f}, {140, -570}, {280, 40}};
constexpr Slot kSteeringValue{{0.5f, 1.f}, {340, kSteeringRow}, {120, 120}};
constexpr Slot kAudioOffsetValue{{0.5f, 1.f}, {270, kAudioOffsetRow}, {260, 120}};
// Under its row, above the buttons that sit on the card's foot.
constexpr Slot kCalibrateButton{{0.5f, 0.f}, {0, 490}, {420, 110}};
constexpr Slot kTermsButton{{0.5f, 0.f}, {0, 330}, {520, 120}};
constexpr Slot kCloseOptionsButton{{0.5f, 0.f}, {0, 150}, {420, 140}};
constexpr Slot kVersion{{0.5f, 0.f}, {0, 60}, {600, 70}};

// The calibration: its title and hint, the pad, the taps so far and the result, then Save and
// Reset side by side over Back.
constexpr Slot kCalibrationTitle{{0.5f, 1.f}, {0, -60}, {800, 120}};
constexpr Slot kCalibrationHint{{0.5f, 1.f}, {0, -180}, {800, 80}};
constexpr Slot kPad = Square({0.5f, 1.f}, {0, -290}, 520);
constexpr Slot kTapCount{{0.5f, 1.f}, {0, -840}, {800, 90}};
constexpr Slot kCalibrationResult{{0.5f, 1.f}, {0, -930}, {800, 90}};
constexpr Slot kSaveOffsetButton{{0.5f, 0.f}, {-190, 200}, {340, 130}};
constexpr Slot kResetOffsetButton{{0.5f, 0.f}, {190, 200}, {340, 130}};
constexpr Slot kCloseCalibrationButton{{0.5f, 0.f}, {0, 60}, {420, 130}};
}  // namespace layout

engine::Text* RowLabel(engine::GameObject* card, std::string name, std::string text, float y) {
    auto* label = ui::MakeText(card, std::move(name), std::move(text), 60,
                               engine::TextAnchor::MiddleLeft, art::palette::kInk);
    label->bold = true;
    Put(ui::Rect(label), layout::RowLabel(y));
    return label;
}

engine::Toggle* RowSwitch(engine::GameObject* card, std::string name, float y) {
    engine::Toggle* toggle = ui::MakeSwitch(card, std::move(name));
    Put(ui::Rect(toggle), layout::RowSwitch(y));
    return toggle;
}

// A value shown at the right end of a row.
engine::Text* RowValue(engine::GameObject* card, std::string name, const Slot& slot) {
    auto* value = ui::MakeText(card, std::move(name), "", 48, engine::TextAnchor::MiddleRight,
                               art::palette::kDeep);
    value->bold = true;
    Put(ui::Rect(value), slot);
    return value;
}

// A line of text across the card.
engine::Text* CardLine(engine::GameObject* card, std::string name, std::string text, float fontSize,
                       engine::Color color, bool bold, const Slot& slot) {
    auto* line = ui::MakeText(card, std::move(name), std::move(text), fontSize,
                              engine::TextAnchor::MiddleCenter, color);
    line->bold = bold;
    Put(ui::Rect(line), slot);
    return line;
}

engine::Button* CardButton(engine::GameObject* card, std::string name, std::string label,
                           const char* colour, const Slot& slot, float fontSize = 52) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = slot.size;
    style.fontSize = fontSize;
    auto* button = ui::MakeButton(card, std::move(name), std::move(label), {}, style);
    Put(ui::Rect(button), slot);
    return button;
}

// "Calibration", over the settings card: the click track's pad and what the taps give so far.
// Its buttons are bound by MakeOptionsPanel, which owns the component they call.
AudioOffsetCalibration* MakeCalibrationPanel(engine::GameObject* root) {
    auto* shade = ui::MakePanel(root, "Calibration", art::palette::kShade);
    engine::GameObject* panel = &shade->gameObject();
    auto* card = ui::MakePanel(panel, "Card", art::palette::kCard, 56);
    Put(ui::Rect(card), layout::kCard);
    engine::GameObject* c = &card->gameObject();

    CardLine(c, "Title", "Audio offset", 76, art::palette::kInk, true, layout::kCalibrationTitle);
    CardLine(c, "Hint", "Tap the pad on every click", 48, art::palette::kDeep, false,
             layout::kCalibrationHint);

    ui::ButtonStyle padStyle = art::ButtonStyle("blue");
    padStyle.face = art::GetSprite("circle");
    padStyle.faceColor = art::palette::kBlue;
    padStyle.size = layout::kPad.size;
    padStyle.fontSize = 110;
    padStyle.labelColor = engine::Color::White();
    auto* pad = ui::MakeButton(c, "TapArea", "TAP", {}, padStyle);
    Put(ui::Rect(pad), layout::kPad);

    engine::Text* count =
        CardLine(c, "TapCountText", "", 52, art::palette::kInk, true, layout::kTapCount);
    engine::Text* result = CardLine(c, "CalibrationResultText", "", 44, art::palette::kDeep, false,
                                    layout::kCalibrationResult);

    auto* calibration = panel->AddComponent<AudioOffsetCalibration>();
    calibration->tapCountText = count;
    calibration->resultText = result;
    engine::Ref<AudioOffsetCalibration> target = calibration;
    pad->onPress.AddListener([target] {
        if (target) target->Tap();
    });
    auto* save = CardButton(c, "SaveOffsetButton", "Save", "green", layout::kSaveOffsetButton);
    save->onClick.AddListener([target] {
        if (target) target->Save();
    });
    calibration->saveButton = save;
    CardButton(c, "ResetOffsetButton", "Reset", "white", layout::kResetOffsetButton)
        ->onClick.AddListener([target] {
            if (target) target->Reset();
        });
    CardButton(c, "CloseCalibrationButton", "Back", "blue", layout::kCloseCalibrationButton)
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
    Put(ui::Rect(card), layout::kCard);
    engine::GameObject* c = &card->gameObject();

    auto gradient = std::make_shared<engine::Material>("ui", "settings_gradient");
    gradient->SetTexture("_MainTex", art::GetTexture("settings_gradient"));
    auto* band = ui::MakePanel(c, "Gradient", engine::Color::White());
    band->material = gradient;
    Put(ui::Rect(band), layout::kTitleBand);
    auto* scroller = band->gameObject().AddComponent<SettingsUI>();
    scroller->gradientMat = gradient;
    auto* title = ui::MakeText(&band->gameObject(), "Title", "Settings", 80,
                               engine::TextAnchor::MiddleCenter, engine::Color::White());
    title->bold = true;

    RowLabel(c, "MusicLabel", "Music", layout::kMusicRow);
    engine::Toggle* music = RowSwitch(c, "MusicToggle", layout::kMusicRow);
    RowLabel(c, "SoundLabel", "Sound", layout::kSoundRow);
    engine::Toggle* sound = RowSwitch(c, "SoundToggle", layout::kSoundRow);
    RowLabel(c, "SteeringLabel", "Steering", layout::kSteeringRow);
    engine::Slider* steering = ui::MakeSlider(c, "SteeringSlider");
    Put(ui::Rect(steering), layout::kSteeringSlider);
    engine::Text* steeringValue = RowValue(c, "SteeringText", layout::kSteeringValue);
    RowLabel(c, "AudioOffsetLabel", "Audio offset", layout::kAudioOffsetRow);
    engine::Text* offsetValue = RowValue(c, "AudioOffsetText", layout::kAudioOffsetValue);
    engine::Button* calibrate =
        CardButton(c, "CalibrateButton", "Calibrate", "white", layout::kCalibrateButton, 46);

    auto* version = ui::MakeText(c, "VersionText", "", 40, engine::TextAnchor::MiddleCenter,
                                 art::palette::kDeep);
    Put(ui::Rect(version), layout::kVersion);

    CardButton(c, "CloseOptionsButton", "Close", "blue", layout::kCloseOptionsButton)
        ->onClick.AddListener([] { Options::Close(); });
    engine::Button* terms =
        CardButton(c, "TermsButton", "Terms of use", "white", layout::kTermsButton, 44);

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
