#include "game/ui/finish_level_ui.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/money.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/song_identity.hpp"
#include "game/core/state_manager.hpp"
#include "game/core/wallet.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/scenes/ui_animator.hpp"
#include "game/services/ads_manager.hpp"
#include "game/ui/bezier_curves.hpp"
#include "game/ui/ui_burst.hpp"
#include "game/ui/ui_trail.hpp"

using Floatwell::Core::ScenesTransitionsManager;
using Floatwell::Core::ScoreManager;
using Floatwell::Core::StateManager;

namespace {

int Lerp(int from, int to, float t) {
    return static_cast<int>(std::nearbyint(Floatwell::Core::CountCoins(from, to, t)));
}

void SetActiveIfDifferent(engine::Component* widget, bool active) {
    if (widget && widget->gameObject().activeSelf() != active)
        widget->gameObject().SetActive(active);
}

template <class W>
void SetActiveIfDifferent(const engine::Ref<W>& widget, bool active) {
    SetActiveIfDifferent(static_cast<engine::Component*>(widget.Get()), active);
}

// The worn index of a catalogue, or entry 0 (with a warning) when the save points past it.
const Floatwell::Configs::DressInfo* Worn(
    const Floatwell::Configs::JelboDressingScriptable* catalogue, INT_Data key) {
    if (!catalogue || catalogue->info.empty()) return nullptr;
    const int index = SaveDataManager::GetData(key);
    if (index >= 0 && index < static_cast<int>(catalogue->info.size()))
        return &catalogue->info[static_cast<size_t>(index)];
    engine::Log::Warning(
        fmt::format("Saved {} {} is outside its catalogue; wearing entry 0", EnumName(key), index));
    return &catalogue->info[0];
}

}  // namespace

const ScriptableMusic* FinishLevelUI::Songs() const {
    if (scriptableMusic) return scriptableMusic.get();
    const auto* audio = AudioManager::Instance();
    return audio && audio->musicAsset ? audio->musicAsset.get() : nullptr;
}

void FinishLevelUI::Start() {
    engine::Time::SetTimeScale(1);
    engine::Ref<FinishLevelUI> self = this;
    auto bind = [&](const engine::Ref<engine::Button>& button, void (FinishLevelUI::*handler)()) {
        listeners_.push_back(button ? button->onClick.AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        })
                                    : 0);
    };
    bind(replayButton, &FinishLevelUI::ReplayLevel);
    bind(homeButton, &FinishLevelUI::GoMainMenu);
    bind(noThanksButton, &FinishLevelUI::ShowNextPanel);
    bind(multiplyCoinsButton, &FinishLevelUI::MultiplyCoins);
    bind(track_Button, &FinishLevelUI::PlayButtonFunc);
    SetScoreInfo();
    SetRunEndInfo();
    SetCoinsInfo();
    SetSongInfo();
    SetDressing();
    SetMultiplyButton();
}

void FinishLevelUI::OnDestroy() {
    const engine::Ref<engine::Button>* buttons[] = {&replayButton, &homeButton, &noThanksButton,
                                                    &multiplyCoinsButton, &track_Button};
    for (size_t i = 0; i < listeners_.size() && i < std::size(buttons); ++i)
        if (*buttons[i]) (*buttons[i])->onClick.RemoveListener(listeners_[i]);
    listeners_.clear();
    // However the screen goes, it leaves nothing of its own on the video event.
    if (videoHandler_) AdsManager::onVRLoaded.RemoveListener(videoHandler_);
    videoHandler_ = 0;
    if (unlockSequence_) unlockSequence_->Kill();
}

void FinishLevelUI::SetScoreInfo() {
    const auto* score = ScoreManager::Instance();
    const int current = score ? score->CurrentScore : 0;
    if (scoreText) scoreText->text = fmt::format("{0}<sprite=2>", current);
    // A screen opened without a run has no current level: the level chosen last stands in.
    const auto* levels = BlockLevelsManager::Instance();
    int level = levels ? levels->currentLevelIndex : -1;
    if (level < 0) level = Floatwell::Core::CurrentRun().choice.levelIndex;
    const int best =
        score ? score->GetRecordScorePerLevel(level) : SaveDataManager::GetLevelScore(level);
    if (bestScoreText) bestScoreText->text = "BEST: " + std::to_string(best);
}

