/*
 * Fills in the finish screen once in Start, then lets button taps drive the rest. The run's
 * figures come from the score manager and the saved data, with plain fallbacks where a manager is
 * absent. A rewarded video may double CurrentCoins until ShowNextPanel banks them; coinsCollected_
 * shuts out a later doubling. The song slot works from levelIndex_ and musicInfo_, which
 * SetSongInfo sets before PlayButtonFunc can start or unlock a level. Replay, home and play share
 * sceneLoading_, so the first of them wins. Late callbacks test their Ref to the screen or widget
 * before using it.
 */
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

// Rounds before the cast, because the cast alone cuts the fraction off: 99.7 has to show as 100,
// not 99. An exact half goes to the even neighbour under the default rounding mode.
int Lerp(int from, int to, float t) {
    return static_cast<int>(std::nearbyint(Floatwell::Core::CountCoins(from, to, t)));
}

// Compares with the widget's own flag, not with whether its parents are active, so a widget under
// a hidden panel still gets the right state for later. A null widget is ignored.
void SetActiveIfDifferent(engine::Component* widget, bool active) {
    if (widget && widget->gameObject().activeSelf() != active)
        widget->gameObject().SetActive(active);
}

// Lets callers pass a Ref straight from parts_. W must be a complete type derived from Component
// here, or the cast does not compile.
template <class W>
void SetActiveIfDifferent(const engine::Ref<W>& widget, bool active) {
    SetActiveIfDifferent(static_cast<engine::Component*>(widget.Get()), active);
}

// The worn index of a catalogue, or entry 0 (with a warning) when the save points past it.
const Floatwell::Configs::DressInfo* Worn(
    const Floatwell::Configs::JelboDressingScriptable* catalogue, INT_Data key) {
    // Rules out an empty catalogue first, so that the fallback to entry 0 further down has an
    // entry to return. Callers must still test for null.
    if (!catalogue || catalogue->info.empty()) return nullptr;
    const int index = SaveDataManager::GetData(key);
    // Negative indices fall through as well. With five entries, saved values 0 to 4 are used as
    // they are, while 5 or -1 gives entry 0.
    if (index >= 0 && index < static_cast<int>(catalogue->info.size()))
        return &catalogue->info[static_cast<size_t>(index)];
    engine::Log::Warning(
        fmt::format("Saved {} {} is outside its catalogue; wearing entry 0", EnumName(key), index));
    return &catalogue->info[0];
}

}  // namespace

// Null when there is no audio manager or it has no music asset. SetSongInfo then finds no entry
// and leaves the song slot as the scene set it.
const ScriptableMusic* FinishLevelUI::Songs() const {
    const auto* audio = AudioManager::Instance();
    return audio && audio->musicAsset ? audio->musicAsset.get() : nullptr;
}

void FinishLevelUI::Start() {
    // The run's HUD sets the time scale to zero on a pause and to the difficulty's speed on a
    // resume, so this screen sets its own normal pace before it starts anything timed.
    engine::Time::SetTimeScale(1);
    engine::Ref<FinishLevelUI> self = this;
    // Skips a button the scene did not supply, and keeps each listener's number beside its button
    // so that OnDestroy can take off exactly these listeners and no others.
    auto bind = [&](const engine::Ref<engine::Button>& button, void (FinishLevelUI::*handler)()) {
        if (!button) return;
        bindings_.emplace_back(button, button->onClick.AddListener([self, handler] {
            // The button may outlive the screen, so the handler is called through a Ref that is
            // tested at the time of the tap.
            if (self) (self.Get()->*handler)();
        }));
    };
    bind(parts_.replayButton, &FinishLevelUI::ReplayLevel);
    bind(parts_.homeButton, &FinishLevelUI::GoMainMenu);
    bind(parts_.noThanksButton, &FinishLevelUI::ShowNextPanel);
    bind(parts_.multiplyCoinsButton, &FinishLevelUI::MultiplyCoins);
    bind(parts_.track_Button, &FinishLevelUI::PlayButtonFunc);
    // The arrow beside the slot does what a tap on the slot does: play it, or unlock it first.
    bind(parts_.nextSongButton, &FinishLevelUI::PlayButtonFunc);
    SetScoreInfo();
    SetRunEndInfo();
    SetCoinsInfo();
    SetSongInfo();
    SetDressing();
    SetMultiplyButton();
}

