#pragma once
// The one way the game changes scenes: loads behind a full-screen transition with a loading
// screen, holds the new scene until it is ready, makes it active, announces it through
// OnSceneLoaded and can unload the scene it replaces. It lives on the managers' object, so its
// routines survive every scene change.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "game/core/initializable.hpp"
#include "game/core/scene_loading_config.hpp"

namespace engine {
class Animator;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Floatwell::Core {

// How one load goes. The defaults are the usual load behind the transition with the loading
// screen, the screen faded back in afterwards.
struct SceneLoadOptions {
    // None: the scene configuration's own mode.
    std::optional<engine::LoadSceneMode> loadMode;
    // Runs when the load has completed, right after OnSceneLoaded.
    std::function<void(engine::AsyncOperation&)> onAfterLoaded;
    // Runs just before the load begins (after the covering half of the transition, if any).
    std::function<void()> onPreviousLoadingSceneEvent;
    // Additive transition loads only: runs once the covering half has finished.
    std::function<void()> afterFirstTransition;
    bool showLoaderObj = true;
    bool autoClear = true;
    bool hasTransition = true;
};

class ScenesTransitionsManager : public Utils::InitializableSingleton<ScenesTransitionsManager> {
public:
    static constexpr std::string_view kTypeName = "Floatwell.Core.ScenesTransitionsManager";
    using AfterLoaded = std::function<void(engine::AsyncOperation&)>;
    using Callback = std::function<void()>;

    void Init() override;

    // The loading screen's parts, found by name in its template.
    static constexpr const char* kLoaderTitleImage = "Title";
    static constexpr const char* kLoaderTitleText = "TitleText";
    static constexpr const char* kLoaderProgress = "LoadProgress";

    engine::Routine LoadScene(SceneLoadingConfig scene, SceneLoadOptions options = {});
    // Loads `scene`, waits until it is the active scene, then unloads `_sceneToUnload`.
    engine::Routine LoadAdditiveSceneForTransition(SceneLoadingConfig scene,
                                                   SceneLoadingConfig _sceneToUnload,
                                                   SceneLoadOptions options = {});
    void UnloadScene(const SceneLoadingConfig& sceneToUnload);
    void AfterLoadScene(engine::AsyncOperation& operation);

    // The configuration of a scene by name (a name nobody lists is a caller error: an empty
    // configuration with that name comes back, and an error line).
    SceneLoadingConfig Config(const std::string& sceneName) const;

    bool AutoClear() const { return autoClear_; }
    // A load is under way, from its first covering frame to its last uncovering one: what is on
    // screen is not yet the player's to touch.
    bool IsLoading() const { return loadsRunning_ > 0; }
    // A load announced before it starts (a level chosen, waiting out its click): while one is
    // held every load is refused, so the announced one is the next to start. Dropping the last
    // copy releases it, just before that load is started.
    using LoadReservation = std::shared_ptr<void>;
    [[nodiscard]] LoadReservation ReserveLoad();
    // A load is under way or announced: no other may start now.
    bool IsBusy() const { return IsLoading() || reservations_ > 0; }

    std::vector<SceneLoadingConfig> scenesLoadingConfig;
    std::map<std::string, SceneLoadingConfig> nameScenesDict;
    engine::Ref<engine::Animator> transitionAnimator;
    engine::Ref<engine::GameObject> loaderScreenObject;  // template of the loading screen
    engine::Ref<engine::GameObject> loaderScreen;
    engine::Ref<engine::Image> titleImg;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Slider> loadProgress;
    std::optional<SceneLoadingConfig> CurrentScene;
    std::optional<SceneLoadingConfig> PreviousScene;
    // The scene's camera, switched off when the new scene may activate.
    engine::Ref<engine::Camera> currentCamera;
    std::vector<std::function<void(const SceneLoadingConfig&)>> OnSceneLoaded;
    std::vector<Callback> onStartLoadingScene;

    float actualProgressValue = 0;
    static inline float nextProgressValue = 0;
    float extraTimeDuringLoadingScreen = 2.5f;
    float extraTimeDuringLoadingScreenCounter = 0;

private:
    engine::Routine CoveringHalf();
    engine::Routine UncoveringHalf();
    engine::Routine WaitForState(const char* state);
    engine::Routine LoadingBar();
    void StartLoadingBar();
    void PrepareLoad(const SceneLoadingConfig& scene, bool autoClear);
    void ShowLoader(bool show);
    void SwitchOffOldCamera();
    // The title's pop-in, on real time from its start to its end, however short the load.
    engine::Routine PopInTitle();
    void StartTitlePopIn();
    void SetTitleScale(float scale);

    // False, with a warning, while a load is announced: `sceneName` is not loaded then.
    bool MayStartLoad(const std::string& sceneName) const;

    // Held by each load routine for as long as it lives, so an early return still releases it.
    struct LoadInFlight {
        explicit LoadInFlight(int& count) : count_(count) { ++count_; }
        ~LoadInFlight() { --count_; }
        LoadInFlight(const LoadInFlight&) = delete;
        LoadInFlight& operator=(const LoadInFlight&) = delete;
        int& count_;
    };

    bool autoClear_ = false;
    int loadsRunning_ = 0;
    int reservations_ = 0;
    engine::RoutineHandle loadingBar_;
    engine::RoutineHandle titlePopIn_;
    engine::AsyncOperationPtr currentLoad_;
};

}  // namespace Floatwell::Core
