#pragma once
// The finish screen of "FinalLevel": the run's score and the level's best, the coins earned,
// the offer to double them by a rewarded video, the coins flying home to the top bar's counting
// balance, and then the next song: play it, or unlock it first with coins or a video. Its other
// exits replay the level or go home. The first exit chosen makes every later one do nothing.
// A run that an obstacle ended says so, with how far it got, and offers the replay first.
//
// When it runs in the frame: everything starts on the first frame (Start); the rest is button
// handlers, routines and tweens.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"
#include "game/audio/audio_assets.hpp"
#include "game/content/jelbo_dressing.hpp"

namespace engine {
class Button;
class Image;
class MeshRenderer;
class Text;
class Transform;
class SequenceTween;
}  // namespace engine

class UIAnimator;
class BezierCurves;
class UiBurst;

class FinishLevelUI : public engine::Behaviour {
public:
    // What the scene gives the screen: its texts, buttons, slot, panels, the coins' flight and
    // Jelbo's float and accessory anchor with the catalogues it dresses them from. The screen
    // binds its buttons itself as it starts (the options button is the scene's own).
    struct Parts {
        engine::Ref<engine::Text> totalCoinsText;
        engine::Ref<engine::Text> earnedCoinsText;
        engine::Ref<engine::Text> scoreText;
        engine::Ref<engine::Text> bestScoreText;
        engine::Ref<engine::Text> videoRewardText;
        engine::Ref<engine::Text> topbarSongName;
        // Shown only after a crash: "Crashed!" and how far the run got.
        engine::Ref<engine::GameObject> crashedRibbon;
        engine::Ref<engine::Text> crashedText;
        engine::Ref<engine::Button> replayButton, homeButton, noThanksButton, multiplyCoinsButton;
        engine::Ref<engine::Button> optionsButton, nextSongButton;
        engine::SpritePtr greenButtonSprite, orangeButtonSprite;
        engine::SpritePtr lockSprite, unlockSprite;
        engine::Ref<engine::Image> track_songIcon;
        engine::Ref<engine::Text> track_titleText;
        engine::Ref<engine::Text> track_scoreText;
        engine::Ref<engine::Button> track_Button;
        engine::Ref<engine::Text> track_priceText;
        engine::Ref<engine::Image> track_coinImage;
        engine::Ref<engine::Image> track_videoReward;
        engine::Ref<engine::Image> track_playIcon;
        engine::Ref<UIAnimator> uiAnimator_topbar, uiAnimator_reward, uiAnimator_nextLevel;
        std::vector<engine::Ref<BezierCurves>> bezierCurves;
        std::vector<engine::Ref<engine::GameObject>> coins;
        engine::Ref<UiBurst> coinsCollectedParticleSystem;  // the landing burst
        const Floatwell::Configs::JelboDressingScriptable* floatMaterials = nullptr;
        const Floatwell::Configs::JelboDressingScriptable* accessoryInfo = nullptr;
        engine::Ref<engine::MeshRenderer> meshRenderer_float;
        engine::Ref<engine::GameObject> trToApplyAccessory;
    };

    explicit FinishLevelUI(Parts parts) : parts_(std::move(parts)) {}

    // The collecting steps' times: the panel change after the tap, and the top bar's count.
    static constexpr float kNextPanelDelay = 2.f;
    static constexpr float kTopBarCountTime = 1.5f, kTopBarCountDelay = 0.5f;
    static constexpr float kCoinFlightTime = 0.5f, kCoinInterval = 0.05f;

    void Start() override;
    void OnDestroy() override;

    void ReplayLevel();
    void GoMainMenu();
    void ShowNextPanel();
    void MultiplyCoins();
    void PlayButtonFunc();
    void ApplyMultiplyCoinsReward();

    engine::Routine DoAfterSpecificTime(float _time, std::function<void()> _action);
    engine::Routine GoUpCoinsRoutine();
    engine::Routine IncreateTopBarCoins(float _time, float _delay, int _previousCoins,
                                        int _nextCoins);

    // The level the next-song slot offers after `sel` among `n` levels; `purchased` answers
    // whether a level is owned.
    static int NextSongCandidate(int sel, int n, const std::function<bool(int)>& purchased);
    // What the screen says after a crash at `progress` (0 to 1) of the song.
    static std::string CrashedLabel(float progress);

    // An exit was chosen: every later one does nothing.
    bool SceneLoading() const { return sceneLoading_; }
    // The video doubled the run's coins.
    bool MultiplyHasBeenApplied() const { return multiplyHasBeenApplied_; }
    // The next song's unlock is still playing its look.
    bool UnlockAnimationIsRunning() const { return unlockAnimationIsRunning_; }
    // The level the next-song slot offers.
    int LevelIndex() const { return levelIndex_; }

private:
    friend class FinishLevelUITestApi;

    void SetScoreInfo();
    void SetRunEndInfo();
    void SetCoinsInfo();
    void SetSongInfo();
    void SetDressing();
    void SetMultiplyButton();
    void InitBezierCurves();
    void GoUpCoins();
    void UnlockLevel();
    void ClearVideoHandler();
    const ScriptableMusic* Songs() const;

    Parts parts_;
    bool sceneLoading_ = false;
    bool unlockAnimationIsRunning_ = false;
    bool multiplyHasBeenApplied_ = false;
    // The run's coins are banked: from then on no video may double them.
    bool coinsCollected_ = false;
    int levelIndex_ = 0;
    std::optional<MusicInfo> musicInfo_;

    // The listeners this screen put on its buttons, taken off again as it goes.
    std::vector<std::pair<engine::Ref<engine::Button>, int>> bindings_;
    int videoHandler_ = 0;  // our handler on onVRLoaded, 0: none
    std::shared_ptr<engine::SequenceTween> unlockSequence_;
};
