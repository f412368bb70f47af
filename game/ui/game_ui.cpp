/*
 * Runs the in-game HUD. Awake finds the widgets that hang under others, binds the buttons and puts
 * the HUD in touch with the run, the banner and the player; Start clears the last run's score.
 * Update then polls the score, power-up and player and writes what they show. Buying goes through
 * the wallet, while using a power-up is a request to the state manager. Pausing works by time
 * scale, so whatever must go on behind the pause panel needs real time. Home and reload share
 * loadingScene, and the first one tapped wins.
 */
#include "game/ui/game_ui.hpp"

#include <cmath>

#include "engine/anim/tween.hpp"
#include "engine/anim/ui_tweens.hpp"
#include "engine/core/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/settings.hpp"
#include "game/core/money.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/core/wallet.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/difficulty_speed.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/world/art/art.hpp"

using Floatwell::Core::ScenesTransitionsManager;
using Floatwell::Core::ScoreManager;
using Floatwell::Core::StateManager;
using Floatwell::Core::StatePowerUp;

namespace {

// The difficulty of the run under way: the level being played, or the song chosen for it.
BlockDifficulty RunDifficulty() {
    // Prefers the level in play and falls back to the chosen song when there is no manager or no
    // current level yet, as can happen during loading.
    if (auto* levels = BlockLevelsManager::Instance())
        if (BlockLevel* level = levels->CurrentBlockLevel()) return level->blockDifficulty;
    return Floatwell::Core::CurrentRun().choice.difficulty;
}

}  // namespace

// A triangle wave that goes from 0 to 1 and back in each kHandPeriod: a quarter of the way through
// gives 0.5, halfway gives 1, three quarters gives 0.5 again. The phase is worked out in double,
// so the movement stays smooth when the game time is large.
float GameUI::HandBlend(double gameTime) {
    const double phase = std::fmod(gameTime, static_cast<double>(kHandPeriod)) / kHandPeriod;
    return static_cast<float>(phase < 0.5 ? phase * 2.0 : 2.0 - phase * 2.0);
}

// A length of zero, as when no audio manager exists, gives 0 instead of a division by zero. At 75
// seconds of a 150 second song the result is 0.5. Values past the end are not clamped here.
float GameUI::Progress(float timeRunning, float songLength) {
    return songLength > 0 ? timeRunning / songLength : 0.f;
}

// A price of 50 becomes "+1  <sprite=0>50", where the tag puts an icon in front of the number.
std::string GameUI::BuyLabel(int price) {
    return "+1  <sprite=0>" + std::to_string(price);
}

// Empty when the state manager, the power-up state or the entry for this type is absent. Awake
// then leaves the price label blank and BuyPowerUp does nothing, so no default price is ever
// charged.
std::optional<int> GameUI::BuyPrice() {
    auto* states = StateManager::Instance();
    if (!states || !states->statePowerUp) return std::nullopt;
    const auto& byType = states->statePowerUp->powerUpsDataByType;
    auto it = byType.find(StatePowerUp::PowerUpType::DESTROY_OBJECTS);
    if (it == byType.end()) return std::nullopt;
    return it->second.buyPrice;
}

