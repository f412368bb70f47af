/*
 * Runs the main menu: a folding settings panel, a song list that grows and shrinks, the way to the
 * customisation scene and a counting coin label. Start records the laid-out positions and panel
 * height before folding everything, and later folds move between those recorded values. isFolding
 * admits one fold at a time, while menuAnimationIsRunning guards the song list and also turns away
 * OpenSettings, CloseSettings and OpenCustomization. The animations span many frames, so their
 * callbacks check that the menu still exists. The song download shares none of this state.
 */
#include "game/ui/main_menu.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/pcm_decoders.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/web_request.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/money.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/services/ads_manager.hpp"

namespace Floatwell::Menus {

namespace {

// Does not clamp t, so callers keep it at or below 1. Lerp(10, 30, 0.25) gives 15.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::string MainMenu::CoinsLabel(int coins) {
    return std::to_string(coins) + " <sprite=0>";
}

void MainMenu::Start() {
    sceneTransitionsManager = Core::ScenesTransitionsManager::Instance();
    AudioManager::StopMusic();
    AudioManager::StopSounds();

    gameObject().SetActive(true);
    if (coinsText) coinsText->text = CoinsLabel(SaveDataManager::GetData(INT_Data::COINS));

    if (foldingButton)
        initialPosForButtons =
            foldingButton->GetComponent<engine::RectTransform>()->anchoredPosition;
    // The open position has to be read before the button is moved onto the folding button, because
    // the layout is its only source.
    if (settingsButton) {
        settingsButtonRectransform = settingsButton->GetComponent<engine::RectTransform>();
        finalPosOptionsButton = settingsButtonRectransform->anchoredPosition;
        settingsButtonRectransform->anchoredPosition = initialPosForButtons;
        // Folded, the settings entry hides behind the folding button and takes no taps.
        settingsButton->interactable = false;
    }
    // Measured before the panel is folded just below; taken afterwards, it would record the folded
    // height and unfolding would go nowhere.
    finishFoldPanelHeight = PanelHeight();
    initialFoldPanelHeight = kFoldedPanelHeight;
    SetPanelHeight(kFoldedPanelHeight);

    // The song list starts closed.
    if (levelsScroll) levelsScroll->gameObject().SetActive(false);

    if (foldingButton) {
        engine::Ref<MainMenu> self = this;
        foldingListener_ = foldingButton->onClick.AddListener([self] {
            if (self) self->FoldUnfoldMenu();
        });
    }
}

void MainMenu::OnDestroy() {
    // A zero id means Start registered no listener, so there is nothing to remove.
    if (foldingButton && foldingListener_) foldingButton->onClick.RemoveListener(foldingListener_);
    foldingListener_ = 0;
}

void MainMenu::Update() {
    if (!engine::Input::GetKeyUp("Q")) return;
    const bool wasOpened = opened;
    opened = !opened;
    if (wasOpened)
        OpenSettings();
    else
        CloseSettings();
}

float MainMenu::PanelHeight() const {
    if (!foldablePanel) return 0.f;
    return foldablePanel->GetComponent<engine::RectTransform>()->sizeDelta.y;
}

void MainMenu::SetPanelHeight(float height) {
    if (!foldablePanel) return;
    foldablePanel->GetComponent<engine::RectTransform>()->sizeDelta.y = height;
}

// Toggles the panel. A call during a running fold is dropped before the sound and the state
// change, so isUnfold always names the state the current animation is heading for.
void MainMenu::FoldUnfoldMenu() {
    if (isFolding) return;
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    isFolding = true;
    isUnfold = !isUnfold;

    const bool unfolding = isUnfold;
    const glm::vec2 p0 =
        settingsButtonRectransform ? settingsButtonRectransform->anchoredPosition : glm::vec2(0.f);
    // Folding takes the taps away at once, while unfolding gives them back only on the last step,
    // so the button cannot be tapped while it moves.
    if (!unfolding && settingsButton) settingsButton->interactable = false;

    const float targetY = unfolding ? finalPosOptionsButton.y : initialPosForButtons.y;
    // The height moves from wherever the last step left it: going from 100 to 200, a step at t =
    // 0.5 gives 150 and one at 0.6 then gives 180. The final step sets the target exactly.
    const float targetHeight = unfolding ? finishFoldPanelHeight : initialFoldPanelHeight;
    // With foldingSpeed at 1 the speed is 2, and the button arrives at t = 0.5, halfway through
    // the fold.
    const float speed = 1.f + foldingSpeed;
    const float arrowFrom = unfolding ? kArrowFolded : kArrowUnfolded;
    const float arrowTo = unfolding ? kArrowUnfolded : kArrowFolded;
    engine::Ref<MainMenu> self = this;
    fold_ = StartRoutine(Utils::ShortTween::Play(kFoldSeconds, [self, p0, targetY, targetHeight,
                                                                speed, unfolding, arrowFrom,
                                                                arrowTo](float t) {
        if (!self) return;
        if (self->foldingArrow)
            self->foldingArrow->transform().SetLocalEulerAngles(
                {0.f, 0.f, Lerp(arrowFrom, arrowTo, std::min(t, 1.f))});
        if (self->settingsButtonRectransform) {
            // The button travels faster than the panel and waits at its place for the rest.
            const float k = std::min(speed * t, 1.f);
            self->settingsButtonRectransform->anchoredPosition = {p0.x, Lerp(p0.y, targetY, k)};
        }
        // Each step starts from the height the previous one left: it closes in on the target.
        self->SetPanelHeight(t >= 1.f ? targetHeight : Lerp(self->PanelHeight(), targetHeight, t));
        // Only the final step gets past here, and it alone reopens the menu to another fold.
        if (t < 1.f) return;
        self->isFolding = false;
        if (unfolding && self->settingsButton) self->settingsButton->interactable = true;
    }));
}

// Ignored while the song list is opening or closing. Otherwise the shared toggle picks the
// direction from isUnfold.
void MainMenu::OpenSettings() {
    if (menuAnimationIsRunning) return;
    FoldUnfoldMenu();
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
}

void MainMenu::CloseSettings() {
    if (menuAnimationIsRunning) return;
    FoldUnfoldMenu();
    AudioManager::PlaySound(SoundID::UI_BACK, false);
}

// The panel must be active before it scales up. It grows from its present scale, which is zero
// after CloseLevels has run to its end.
void MainMenu::OpenLevels() {
    if (menuAnimationIsRunning || !levelsScroll) return;
    engine::GameObject& panel = levelsScroll->gameObject();
    panel.SetActive(true);
    menuAnimationIsRunning = true;
    panel.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));

    engine::Ref<MainMenu> self = this;
    auto sequence = engine::tween::Sequence();
    sequence->OnStart([self] {
        if (self && self->levelsScroll) self->levelsScroll->inertia = false;
    });
    // OutBack carries the scale a little past 1 before it settles there.
    sequence->Insert(0.f,
                     engine::tween::Scale(panel.transform(), glm::vec3(1.f), kOpenLevelsSeconds)
                         ->SetEase(engine::Ease::OutBack));
    // Killed or complete, the panel is usable afterwards.
    auto finish = [self] {
        if (!self) return;
        self->menuAnimationIsRunning = false;
        if (self->levelsScroll) self->levelsScroll->inertia = true;
    };
    sequence->OnComplete(finish);
    sequence->OnKill(finish);
    levelsTween_ = sequence;
}