std::string FinishLevelUI::CrashedLabel(float progress) {
    // How far it got, never rounded up to a finished song.
    const int percent = std::clamp(static_cast<int>(std::floor(progress * 100.f)), 0, 99);
    return fmt::format("Crashed!  {} %", percent);
}

void FinishLevelUI::SetRunEndInfo() {
    const auto* score = ScoreManager::Instance();
    const bool crashed = score && score->crashProgress;
    if (crashedRibbon) crashedRibbon->SetActive(crashed);
    if (!crashed) return;
    if (crashedText) crashedText->text = CrashedLabel(*score->crashProgress);
    // After a crash the likeliest wish is another go: the replay takes the home button's place,
    // first in the row.
    if (!replayButton || !homeButton) return;
    engine::RectTransform* replay = replayButton->GetComponent<engine::RectTransform>();
    engine::RectTransform* home = homeButton->GetComponent<engine::RectTransform>();
    if (!replay || !home || replay->anchoredPosition.x <= home->anchoredPosition.x) return;
    std::swap(replay->anchoredPosition, home->anchoredPosition);
    replayButton->gameObject().SetSiblingIndex(homeButton->gameObject().GetSiblingIndex());
}

void FinishLevelUI::SetCoinsInfo() {
    const auto* score = ScoreManager::Instance();
    const int earned = score ? score->CurrentCoins : 0;
    if (totalCoinsText)
        totalCoinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
    if (earnedCoinsText) earnedCoinsText->text = "+ " + std::to_string(earned);
    if (videoRewardText)
        videoRewardText->text = fmt::format("+{0}", Floatwell::Core::MultiplyCoins(earned, 2));
}

int FinishLevelUI::NextSongCandidate(int sel, int n, const std::function<bool(int)>& purchased) {
    int candidate = sel + 1;
    if (sel >= 1 && n >= 1) {
        for (int i = 0; i < sel && i < n; ++i) {
            if (!purchased(i)) {
                candidate = i;
                break;
            }
        }
    }
    return candidate < n ? candidate : 0;
}

void FinishLevelUI::SetSongInfo() {
    const int sel = Floatwell::Core::CurrentRun().choice.levelIndex;
    const auto* save = SaveDataManager::Instance();
    const int n = save ? save->GetAmountOfLevels() : 0;
    const ScriptableMusic* songs = Songs();
    auto entry = [songs](int index) -> const MusicInfo* {
        if (!songs || index < 0 || index >= static_cast<int>(songs->music.size())) return nullptr;
        return &songs->music[static_cast<size_t>(index)];
    };
    if (topbarSongName) {
        const MusicInfo* played = entry(sel);
        topbarSongName->text = played ? played->songName : std::string();
    }
    levelIndex =
        NextSongCandidate(sel, n, [](int i) { return SaveDataManager::IsLevelPurchased(i); });
    const MusicInfo* offered = entry(levelIndex);
    musicInfo = offered ? std::optional<MusicInfo>(*offered) : std::nullopt;
    if (!musicInfo) return;

    if (track_titleText) track_titleText->text = musicInfo->songName;
    if (track_scoreText)
        track_scoreText->text = std::to_string(SaveDataManager::GetLevelScore(levelIndex));
    if (SaveDataManager::IsLevelPurchased(levelIndex)) {
        SetActiveIfDifferent(track_coinImage, false);
        SetActiveIfDifferent(track_priceText, false);
        SetActiveIfDifferent(track_videoReward, false);
        SetActiveIfDifferent(track_playIcon, true);
        if (track_Button)
            if (auto* face = track_Button->GetComponent<engine::Image>())
                face->sprite = greenButtonSprite;
        if (track_songIcon) track_songIcon->sprite = unlockSprite;
        return;
    }
    SetActiveIfDifferent(track_playIcon, false);
    if (musicInfo->unlockedByVR) {
        SetActiveIfDifferent(track_coinImage, false);
        SetActiveIfDifferent(track_priceText, false);
        SetActiveIfDifferent(track_videoReward, true);
    } else {
        SetActiveIfDifferent(track_videoReward, false);
        SetActiveIfDifferent(track_coinImage, true);
        SetActiveIfDifferent(track_priceText, true);
        if (track_priceText) track_priceText->text = std::to_string(musicInfo->price);
    }
    if (track_Button)
        if (auto* face = track_Button->GetComponent<engine::Image>())
            face->sprite = orangeButtonSprite;
    if (track_songIcon) track_songIcon->sprite = lockSprite;
}

