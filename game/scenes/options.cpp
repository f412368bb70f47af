#include "game/scenes/options.hpp"

#include "engine/core/app_info.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/settings.hpp"

namespace {
engine::GameObject* RootOf(engine::GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}
}  // namespace

void Options::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(RootOf(&gameObject()));
        if (musicToggle) {
            musicToggle->SetIsOnWithoutNotify(AudioManager::musicEnabled);
            musicToggle->onValueChanged.AddListener([this](bool) { OnMusicToggleChange(); });
        }
        if (soundToggle) {
            soundToggle->SetIsOnWithoutNotify(AudioManager::soundEnabled);
            soundToggle->onValueChanged.AddListener([this](bool) { OnSoundToggleChange(); });
        }
    } else {
        engine::Destroy(&gameObject());
    }
    if (versionText) versionText->text = "v" + engine::Application::version();
}

void Options::Start() {
    anim = GetComponent<engine::Animator>();
}

void Options::OnCloned(const engine::CloneMap& map) {
    musicToggle = map.Remap(musicToggle);
    soundToggle = map.Remap(soundToggle);
    versionText = map.Remap(versionText);
    anim = map.Remap(anim);
}

Options* Options::GetInstance() {
    if (!instance) {
        engine::Log::Error("Error: Options is null");
        return nullptr;
    }
    return instance.Get();
}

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
    if (!musicToggle->isOn) {
        AudioManager::musicEnabled = false;
        AudioManager::StopMusic();
    } else {
        AudioManager::musicEnabled = true;
    }
}

void Options::OnSoundToggleChange() {
    if (!soundToggle) return;
    if (!soundToggle->isOn) {
        // Stopping first: with sound already off, StopSounds would leave what plays playing.
        AudioManager::StopSounds();
        AudioManager::soundEnabled = false;
    } else {
        AudioManager::soundEnabled = true;
    }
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