void GameUI::Awake() {
    // A HUD already registered with the run keeps its place. OnDestroy checks the same field
    // before it clears the player's callback.
    if (!run_().hud) run_().hud = this;

    if (trackParent) {
        if (engine::GameObject* fill = trackParent->FindDescendant("TrackFill"))
            trackFillImg = fill->GetComponent<engine::Image>();
    }
    if (trackFillImg) trackFillImg->fillAmount = 0;

    // The countdown text sits inside the power-up's image, so the image is taken from the text's
    // parent. ShowPowerUp later shows and hides the two together through it.
    if (powerUpTimeText && powerUpTimeText->gameObject().parent())
        powerUpImage = powerUpTimeText->gameObject().parent()->GetComponent<engine::Image>();
    // An address set on this HUD wins over the one in the settings.
    StartRoutine(CheckConnection(
        reachabilityUrl.empty() ? content::CurrentSettings().reachabilityUrl : reachabilityUrl));

    engine::Ref<GameUI> self = this;
    if (powerUpButton) {
        usePowerUpListener_ = powerUpButton->onClick.AddListener([self] {
            if (self) self->UsePowerUp();
        });
        engine::GameObject& b = powerUpButton->gameObject();
        // The amount label is found by position: the first child of the button's first child.
        // Reordering these objects in the scene would lose the label or pick another.
        if (b.childCount() > 0 && b.GetChild(0)->childCount() > 0)
            powerUpAmountText = b.GetChild(0)->GetChild(0)->GetComponent<engine::Text>();
        if (powerUpAmountText)
            powerUpAmountText->text =
                std::to_string(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT));
    }
    if (playerCoinsText)
        playerCoinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
    if (buyPowerUpButton) {
        buyPowerUpListener_ = buyPowerUpButton->onClick.AddListener([self] {
            if (self) self->BuyPowerUp();
        });
    }
    if (buyPowerUpPriceText) {
        const std::optional<int> price = BuyPrice();
        buyPowerUpPriceText->text = price ? BuyLabel(*price) : std::string();
    }

    // Relies on the order of the children: the text first, the coin image second. If one is
    // absent, ShowPlusCoinsFrame returns without showing anything.
    if (plusCoinsParent) {
        plusCoinsBGImage = plusCoinsParent->GetComponent<engine::Image>();
        if (plusCoinsParent->childCount() > 0)
            plusCoinsText = plusCoinsParent->GetChild(0)->GetComponent<engine::Text>();
        if (plusCoinsParent->childCount() > 1)
            plusCoinsImage = plusCoinsParent->GetChild(1)->GetComponent<engine::Image>();
        // Notes the resting positions once, before any animation has moved the frame. Each later
        // show starts from these, and a missing widget counts as zero.
        auto stored = [](auto& widget) {
            engine::RectTransform* r = widget ? widget->rectTransform() : nullptr;
            return r ? glm::vec3(r->anchoredPosition, 0) : glm::vec3(0);
        };
        backgroundPos = stored(plusCoinsBGImage);
        coinsTextPos = stored(plusCoinsText);
        plusCoinsImagePos = stored(plusCoinsImage);
    }

    if (AdsManager::BannerIsLoaded()) {
        SetDownBar();
    } else {
        // The flag stands for a listener that is still registered. SetDownBar and OnDestroy both
        // test it, so the listener is removed once, whichever comes first.
        onBannerLoadListenerSet = true;
        bannerListener_ = AdsManager::AddBannerLoadListener([self] {
            if (self) self->SetDownBar();
        });
    }

    // Until now the player had no one to show its plus-coins frame: this HUD takes it while it
    // lives (the power-up state reaches the run's HUD through the run).
    PlayerController::showPlusCoinsFrame = [self] {
        if (self) self->ShowPlusCoinsFrame();
    };
}

void GameUI::Start() {
    if (auto* score = ScoreManager::Instance()) {
        score->CurrentCoins = 0;
        score->coinsToDisplay = 0;
        score->CurrentScore = 0;
        score->scoreToDisplay = 0;
        // The finish screen takes a recorded progress as a crash, so one left from the previous
        // run would show the ribbon after a completed song.
        score->crashProgress.reset();
    }
}