void FinishLevelUI::SetDressing() {
    if (const auto* worn = Worn(floatMaterials, INT_Data::FLOAT_PART_INDEX);
        worn && worn->material && meshRenderer_float)
        meshRenderer_float->SetSharedMaterial(worn->material);
    if (const auto* worn = Worn(accessoryInfo, INT_Data::ACCESSORY_PART_INDEX);
        worn && worn->accessoryObj && trToApplyAccessory)
        engine::Instantiate(*worn->accessoryObj, trToApplyAccessory.Get());
}

void FinishLevelUI::SetMultiplyButton() {
    if (!multiplyCoinsButton) return;
    if (AdsManager::IsVideoRewardLoaded()) {
        multiplyCoinsButton->interactable = true;
        return;
    }
    multiplyCoinsButton->interactable = false;
    engine::Ref<FinishLevelUI> self = this;
    videoHandler_ = AdsManager::onVRLoaded.AddListener([self] {
        if (self && !self->multiplyHasBeenApplied && !self->coinsCollected &&
            self->multiplyCoinsButton)
            self->multiplyCoinsButton->interactable = true;
    });
}

void FinishLevelUI::ClearVideoHandler() {
    AdsManager::onVRLoaded.RemoveAllListeners();
    videoHandler_ = 0;
}

void FinishLevelUI::MultiplyCoins() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (!AdsManager::IsVideoRewardLoaded() || multiplyHasBeenApplied || coinsCollected) return;
    if (AdsManager* ads = AdsManager::GetInstance()) ads->StopWatchingInterstitialForAWhile();
    engine::Ref<FinishLevelUI> self = this;
    AdsManager::ShowVideoReward([self] {
        if (self) self->ApplyMultiplyCoinsReward();
    });
}

void FinishLevelUI::ApplyMultiplyCoinsReward() {
    auto* score = ScoreManager::Instance();
    if (!score) {
        engine::Log::Error("Error: score manager is null");
        return;
    }
    // Banked coins stay banked: a reward arriving after the collect doubles nothing.
    if (coinsCollected) return;
    if (multiplyCoinsButton) multiplyCoinsButton->interactable = false;
    multiplyHasBeenApplied = true;
    const int from = score->CurrentCoins;
    const int doubled = Floatwell::Core::MultiplyCoins(from, 2);
    score->CurrentCoins = doubled;
    engine::Ref<engine::Text> text = earnedCoinsText;
    StartRoutine(Floatwell::Utils::ShortTween::Play(1.f, [text, from, doubled](float t) {
        if (text) text->text = "+ " + std::to_string(Lerp(from, doubled, t));
    }));
}

void FinishLevelUI::ShowNextPanel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // The coins are banked once, and no video offers to double them afterwards.
    if (coinsCollected) return;
    coinsCollected = true;
    if (videoHandler_) AdsManager::onVRLoaded.RemoveListener(videoHandler_);
    videoHandler_ = 0;
    GoUpCoins();
    if (auto* states = StateManager::Instance(); states && states->stateFinish)
        states->stateFinish->UpdateCoins();
    if (noThanksButton) noThanksButton->interactable = false;
    if (multiplyCoinsButton) multiplyCoinsButton->interactable = false;
    engine::Ref<UIAnimator> reward = uiAnimator_reward;
    StartRoutine(DoAfterSpecificTime(kNextPanelDelay, [reward] {
        if (reward) reward->AutoDisable(0);
    }));
}

