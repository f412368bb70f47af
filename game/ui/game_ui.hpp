#pragma once
// The run's overlay. Before the start: the start panel with a hand swinging left and right to
// invite the drag; when the countdown begins the panel gives way to the 3-2-1. During the run:
// the score, the song's progress bar, the power-up's seconds left, the saved coin balance and
// power-up stock, a short "50" flash each time the run's coins reach a multiple of 25, and the
// buttons to buy and use a power-up, pause, resume, go home and replay. Its bottom bar stays
// above the ad banner, and a lost window focus in a run under way opens the pause panel.
//
// When it runs in the frame: Update (score, power-up time, hand, countdown hand-over, progress);
// the buttons call in from the event system after input.

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/platform/web_request.hpp"
#include "game/core/run_owner.hpp"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PlayerController;

class GameUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> countDownObj;
    engine::Ref<engine::Canvas> startPanelCanvas;
    engine::Ref<engine::RectTransform> handParent;
    float min = -65, max = 65;
    engine::Ref<engine::GameObject> trackParent;
    engine::Ref<engine::Image> trackFillImg;  // "TrackFill" under trackParent (found)
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> playerCoinsText;
    engine::Ref<engine::Text> powerUpTimeText;
    engine::Ref<engine::Image> powerUpImage;  // the parent of powerUpTimeText (found)
    bool showPowerUpTime = false;
    engine::Ref<engine::Button> powerUpButton;
    engine::Ref<engine::Text> powerUpAmountText;  // child 0 of child 0 of powerUpButton (found)
    engine::Ref<engine::Button> buyPowerUpButton;
    // The buy button's label: one more power-up for the price BuyPowerUp charges.
    engine::Ref<engine::Text> buyPowerUpPriceText;
    engine::Ref<engine::GameObject> plusCoinsParent;
    engine::Ref<engine::Image> plusCoinsBGImage;  // plusCoinsParent's own image (found)
    engine::Ref<engine::Text> plusCoinsText;      // its child 0 (found)
    engine::Ref<engine::Image> plusCoinsImage;    // its child 1 (found)
    glm::vec3 backgroundPos{0}, coinsTextPos{0}, plusCoinsImagePos{0};
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::RectTransform> downbar;
    bool onBannerLoadListenerSet = false;
    bool loadingScene = false;
    bool playerHasUsedPowerUp = false;

    // The probe's address; empty: the reachabilityUrl setting.
    std::string reachabilityUrl;
    // Long enough for a slow phone network, short enough to say "No connection." soon.
    static constexpr float kReachabilityTimeout = 4.f;
    // Real seconds between a home tap and the load, so the click is heard.
    static constexpr float kGoHomeDelay = 0.3f;
    // The hand swings once left and back in this many seconds of game time.
    static constexpr float kHandPeriod = 2.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void ShowPlusCoinsFrame();
    void BuyPowerUp();
    void UsePowerUp();
    void ShowPausePanel();
    void ClosePausePanel();
    void GoHomeButton();
    void ReloadLevel();
    void SetDownBar();
    // The power-up state's side: its icon shown or hidden and the countdown switched.
    void ShowPowerUp(bool shown, const std::string& sprite);

    // 0 -> 1 -> 0 every kHandPeriod seconds: how far the hand is from min toward max.
    static float HandBlend(double gameTime);
    // The progress bar's value: the run's clock over the song's length (above 1 past its end,
    // which a filled image shows as full; 0 for a song of no length).
    static float Progress(float timeRunning, float songLength);
    // The buy button's label for a power-up at `price` coins.
    static std::string BuyLabel(int price);

    // The last probe (for tests and the event log).
    const engine::WebRequestPtr& connectionProbe() const { return probe_; }

private:
    // The run it shows, kept from its first use.
    Floatwell::Core::RunLink run_;
    engine::Routine CheckConnection(std::string url);
    engine::Routine GoHomeAfterDelay();
    void PauseRun();
    // The price of one more power-up, or none without its entry in the power-up data.
    static std::optional<int> BuyPrice();
    // The drag has started the countdown or the run, and the run has not ended.
    bool RunUnderWay() const;

    engine::WebRequestPtr probe_;
    int usePowerUpListener_ = 0, buyPowerUpListener_ = 0;
    int bannerListener_ = 0;
    long shownScore_ = -1, shownPowerUpTime_ = -1;
};
