#pragma once
// The title screen's controller: the coin balance, the small folding menu that holds the
// settings entry, the song-list panel that scales in and out, and the way to the customisation
// room. Taps during any of its animations are ignored rather than queued.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/tween.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Floatwell::Core {
class ScenesTransitionsManager;
}

namespace Floatwell::Menus {

class MainMenu : public engine::Component {
public:
    // Height of the folding menu's backdrop when folded.
    static constexpr float kFoldedPanelHeight = 30.f;
    static constexpr float kFoldSeconds = 0.3f;
    static constexpr float kOpenLevelsSeconds = 0.3f;
    static constexpr float kCloseLevelsSeconds = 0.2f;
    static constexpr float kCoinsSeconds = 0.5f;

    engine::Ref<Core::ScenesTransitionsManager> sceneTransitionsManager;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> customButton;
    engine::Ref<engine::Button> closeCustomButtom;
    engine::Ref<engine::Button> foldingButton;
    // The arrow on the folding button: it turns with each fold, to point where the next tap
    // takes the menu.
    engine::Ref<engine::RectTransform> foldingArrow;
    static constexpr float kArrowFolded = -90.f;   // degrees: pointing down
    static constexpr float kArrowUnfolded = 90.f;  // pointing up
    engine::Ref<engine::Text> coinsText;
    float foldingSpeed = 0.5f;
    engine::Ref<engine::Image> foldablePanel;
    glm::vec2 finalPosOptionsButton{0.f};
    glm::vec2 initialPosForButtons{0.f};
    bool isUnfold = false;
    bool isFolding = false;
    engine::Ref<engine::RectTransform> settingsButtonRectransform;
    float finishFoldPanelHeight = 0.f;
    float initialFoldPanelHeight = 0.f;
    bool menuAnimationIsRunning = false;
    engine::Ref<engine::ScrollRect> levelsScroll;
    bool loadingScene = false;
    bool opened = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenLevels();
    void CloseLevels();
    void OpenCustomization();
    void OpenSettings();
    void CloseSettings();
    void FoldUnfoldMenu();
    void HideButtonsForCustom();
    void ShowButtonsOutCustom();
    void CoinsAnimation(int _previousValue, int _currentValue);
    // Fetches a song file (http(s) or file://), reporting the progress each frame and the outcome
    // in the log; the clip is decoded from memory and then dropped. Run it with StartRoutine.
    static engine::Routine DownloadSong(std::string _url, std::function<void(float)> progression);
    static constexpr float kDownloadTimeoutSeconds = 60.f;

    // The coin balance as the menu writes it.
    static std::string CoinsLabel(int coins);

private:
    void SetPanelHeight(float height);
    float PanelHeight() const;

    int foldingListener_ = 0;
    engine::RoutineHandle fold_;
    engine::RoutineHandle coins_;
    engine::TweenPtr levelsTween_;
};

}  // namespace Floatwell::Menus