void FinishLevelUI::InitBezierCurves() {
    for (auto& curve : bezierCurves)
        if (curve) curve->Init();
}

void FinishLevelUI::GoUpCoins() {
    InitBezierCurves();
    StartRoutine(GoUpCoinsRoutine());
    const auto* score = ScoreManager::Instance();
    const int balance = SaveDataManager::GetData(INT_Data::COINS);
    StartRoutine(
        IncreateTopBarCoins(kTopBarCountTime, kTopBarCountDelay, balance,
                            Floatwell::Core::AddCoins(balance, score ? score->CurrentCoins : 0)));
}

engine::Routine FinishLevelUI::GoUpCoinsRoutine() {
    for (int wave = 0; wave < 2; ++wave) {
        for (size_t i = 0; i < bezierCurves.size() && i < coins.size(); ++i) {
            BezierCurves* curve = bezierCurves[i].Get();
            engine::GameObject* coin = coins[i].Get();
            if (!curve || !coin) continue;
            coin->SetActive(true);
            UiTrail* trail = coin->GetComponent<UiTrail>();
            if (trail) trail->SetEnabled(false);
            curve->objectToMove = coin;
            engine::Ref<UiTrail> trailRef = trail;
            engine::Ref<engine::GameObject> coinRef = coin;
            engine::Ref<UiBurst> burst = coinsCollectedParticleSystem;
            curve->FollowPath(
                kCoinFlightTime,
                [trailRef] {
                    if (!trailRef) return;
                    trailRef->Clear();
                    trailRef->SetEnabled(true);
                },
                [burst, coinRef] {
                    if (burst) {
                        if (burst->isPlaying()) burst->Stop(true);
                        burst->Play();
                    }
                    if (coinRef) coinRef->SetActive(false);
                });
            co_await engine::Seconds{kCoinInterval};
        }
    }
}

engine::Routine FinishLevelUI::IncreateTopBarCoins(float _time, float _delay, int _previousCoins,
                                                   int _nextCoins) {
    co_await engine::Seconds{_delay};
    AudioManager::PlaySound(SoundID::REWARD_COINS, true);
    float counter = 0;
    while (counter < _time) {
        co_await engine::NextFrame{};
        counter += engine::Time::deltaTime();
        if (totalCoinsText)
            totalCoinsText->text =
                std::to_string(Lerp(_previousCoins, _nextCoins, counter / _time));
    }
}

engine::Routine FinishLevelUI::DoAfterSpecificTime(float _time, std::function<void()> _action) {
    co_await engine::Seconds{_time};
    if (_action) _action();
}

void FinishLevelUI::PlayButtonFunc() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading) return;
    // The unlock ends in its final look at once, and the tap goes on as usual.
    if (unlockAnimationIsRunning && unlockSequence_) unlockSequence_->Kill();
    if (!musicInfo) {
        engine::Log::Error("Error: level not found");
        return;
    }
    if (SaveDataManager::IsLevelPurchased(levelIndex)) {
        sceneLoading = true;
        Floatwell::Core::RunOwner::Current().Begin(
            {levelIndex, musicInfo->id, musicInfo->difficulty});
        ClearVideoHandler();
        engine::Ref<FinishLevelUI> self = this;
        StartRoutine(Floatwell::Utils::ShortTween::Play(0.3f, [self](float v) {
            if (!self || v < 1.f) return;
            self->StopAllRoutines();
            auto* scenes = ScenesTransitionsManager::Instance();
            if (!scenes) return;
            auto game = scenes->Config(Floatwell::Core::SceneNames::GamePruebaLoop);
            Floatwell::Core::SceneLoadOptions options;
            options.onPreviousLoadingSceneEvent = [] { AdsManager::ShowInterstitial(); };
            scenes->StartRoutine(scenes->LoadScene(game, std::move(options)));
        }));
        return;
    }
    engine::Ref<FinishLevelUI> self = this;
    if (musicInfo->unlockedByVR) {
        if (AdsManager* ads = AdsManager::GetInstance()) ads->StopWatchingInterstitialForAWhile();
        AdsManager::ShowVideoReward([self] {
            if (self) self->UnlockLevel();
        });
        return;
    }
    const int have = SaveDataManager::GetData(INT_Data::COINS);
    AudioManager::PlaySound(SoundID::UI_CLICK, true);
    if (!Floatwell::Core::Wallet::Spend(
            musicInfo->price,
            fmt::format("BUY LEVEL IN FINISH SCENE {0} WITH DIFFICULTY {1}",
                        SongName(musicInfo->id), EnumName(musicInfo->difficulty)),
            SaveBatch().SetLevelPurchased(levelIndex, true)))
        return;
    const int left = SaveDataManager::GetData(INT_Data::COINS);
    // The unlock writes the level's flag once more; the purchase has committed it already.
    UnlockLevel();
    engine::Ref<engine::Text> total = totalCoinsText;
    StartRoutine(Floatwell::Utils::ShortTween::Play(0.5f, [total, have, left](float t) {
        if (total) total->text = std::to_string(Lerp(have, left, t));
    }));
}