void GameUI::Update() {
    if (auto* score = ScoreManager::Instance(); score && scoreText) {
        // Written only when it changes: no new string in a frame that shows the same score.
        // nearbyint rounds halves to the even neighbour, as everywhere the game rounds.
        const long shown = static_cast<long>(std::nearbyint(score->scoreToDisplay));
        if (shown != shownScore_) {
            shownScore_ = shown;
            scoreText->text = std::to_string(shown);
        }
    }
    // Polled from the power-up state while ShowPowerUp has it switched on, and like the score
    // written only when the whole number changes.
    if (showPowerUpTime && powerUpTimeText) {
        auto* states = StateManager::Instance();
        if (states && states->statePowerUp) {
            const long left =
                static_cast<long>(std::nearbyint(states->statePowerUp->powerUpCountDown));
            if (left != shownPowerUpTime_) {
                shownPowerUpTime_ = left;
                powerUpTimeText->text = std::to_string(left);
            }
        }
    }
    if (handParent) {
        glm::vec3 p = handParent->transform().localPosition();
        // Moves x alone between min and max: with -100 and 100, a blend of 0.5 puts the hand at 0.
        // The other two coordinates keep the values read above.
        p.x = min + (max - min) * HandBlend(engine::Time::timeAsDouble());
        handParent->transform().SetLocalPosition(p);
    }
    PlayerController* player = run_().player.Get();
    // What follows depends on the player. The score, the countdown and the hand above do not, so
    // they go on without one.
    if (!player) return;
    if (player->TakeCountdownStart()) {
        if (startPanelCanvas) startPanelCanvas->gameObject().SetActive(false);
        if (countDownObj) countDownObj->SetActive(true);
    }
    // The bar is written only while the player can move, so it stays at the last reached point
    // once the run stops.
    if (player->CanMove() && trackFillImg) {
        const auto* audio = AudioManager::Instance();
        trackFillImg->fillAmount =
            Progress(player->TimeRunning(), audio ? audio->CurrentSongLength : 0.f);
    }
}

void GameUI::OnDestroy() {
    if (powerUpButton) powerUpButton->onClick.RemoveListener(usePowerUpListener_);
    if (buyPowerUpButton) buyPowerUpButton->onClick.RemoveListener(buyPowerUpListener_);
    if (onBannerLoadListenerSet) {
        onBannerLoadListenerSet = false;
        AdsManager::RemoveBannerLoadListener(bannerListener_);
    }
    // Another HUD on its way out leaves the callback alone, as the run's field does not point to
    // it.
    if (run_().hud == this) PlayerController::showPlusCoinsFrame = nullptr;
}

void GameUI::SetDownBar() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!canvas) {
        engine::Log::Error("Error: Canvas " + gameObject().name() + " is null");
        return;
    }
    if (downbar) {
        // The banner's height is in screen pixels and the anchored position in canvas units: 150
        // pixels at a scale factor of 3 lift the bar by 50. A factor of zero is replaced by 1 to
        // keep the division valid.
        const float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
        downbar->anchoredPosition = {0, static_cast<float>(AdsManager::GetBannerHeight()) / scale};
    }
    // The bar is placed once, so the load listener has done its work. On the direct call from
    // Awake the flag is still false and there is nothing to remove.
    if (onBannerLoadListenerSet) {
        onBannerLoadListenerSet = false;
        AdsManager::RemoveBannerLoadListener(bannerListener_);
    }
}

void GameUI::ShowPowerUp(bool shown, const std::string& sprite) {
    showPowerUpTime = shown;
    // No countdown shows -1, so the next Update is sure to write the text, even when the new
    // power-up starts at the number the last one ended on.
    shownPowerUpTime_ = -1;
    if (!powerUpImage) return;
    if (shown) powerUpImage->sprite = art::GetSprite(sprite.empty() ? "bolt" : sprite);
    powerUpImage->gameObject().SetActive(shown);
}