void FinishLevelUI::OnDestroy() {
    for (auto& [button, listener] : bindings_)
        if (button) button->onClick.RemoveListener(listener);
    bindings_.clear();
    // However the screen goes, it leaves nothing of its own on the video event.
    if (videoHandler_) AdsManager::onVRLoaded.RemoveListener(videoHandler_);
    videoHandler_ = 0;
    // Killing the sequence runs the final look set in UnlockLevel. That hook tests each Ref, so
    // widgets that are already gone are skipped.
    if (unlockSequence_) unlockSequence_->Kill();
}

void FinishLevelUI::SetScoreInfo() {
    const auto* score = ScoreManager::Instance();
    const int current = score ? score->CurrentScore : 0;
    if (parts_.scoreText) parts_.scoreText->text = fmt::format("{0}<sprite=2>", current);
    // A screen opened without a run has no current level: the level chosen last stands in.
    const auto* levels = BlockLevelsManager::Instance();
    int level = levels ? levels->currentLevelIndex : -1;
    if (level < 0) level = Floatwell::Core::CurrentRun().choice.levelIndex;
    // Without a score manager the record is read from the save directly, so the best score still
    // shows on a screen opened by itself.
    const int best =
        score ? score->GetRecordScorePerLevel(level) : SaveDataManager::GetLevelScore(level);
    if (parts_.bestScoreText) parts_.bestScoreText->text = "BEST: " + std::to_string(best);
}

// Floors first and clamps second: 0.456 gives 45, while a progress of 1.0 gives 100 and is held at
// 99. A negative progress shows as 0.
std::string FinishLevelUI::CrashedLabel(float progress) {
    // How far it got, never rounded up to a finished song.
    const int percent = std::clamp(static_cast<int>(std::floor(progress * 100.f)), 0, 99);
    return fmt::format("Crashed!  {} %", percent);
}

void FinishLevelUI::SetRunEndInfo() {
    const auto* score = ScoreManager::Instance();
    // Asks whether a progress was recorded, not whether it is above zero: a crash at the very
    // start holds 0 and still shows the ribbon with 0 %. GameUI::Start clears the value for the
    // next run.
    const bool crashed = score && score->crashProgress;
    if (parts_.crashedRibbon) parts_.crashedRibbon->SetActive(crashed);
    if (!crashed) return;
    if (parts_.crashedText) parts_.crashedText->text = CrashedLabel(*score->crashProgress);
    // After a crash the likeliest wish is another go: the replay takes the home button's place,
    // first in the row.
    if (!parts_.replayButton || !parts_.homeButton) return;
    engine::RectTransform* replay = parts_.replayButton->GetComponent<engine::RectTransform>();
    engine::RectTransform* home = parts_.homeButton->GetComponent<engine::RectTransform>();
    // Swaps only while replay stands to the right of home. With replay at x 200 and home at -200
    // they change places; if replay is already on the left, a swap would push it back.
    if (!replay || !home || replay->anchoredPosition.x <= home->anchoredPosition.x) return;
    std::swap(replay->anchoredPosition, home->anchoredPosition);
    // Brings replay to home's place among the siblings too, so that the hierarchy's order follows
    // the new order on screen.
    parts_.replayButton->gameObject().SetSiblingIndex(
        parts_.homeButton->gameObject().GetSiblingIndex());
}

// Shows the stored balance and the run's earnings apart, since the earnings are not banked until
// ShowNextPanel. The video text gives the whole doubled sum, not the extra: 30 earned reads "+ 30"
// beside an offer of "+60".
void FinishLevelUI::SetCoinsInfo() {
    const auto* score = ScoreManager::Instance();
    const int earned = score ? score->CurrentCoins : 0;
    if (parts_.totalCoinsText)
        parts_.totalCoinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
    if (parts_.earnedCoinsText) parts_.earnedCoinsText->text = "+ " + std::to_string(earned);
    if (parts_.videoRewardText)
        parts_.videoRewardText->text =
            fmt::format("+{0}", Floatwell::Core::MultiplyCoins(earned, 2));
}

