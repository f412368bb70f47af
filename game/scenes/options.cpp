/*
 * Keeps one settings panel for the app and ties its widgets to the saved settings. Awake claims
 * the shared instance, fills the widgets from the stored values and then adds their listeners.
 * From there a change runs from the widget through its handler into PlayerSettings, and switching
 * music or sound off also stops what is playing. Open and Close are static and reach the panel
 * through that instance, but they need the animator that Start looks up.
 */
#include "game/scenes/options.hpp"

#include <fmt/format.h>

#include "engine/core/app_info.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/settings.hpp"
#include "game/core/player_settings.hpp"

namespace {
// The steering slider counts tenths, so every step is a round multiple.
constexpr float kSliderSteps = 10.f;

// Climbs to the object that has no parent, so DontDestroyOnLoad gets the whole tree the panel sits
// in. An object without a parent comes back itself; `o` must not be null.
engine::GameObject* RootOf(engine::GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

std::string SteeringLabel(float multiple) {
    return fmt::format("{:.1f}x", multiple);
}
}  // namespace

void Options::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(RootOf(&gameObject()));
        // The stored state is set without notifying and before the listener is added, so merely
        // showing it neither writes the save nor stops any audio.
        if (musicToggle) {
            musicToggle->SetIsOnWithoutNotify(AudioManager::musicEnabled);
            musicToggle->onValueChanged.AddListener([this](bool) { OnMusicToggleChange(); });
        }
        if (soundToggle) {
            soundToggle->SetIsOnWithoutNotify(AudioManager::soundEnabled);
            soundToggle->onValueChanged.AddListener([this](bool) { OnSoundToggleChange(); });
        }
        if (steeringSlider) {
            // A stored sensitivity of 1.5 stands at 15 on the slider; OnSteeringChange divides by
            // the same factor.
            steeringSlider->minValue = PlayerSettings::kSteeringLowest * kSliderSteps;
            steeringSlider->maxValue = PlayerSettings::kSteeringHighest * kSliderSteps;
            steeringSlider->wholeNumbers = true;
            steeringSlider->SetValueWithoutNotify(PlayerSettings::SteeringSensitivity() *
                                                  kSliderSteps);
            steeringSlider->onValueChanged.AddListener([this](float) { OnSteeringChange(); });
        }
        if (steeringText) steeringText->text = SteeringLabel(PlayerSettings::SteeringSensitivity());
        if (calibration) calibration->onOffsetStored = [this] { ShowAudioOffset(); };
        ShowAudioOffset();
    } else {
        // A second panel removes just its own object, not its root, and its widgets are never
        // wired to the settings.
        engine::Destroy(&gameObject());
    }
    if (versionText) versionText->text = "v" + engine::Application::version();
}

void Options::Start() {
    anim = GetComponent<engine::Animator>();
}

// Swaps each reference for its counterpart in the clone, so a copied panel drives its own widgets.
// A new widget reference needs a line here too.
void Options::OnCloned(const engine::CloneMap& map) {
    musicToggle = map.Remap(musicToggle);
    soundToggle = map.Remap(soundToggle);
    versionText = map.Remap(versionText);
    steeringSlider = map.Remap(steeringSlider);
    steeringText = map.Remap(steeringText);
    audioOffsetText = map.Remap(audioOffsetText);
    calibration = map.Remap(calibration);
    anim = map.Remap(anim);
}

Options* Options::GetInstance() {
    if (!instance) {
        engine::Log::Error("Error: Options is null");
        return nullptr;
    }
    return instance.Get();
}

// Reads the instance directly rather than through GetInstance, so asking without a panel logs no
// error.
bool Options::IsOpen() {
    if (!instance) return false;
    const engine::GameObject& panel = instance->gameObject();
    return panel.childCount() > 0 && panel.GetChild(0)->activeSelf();
}

void Options::PlayState(std::string_view state) {
    Options* options = GetInstance();
    if (!options) return;
    if (!options->anim) {
        engine::Log::Error("Error: animator is null");
        return;
    }
    options->anim->Play(state);
}

void Options::Open() {
    PlayState(kOpenState);
}

void Options::Close() {
    PlayState(kCloseState);
}

void Options::OnMusicToggleChange() {
    if (!musicToggle) return;
    PlayerSettings::SetMusicOn(musicToggle->isOn);
    // Switching music on just stores the choice; nothing is started here.
    if (!musicToggle->isOn) AudioManager::StopMusic();
}

void Options::OnSoundToggleChange() {
    if (!soundToggle) return;
    // Stopping first: with sound already off, StopSounds would leave what plays playing.
    if (!soundToggle->isOn) AudioManager::StopSounds();
    PlayerSettings::SetSoundOn(soundToggle->isOn);
}

void Options::OnSteeringChange() {
    if (!steeringSlider) return;
    // The label reads the setting back instead of the slider, so it shows what is really in force:
    // 12 gives 1.2 and "1.2x".
    PlayerSettings::SetSteeringSensitivity(steeringSlider->value / kSliderSteps);
    if (steeringText) steeringText->text = SteeringLabel(PlayerSettings::SteeringSensitivity());
}

void Options::ShowAudioOffset() {
    if (audioOffsetText)
        audioOffsetText->text =
            AudioOffsetCalibration::OffsetLabel(PlayerSettings::AudioOffsetMs());
}

void Options::OpenCalibration() {
    if (calibration) calibration->Open();
}

void Options::Disclaimer() {
    const std::string& url = content::CurrentSettings().termsUrl;
    if (url.empty()) {
        engine::Log::Error(
            "Error: no terms-and-conditions page is set (termsUrl in settings.json)");
        return;
    }
    engine::Application::OpenURL(url);
}