void FinishLevelUI::UnlockLevel() {
    if (track_songIcon) track_songIcon->sprite = unlockSprite;
    if (track_Button)
        if (auto* face = track_Button->GetComponent<engine::Image>())
            face->sprite = greenButtonSprite;
    SetActiveIfDifferent(track_coinImage, false);
    SetActiveIfDifferent(track_priceText, false);
    SetActiveIfDifferent(track_videoReward, false);
    SetActiveIfDifferent(track_playIcon, true);
    unlockAnimationIsRunning = true;

    engine::Ref<engine::Button> button = track_Button;
    engine::Ref<engine::Image> icon = track_songIcon;
    engine::Ref<FinishLevelUI> self = this;
    auto finalLook = [button, icon, self] {
        if (button) button->transform().SetLocalScale(glm::vec3(1));
        if (icon) {
            icon->transform().SetLocalScale(glm::vec3(1));
            icon->transform().SetLocalEulerAngles(glm::vec3(0));
        }
        if (self) self->unlockAnimationIsRunning = false;
    };
    if (unlockSequence_) unlockSequence_->Kill();
    auto seq = engine::tween::Sequence();
    seq->OnStart([button, icon] {
        if (button) button->transform().SetLocalScale(glm::vec3(0));
        if (icon) {
            icon->transform().SetLocalScale(glm::vec3(0));
            icon->transform().SetLocalEulerAngles({0, 0, 45});
        }
    });
    if (button) seq->Insert(0, engine::tween::Scale(button->transform(), glm::vec3(1), 1.f));
    if (icon) {
        seq->Insert(0, engine::tween::LocalRotate(icon->transform(), glm::vec3(0), 1.5f));
        seq->Insert(0, engine::tween::Scale(icon->transform(), glm::vec3(1), 1.f));
    }
    seq->SetEase(engine::Ease::OutBack);
    seq->OnComplete(finalLook);
    seq->OnKill(finalLook);
    unlockSequence_ = seq;
    SaveDataManager::SetLevelPurchased(levelIndex, true);
}

void FinishLevelUI::ReplayLevel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading) return;
    sceneLoading = true;
    ClearVideoHandler();
    if (auto* states = StateManager::Instance(); states && states->statePlayAgain)
        states->Request(*states->statePlayAgain);
}

void FinishLevelUI::GoMainMenu() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading) return;
    sceneLoading = true;
    ClearVideoHandler();
    StartRoutine(Floatwell::Utils::ShortTween::Play(0.3f, [](float v) {
        if (v < 1.f) return;
        auto* scenes = ScenesTransitionsManager::Instance();
        if (!scenes) return;
        auto menu = scenes->Config(Floatwell::Core::SceneNames::MainMenu);
        Floatwell::Core::SceneLoadOptions options;
        options.onPreviousLoadingSceneEvent = [] { AdsManager::ShowInterstitial(); };
        scenes->StartRoutine(scenes->LoadScene(menu, std::move(options)));
    }));
}