// Offers the earliest unowned level before sel, otherwise the one after it, wrapping to 0 at the
// end. With sel 3 of 5 and level 1 unowned it returns 1; with sel 4 of 5 and all earlier ones
// owned, 5 is past the end and becomes 0. Whether the following level is owned is not asked here.
// An n of 0 gives 0.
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
    // The level count comes from the save and the songs from the audio asset, so an index that is
    // valid for one is checked against the other before use.
    auto entry = [songs](int index) -> const MusicInfo* {
        if (!songs || index < 0 || index >= static_cast<int>(songs->music.size())) return nullptr;
        return &songs->music[static_cast<size_t>(index)];
    };
    if (parts_.topbarSongName) {
        const MusicInfo* played = entry(sel);
        parts_.topbarSongName->text = played ? played->songName : std::string();
    }
    // Set even when no song is found for it, because LevelIndex() reports it and the purchase
    // checks use it.
    levelIndex_ =
        NextSongCandidate(sel, n, [](int i) { return SaveDataManager::IsLevelPurchased(i); });
    const MusicInfo* offered = entry(levelIndex_);
    // Keeps a copy, so the tap handlers work on the song chosen here without holding a pointer
    // into the asset's list. An empty value makes PlayButtonFunc log an error and stop.
    musicInfo_ = offered ? std::optional<MusicInfo>(*offered) : std::nullopt;
    if (!musicInfo_) return;

    if (parts_.track_titleText) parts_.track_titleText->text = musicInfo_->songName;
    if (parts_.track_scoreText)
        parts_.track_scoreText->text = std::to_string(SaveDataManager::GetLevelScore(levelIndex_));
    // The slot has three looks: owned (play icon, green), unlocked by video (video icon, orange)
    // and unlocked by coins (price and coin, orange). Each branch sets all four of the small
    // widgets, so nothing is left over from how the scene was saved. UnlockLevel must end in the
    // same look as this first branch.
    if (SaveDataManager::IsLevelPurchased(levelIndex_)) {
        SetActiveIfDifferent(parts_.track_coinImage, false);
        SetActiveIfDifferent(parts_.track_priceText, false);
        SetActiveIfDifferent(parts_.track_videoReward, false);
        SetActiveIfDifferent(parts_.track_playIcon, true);
        if (parts_.track_Button)
            if (auto* face = parts_.track_Button->GetComponent<engine::Image>())
                face->sprite = parts_.greenButtonSprite;
        if (parts_.track_songIcon) parts_.track_songIcon->sprite = parts_.unlockSprite;
        return;
    }
    SetActiveIfDifferent(parts_.track_playIcon, false);
    // A level unlocked by video hides its price, as PlayButtonFunc charges no coins for it.
    if (musicInfo_->unlockedByVR) {
        SetActiveIfDifferent(parts_.track_coinImage, false);
        SetActiveIfDifferent(parts_.track_priceText, false);
        SetActiveIfDifferent(parts_.track_videoReward, true);
    } else {
        SetActiveIfDifferent(parts_.track_videoReward, false);
        SetActiveIfDifferent(parts_.track_coinImage, true);
        SetActiveIfDifferent(parts_.track_priceText, true);
        if (parts_.track_priceText)
            parts_.track_priceText->text = std::to_string(musicInfo_->price);
    }
    if (parts_.track_Button)
        if (auto* face = parts_.track_Button->GetComponent<engine::Image>())
            face->sprite = parts_.orangeButtonSprite;
    if (parts_.track_songIcon) parts_.track_songIcon->sprite = parts_.lockSprite;
}

// Float and accessory are independent: a missing catalogue, material, model or anchor skips that
// one alone. Instantiate adds a new object under the anchor and nothing here removes an earlier
// one, so this must run once per screen.
void FinishLevelUI::SetDressing() {
    if (const auto* worn = Worn(parts_.floatMaterials, INT_Data::FLOAT_PART_INDEX);
        worn && worn->material && parts_.meshRenderer_float)
        parts_.meshRenderer_float->SetSharedMaterial(worn->material);
    if (const auto* worn = Worn(parts_.accessoryInfo, INT_Data::ACCESSORY_PART_INDEX);
        worn && worn->accessoryObj && parts_.trToApplyAccessory)
        engine::Instantiate(*worn->accessoryObj, parts_.trToApplyAccessory.Get());
}

// Enables the button at once if a video is ready, and otherwise leaves it off and waits for the
// load event. The handler's number is kept so that the wait can be called off.
void FinishLevelUI::SetMultiplyButton() {
    if (!parts_.multiplyCoinsButton) return;
    if (AdsManager::IsVideoRewardLoaded()) {
        parts_.multiplyCoinsButton->interactable = true;
        return;
    }
    parts_.multiplyCoinsButton->interactable = false;
    engine::Ref<FinishLevelUI> self = this;
    videoHandler_ = AdsManager::onVRLoaded.AddListener([self] {
        // The video may finish loading after the coins were doubled or banked, and the button must
        // then stay off.
        if (self && !self->multiplyHasBeenApplied_ && !self->coinsCollected_ &&
            self->parts_.multiplyCoinsButton)
            self->parts_.multiplyCoinsButton->interactable = true;
    });
}