// The panel stays active while it shrinks and is switched off only at the end, so the closing can
// be seen.
void MainMenu::CloseLevels() {
    if (menuAnimationIsRunning || !levelsScroll) return;
    menuAnimationIsRunning = true;
    engine::GameObject& panel = levelsScroll->gameObject();
    engine::Ref<MainMenu> self = this;
    auto finish = [self] {
        if (!self) return;
        self->menuAnimationIsRunning = false;
        if (self->levelsScroll) self->levelsScroll->gameObject().SetActive(false);
    };
    levelsTween_ = engine::tween::Scale(panel.transform(), glm::vec3(0.f), kCloseLevelsSeconds);
    levelsTween_->OnComplete(finish);
    // A killed tween must clear the flag too; left set, it would block the song list, the settings
    // calls and the customisation.
    levelsTween_->OnKill(finish);
}

void MainMenu::OpenCustomization() {
    if (menuAnimationIsRunning || loadingScene) return;
    auto* scenes = sceneTransitionsManager ? sceneTransitionsManager.Get()
                                           : Core::ScenesTransitionsManager::Instance();
    if (!scenes) {
        engine::Log::Error(
            "Error: ScenesTransitionsManager is null; the customisation cannot open");
        return;
    }
    // A level chosen a moment ago (or any load under way) keeps the menu's exit to itself.
    if (scenes->IsBusy()) return;
    // Set only after every refusal above, because nothing in this class's code here clears it
    // again: a refused tap can be repeated, an accepted one cannot.
    loadingScene = true;
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // Drops every listener of this static event, not just ones the menu may have added.
    AdsManager::onVRLoaded.RemoveAllListeners();
    scenes->StartRoutine(scenes->LoadScene(scenes->Config(Core::SceneNames::Customization),
                                           Core::SceneLoadOptions{}));
}