void GameUI::ShowPlusCoinsFrame() {
    if (!plusCoinsBGImage || !plusCoinsText || !plusCoinsImage) return;
    // The frame says "50" whatever the count: it flashes at every 25th coin of the run and has
    // always read 50, so it stays as players know it.
    plusCoinsText->text = "50";
    engine::Image* bg = plusCoinsBGImage.Get();
    engine::Text* text = plusCoinsText.Get();
    engine::Image* coin = plusCoinsImage.Get();
    // Measured from the stored resting height, not from where the frame is now, so repeated shows
    // do not climb. On a screen 2000 pixels high the rise is 80.
    const float rise =
        backgroundPos.y + 0.04f * static_cast<float>(engine::Application::screenHeight());
    auto seq = engine::tween::Sequence();
    seq->Insert(0, engine::ui::TweenFade(*bg, 1, 0.5f));
    seq->Insert(0, engine::ui::TweenFade(*text, 1, 0.5f));
    seq->Insert(0, engine::ui::TweenFade(*coin, 1, 0.5f));
    seq->Insert(0, engine::ui::TweenAnchorPosY(*bg->rectTransform(), rise, 1.f));
    // The timeline: all three fade in during the first half second while the frame rises for a
    // full second; then the text and coin fade in 0.3 seconds and the background in 0.5, ending at
    // 1.5. Only the background is moved, and the other two go with it as its children.
    seq->Insert(1, engine::ui::TweenFade(*bg, 0, 0.5f));
    seq->Insert(1, engine::ui::TweenFade(*text, 0, 0.3f)->SetEase(engine::Ease::InSine));
    seq->Insert(1, engine::ui::TweenFade(*coin, 0, 0.3f)->SetEase(engine::Ease::InSine));
    engine::Ref<GameUI> self = this;
    // The last show left the frame at its raised height, so the widgets are put back before the
    // new rise begins.
    seq->OnStart([self] {
        if (!self) return;
        auto put = [](auto& widget, const glm::vec3& at) {
            if (widget) widget->rectTransform()->anchoredPosition = {at.x, at.y};
        };
        put(self->plusCoinsBGImage, self->backgroundPos);
        put(self->plusCoinsText, self->coinsTextPos);
        put(self->plusCoinsImage, self->plusCoinsImagePos);
    });
    // Ties the sequence to the HUD's object, because its tweens work directly on widgets that
    // belong to this screen.
    seq->SetLink(&gameObject());
}

void GameUI::BuyPowerUp() {
    const std::optional<int> price = BuyPrice();
    if (!price) return;
    // The stock is bounded as a balance is, so buying never wraps it.
    const int stock =
        Floatwell::Core::AddCoins(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT), 1);
    // The new stock is saved in the same batch as the payment. If Spend refuses, the method
    // returns before either label is touched; otherwise both are read back from the save.
    if (!Floatwell::Core::Wallet::Spend(*price, "BUY POWERUP",
                                        SaveBatch().Set(INT_Data::POWER_UP_1_AMOUNT, stock)))
        return;
    if (playerCoinsText)
        playerCoinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
    if (powerUpAmountText)
        powerUpAmountText->text =
            std::to_string(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT));
}

void GameUI::UsePowerUp() {
    // The stock on the button is what buying raises, and only that: a use neither asks for one
    // nor spends one, as the game has always played.
    PlayerController* player = run_().player.Get();
    auto* states = StateManager::Instance();
    if (!player || !player->CanMove() || !states || !states->statePowerUp) return;
    // A tap while the power-up is already running is ignored, so it does not enter its state a
    // second time.
    if (states->CurrentState() == states->statePowerUp.get()) return;
    playerHasUsedPowerUp = true;
    // Set before the request, so the state already knows its type when it is entered.
    states->statePowerUp->currentPowerUpType = StatePowerUp::PowerUpType::DESTROY_OBJECTS;
    states->Request(*states->statePowerUp);
}

// Shared by the pause button and by lost focus, which is why the click sound is left to
// ShowPausePanel.
void GameUI::PauseRun() {
    AudioManager::PauseMusic();
    engine::Time::SetTimeScale(0);
    if (pausePanel) pausePanel->SetActive(true);
}

void GameUI::ShowPausePanel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    PauseRun();
}