// Leaving the screen clears the whole event, other screens' listeners with ours, as every exit
// of the menus does; collecting the parts_.coins and the screen's own end drop only ours.
void FinishLevelUI::ClearVideoHandler() {
    AdsManager::onVRLoaded.RemoveAllListeners();
    // The number no longer refers to a listener, and zero keeps OnDestroy from trying to remove
    // it.
    videoHandler_ = 0;
}

void FinishLevelUI::MultiplyCoins() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // Asked again at the tap, because the button's state was set at an earlier moment and may no
    // longer match the video or the coins.
    if (!AdsManager::IsVideoRewardLoaded() || multiplyHasBeenApplied_ || coinsCollected_) return;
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
    // Banked parts_.coins stay banked: a reward arriving after the collect doubles nothing.
    if (coinsCollected_) return;
    if (parts_.multiplyCoinsButton) parts_.multiplyCoinsButton->interactable = false;
    multiplyHasBeenApplied_ = true;
    // The doubled sum is stored at once and only the text takes a second to count up. A collect
    // tapped during that count therefore banks the full doubled amount, whatever the label reads
    // at that moment.
    const int from = score->CurrentCoins;
    const int doubled = Floatwell::Core::MultiplyCoins(from, 2);
    score->CurrentCoins = doubled;
    engine::Ref<engine::Text> text = parts_.earnedCoinsText;
    StartRoutine(Floatwell::Utils::ShortTween::Play(1.f, [text, from, doubled](float t) {
        if (text) text->text = "+ " + std::to_string(Lerp(from, doubled, t));
    }));
}

void FinishLevelUI::ShowNextPanel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // The parts_.coins are banked once, and no video offers to double them afterwards.
    if (coinsCollected_) return;
    // Set before anything else happens, so a second tap or a late video reward finds the coins
    // already taken.
    coinsCollected_ = true;
    if (videoHandler_) AdsManager::onVRLoaded.RemoveListener(videoHandler_);
    videoHandler_ = 0;
    // Must come before UpdateCoins, because it reads the stored balance as the start of the count.
    // With 100 stored and 30 earned the bar runs from 100 to 130; read after banking, it would
    // start at 130 and end at 160.
    GoUpCoins();
    if (auto* states = StateManager::Instance(); states && states->stateFinish)
        states->stateFinish->UpdateCoins();
    if (parts_.noThanksButton) parts_.noThanksButton->interactable = false;
    if (parts_.multiplyCoinsButton) parts_.multiplyCoinsButton->interactable = false;
    engine::Ref<UIAnimator> reward = parts_.uiAnimator_reward;
    // The reward panel goes as the top bar finishes: the count waits 0.5 seconds and runs for 1.5,
    // which makes the 2 seconds of kNextPanelDelay. Change these times together.
    StartRoutine(DoAfterSpecificTime(kNextPanelDelay, [reward] {
        if (reward) reward->AutoDisable(0);
    }));
}

void FinishLevelUI::InitBezierCurves() {
    for (auto& curve : parts_.bezierCurves)
        if (curve) curve->Init();
}

// Starts the flight and the count side by side. The two are tied by their times alone; neither
// waits for the other.
void FinishLevelUI::GoUpCoins() {
    InitBezierCurves();
    StartRoutine(GoUpCoinsRoutine());
    const auto* score = ScoreManager::Instance();
    const int balance = SaveDataManager::GetData(INT_Data::COINS);
    // The balance and its target are worked out here and passed by value, so the banking that
    // follows does not shift the count during its delay.
    StartRoutine(
        IncreateTopBarCoins(kTopBarCountTime, kTopBarCountDelay, balance,
                            Floatwell::Core::AddCoins(balance, score ? score->CurrentCoins : 0)));
}