void MainMenu::HideButtonsForCustom() {
    if (settingsButton) settingsButton->gameObject().SetActive(false);
    if (customButton) customButton->gameObject().SetActive(false);
    if (closeCustomButtom) closeCustomButtom->gameObject().SetActive(true);
}

void MainMenu::ShowButtonsOutCustom() {
    if (settingsButton) settingsButton->gameObject().SetActive(true);
    if (customButton) customButton->gameObject().SetActive(true);
    if (closeCustomButtom) closeCustomButtom->gameObject().SetActive(false);
}

// Animates the label only; the saved balance is not touched. An earlier count is stopped first, so
// two never write to the same text.
void MainMenu::CoinsAnimation(int _previousValue, int _currentValue) {
    StopRoutine(coins_);
    engine::Ref<MainMenu> self = this;
    // Shared, so that copies of the callback see the same last value and the text is rebuilt only
    // when the whole number changes.
    auto last = std::make_shared<int>(0);
    const int from = _previousValue, to = _currentValue;
    coins_ = StartRoutine(Utils::ShortTween::Play(kCoinsSeconds, [self, last, from, to](float t) {
        if (!self || !self->coinsText) return;
        // Fractions are cut off, not rounded: 12.9 shows as 12.
        const int v = static_cast<int>(std::trunc(Core::CountCoins(from, to, t)));
        if (v == *last) return;
        *last = v;
        self->coinsText->text = CoinsLabel(v);
    }));
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
// Progress is reported once per frame while waiting, so a request already done reports none.
engine::Routine MainMenu::DownloadSong(std::string _url, std::function<void(float)> progression) {
    engine::WebRequestPtr request = engine::web::Download(_url, kDownloadTimeoutSeconds);
    while (!request->IsDone()) {
        if (progression) progression(request->progress());
        co_await engine::NextFrame{};
    }
    if (request->HasError()) {
        // The request's outcome by name: the server refused it, or it never got there.
        const char* result = request->responseCode() >= 400 ? "ProtocolError" : "ConnectionError";
        engine::Log::Error(std::string("An Error occur: ") + result);
        co_return;
    }
    const std::vector<uint8_t>& bytes = request->body();
    std::string error;
    std::shared_ptr<engine::AudioClip> clip;
    // The format is judged by the first bytes, not by the address. The size check comes first, so
    // an empty or very short body simply fails to match.
    auto startsWith = [&](const char* magic) {
        const size_t n = std::char_traits<char>::length(magic);
        return bytes.size() >= n && std::equal(magic, magic + n, bytes.begin());
    };
    if (startsWith("OggS"))
        clip = engine::DecodeOggVorbis(bytes, _url, error);
    else if (startsWith("RIFF"))
        clip = engine::DecodeWav(bytes, _url, error);
    // Data of neither format ends up here with a null clip, just as a failed decode does.
    if (!clip) {
        engine::Log::Error("The song downloaded with url: " + _url + " is null");
    } else if (clip->length() > 0.f) {
        engine::Log::Info("Song " + _url + " downloaded with success");
    } else {
        engine::Log::Error("The LENGTH of the song downloaded with url " + _url + " is 0");
    }
}

}  // namespace Floatwell::Menus