void GameUI::ClosePausePanel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // Resumes at the speed of the run's difficulty and not at 1, as the pause has overwritten the
    // scale with 0 and a harder run plays faster or slower by its own setting.
    engine::Time::SetTimeScale(SpeedOf(RunDifficulty()).timeScale);
    if (pausePanel) pausePanel->SetActive(false);
    AudioManager::ResumeMusic();
}

// Decides whether losing focus should pause. A scene change, a reached pool or a missing player
// means there is nothing to protect. The test on TimeRunning keeps a countdown object that is
// still active from counting once the song has begun.
bool GameUI::RunUnderWay() const {
    PlayerController* player = run_().player.Get();
    if (!player || loadingScene || player->PoolReached()) return false;
    // The countdown counts as the run: it is game time the player would lose.
    const bool countingDown =
        countDownObj && countDownObj->activeSelf() && player->TimeRunning() <= 0;
    return player->CanMove() || countingDown;
}

void GameUI::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;  // coming back resumes nothing: the player taps resume
    // Already paused, by the player or by an earlier event, so music, time scale and panel are
    // left as they are.
    if (pausePanel && pausePanel->activeSelf()) return;
    if (!RunUnderWay()) return;
    engine::Log::Info("Focus lost: the run is paused");
    // No click: nobody tapped.
    PauseRun();
}

// Treats going to the background like losing focus. If both events come for one interruption, the
// second finds the pause panel open and stops there.
void GameUI::OnApplicationPause(bool paused) {
    if (paused) OnApplicationFocus(false);
}

void GameUI::GoHomeButton() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (loadingScene) return;
    loadingScene = true;
    StartRoutine(GoHomeAfterDelay());
}

engine::Routine GameUI::GoHomeAfterDelay() {
    // Waits in real time, because home is tapped from the pause panel while the time scale is 0
    // and a scaled wait would not end.
    co_await engine::RealSeconds{kGoHomeDelay};
    run_().Hooks().ReturnBlocksToPool();
    if (auto* states = StateManager::Instance()) states->ResetGameIndexes();
    auto* scenes = ScenesTransitionsManager::Instance();
    if (!scenes) {
        engine::Log::Error("Error: ScenesTransitionsManager is null");
        co_return;
    }
    Floatwell::Core::SceneLoadingConfig menu =
        scenes->Config(Floatwell::Core::SceneNames::MainMenu);
    Floatwell::Core::SceneLoadOptions options;  // the menu's own mode, loader, clearing, transition
    // The scale goes back to 1 only after the menu has loaded, so a paused run stays frozen behind
    // the transition instead of moving on.
    options.onAfterLoaded = [](engine::AsyncOperation&) { engine::Time::SetTimeScale(1); };
    // The load belongs to the transitions manager, as this HUD goes away with its scene.
    scenes->StartRoutine(scenes->LoadScene(menu, std::move(options)));
}

void GameUI::ReloadLevel() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    if (loadingScene) return;
    loadingScene = true;
    auto* states = StateManager::Instance();
    if (states && states->statePlayAgain) states->Request(*states->statePlayAgain);
}

// Takes the address by value so that the coroutine still owns it after the call that started it
// has returned.
engine::Routine GameUI::CheckConnection(std::string url) {
    if (!engine::IsWebAddress(url)) {
        engine::Log::Warning(
            "Reachability address is not an http(s) address, connection not checked: \"" + url +
            "\"");
        co_return;
    }
    probe_ = engine::web::Get(url, kReachabilityTimeout);
    // The local handle keeps this request in reach across the wait, whatever happens to probe_
    // meanwhile. The lambda may refer to it because it lives in the coroutine's frame.
    engine::WebRequestPtr probe = probe_;
    co_await engine::Until{[&probe] { return probe->IsDone(); }};
    // The outcome goes to the log and nowhere else; no part of the HUD waits for it or changes
    // with it.
    engine::Log::Info(probe->HasError() ? "No connection." : "Has connection.");
}