// Sends the same coins along their curves twice, one start each 0.05 seconds. With ten pairs, a
// coin's second flight begins 0.5 seconds after its first, which is just the flight time.
engine::Routine FinishLevelUI::GoUpCoinsRoutine() {
    for (int wave = 0; wave < 2; ++wave) {
        // Stops at the shorter of the two lists. A pair with a missing curve or coin is skipped
        // without using up an interval.
        for (size_t i = 0; i < parts_.bezierCurves.size() && i < parts_.coins.size(); ++i) {
            BezierCurves* curve = parts_.bezierCurves[i].Get();
            engine::GameObject* coin = parts_.coins[i].Get();
            if (!curve || !coin) continue;
            coin->SetActive(true);
            UiTrail* trail = coin->GetComponent<UiTrail>();
            // The trail stays off until the hook below has cleared it; otherwise it could draw a
            // streak from where the coin last landed to the start of the curve.
            if (trail) trail->SetEnabled(false);
            curve->objectToMove = coin;
            engine::Ref<UiTrail> trailRef = trail;
            engine::Ref<engine::GameObject> coinRef = coin;
            engine::Ref<UiBurst> burst = parts_.coinsCollectedParticleSystem;
            curve->FollowPath(
                kCoinFlightTime,
                [trailRef] {
                    if (!trailRef) return;
                    trailRef->Clear();
                    trailRef->SetEnabled(true);
                },
                [burst, coinRef] {
                    if (burst) {
                        // All coins share one burst, and landings come closer together than a
                        // burst may last, so a playing one is stopped first and starts afresh for
                        // this coin.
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
    // Waits a frame before adding its delta, so the text first changes on the frame after the
    // sound. A _time of zero or less skips the loop, which also keeps the division from being
    // reached.
    while (counter < _time) {
        co_await engine::NextFrame{};
        counter += engine::Time::deltaTime();
        if (parts_.totalCoinsText)
            parts_.totalCoinsText->text =
                std::to_string(Lerp(_previousCoins, _nextCoins, counter / _time));
    }
}

// Takes the action by value because the coroutine has to own it across the wait; a reference to
// the caller's temporary would dangle by then. An empty action is allowed.
engine::Routine FinishLevelUI::DoAfterSpecificTime(float _time, std::function<void()> _action) {
    co_await engine::Seconds{_time};
    if (_action) _action();
}

// One tap does one thing: start an owned level, show the unlocking video, or buy with coins. An
// unlock does not start the song; the next tap does, through the first branch.
void FinishLevelUI::PlayButtonFunc() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading_) return;
    // The unlock ends in its final look at once, and the tap goes on as usual.
    if (unlockAnimationIsRunning_ && unlockSequence_) unlockSequence_->Kill();
    if (!musicInfo_) {
        engine::Log::Error("Error: level not found");
        return;
    }
    if (SaveDataManager::IsLevelPurchased(levelIndex_)) {
        // Set before the short delay, so further taps on play, replay or home during it are
        // dropped.
        sceneLoading_ = true;
        // The choice must be in place before the game scene loads, since the run's level and
        // difficulty are read from it there.
        Floatwell::Core::RunOwner::Current().Begin(
            {levelIndex_, musicInfo_->id, musicInfo_->difficulty});
        ClearVideoHandler();
        engine::Ref<FinishLevelUI> self = this;
        StartRoutine(Floatwell::Utils::ShortTween::Play(0.3f, [self](float v) {
            // The tween serves as a 0.3 second pause: earlier steps are ignored and the load
            // starts once v reaches 1.
            if (!self || v < 1.f) return;
            self->StopAllRoutines();
            auto* scenes = ScenesTransitionsManager::Instance();
            if (!scenes) return;
            auto game = scenes->Config(Floatwell::Core::SceneNames::GamePruebaLoop);
            Floatwell::Core::SceneLoadOptions options;
            options.onPreviousLoadingSceneEvent = [] { AdsManager::ShowInterstitial(); };
            // Runs on the transitions manager rather than on this screen, whose routines have just
            // been stopped and whose scene is being left.
            scenes->StartRoutine(scenes->LoadScene(game, std::move(options)));
        }));
        return;
    }
    engine::Ref<FinishLevelUI> self = this;
    if (musicInfo_->unlockedByVR) {
        if (AdsManager* ads = AdsManager::GetInstance()) ads->StopWatchingInterstitialForAWhile();
        // The unlock sits in the reward callback, so showing the video does not open the level by
        // itself.
        AdsManager::ShowVideoReward([self] {
            if (self) self->UnlockLevel();
        });
        return;
    }
    // Read before the purchase, as Spend changes the stored balance. With 500 coins and a price of
    // 200, the top bar then counts from 500 down to 300.
    const int have = SaveDataManager::GetData(INT_Data::COINS);
    AudioManager::PlaySound(SoundID::UI_CLICK, true);
    // The level's flag travels in the same batch as the payment, so the two are saved together. On
    // a refusal the slot keeps its locked look and the top bar its number.
    if (!Floatwell::Core::Wallet::Spend(
            musicInfo_->price,
            fmt::format("BUY LEVEL IN FINISH SCENE {0} WITH DIFFICULTY {1}",
                        SongName(musicInfo_->id), EnumName(musicInfo_->difficulty)),
            SaveBatch().SetLevelPurchased(levelIndex_, true)))
        return;
    const int left = SaveDataManager::GetData(INT_Data::COINS);
    // The unlock writes the level's flag once more; the purchase has committed it already.
    UnlockLevel();
    engine::Ref<engine::Text> total = parts_.totalCoinsText;
    StartRoutine(Floatwell::Utils::ShortTween::Play(0.5f, [total, have, left](float t) {
        if (total) total->text = std::to_string(Lerp(have, left, t));
    }));
}

// Shared by the coin and the video path. The icons and the button's face change at once, and the
// animation then only scales and turns them, so cutting it short loses nothing of the owned look.
void FinishLevelUI::UnlockLevel() {
    if (parts_.track_songIcon) parts_.track_songIcon->sprite = parts_.unlockSprite;
    if (parts_.track_Button)
        if (auto* face = parts_.track_Button->GetComponent<engine::Image>())
            face->sprite = parts_.greenButtonSprite;
    SetActiveIfDifferent(parts_.track_coinImage, false);
    SetActiveIfDifferent(parts_.track_priceText, false);
    SetActiveIfDifferent(parts_.track_videoReward, false);
    SetActiveIfDifferent(parts_.track_playIcon, true);
    unlockAnimationIsRunning_ = true;

    engine::Ref<engine::Button> button = parts_.track_Button;
    engine::Ref<engine::Image> icon = parts_.track_songIcon;
    engine::Ref<FinishLevelUI> self = this;
    // Used for both a finished and a killed sequence. Without it, a kill halfway would leave the
    // button and icon small and tilted.
    auto finalLook = [button, icon, self] {
        if (button) button->transform().SetLocalScale(glm::vec3(1));
        if (icon) {
            icon->transform().SetLocalScale(glm::vec3(1));
            icon->transform().SetLocalEulerAngles(glm::vec3(0));
        }
        if (self) self->unlockAnimationIsRunning_ = false;
    };
    if (unlockSequence_) unlockSequence_->Kill();
    auto seq = engine::tween::Sequence();
    // The widgets are shrunk and tilted when the sequence starts, so that its tweens run from
    // scale 0 to 1 and from 45 degrees to 0.
    seq->OnStart([button, icon] {
        if (button) button->transform().SetLocalScale(glm::vec3(0));
        if (icon) {
            icon->transform().SetLocalScale(glm::vec3(0));
            icon->transform().SetLocalEulerAngles({0, 0, 45});
        }
    });
    if (button) seq->Insert(0, engine::tween::Scale(button->transform(), glm::vec3(1), 1.f));
    if (icon) {
        // The turn takes 1.5 seconds against 1 for the scaling, so it sets the sequence's length
        // and with it how long unlockAnimationIsRunning_ lasts.
        seq->Insert(0, engine::tween::LocalRotate(icon->transform(), glm::vec3(0), 1.5f));
        seq->Insert(0, engine::tween::Scale(icon->transform(), glm::vec3(1), 1.f));
    }
    // OutBack runs a little past the target and settles back, which gives the pop at the end.
    seq->SetEase(engine::Ease::OutBack);
    seq->OnComplete(finalLook);
    seq->OnKill(finalLook);
    unlockSequence_ = seq;
    // For a level unlocked by video this is the write that records it as owned. It does not wait
    // for the animation, so leaving early keeps the unlock.
    SaveDataManager::SetLevelPurchased(levelIndex_, true);
}

void FinishLevelUI::ReplayLevel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading_) return;
    sceneLoading_ = true;
    ClearVideoHandler();
    // The load is left to the play-again state; this screen only asks for it, unlike the home and
    // play exits, which start theirs themselves.
    if (auto* states = StateManager::Instance(); states && states->statePlayAgain)
        states->Request(*states->statePlayAgain);
}

void FinishLevelUI::GoMainMenu() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (sceneLoading_) return;
    sceneLoading_ = true;
    ClearVideoHandler();
    // The callback captures nothing of the screen, so it has no Ref to test. As in PlayButtonFunc,
    // only the last step of the tween acts.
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
