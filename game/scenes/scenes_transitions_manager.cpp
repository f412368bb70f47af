/*
 * Changes scenes in routines that hold a loaded scene back until the screen is ready for it. Init
 * comes first: it builds the loading screen and the table of scenes by name. A load then passes
 * the reservation check, resets the shared progress, starts the engine's load with activation
 * held, and releases it at 0.9. Once it is done, CurrentScene is set and AfterLoadScene activates
 * that scene, tells the listeners and clears the screen. Meanwhile a separate bar routine follows
 * whichever load currentLoad_ points to.
 */
#include "game/scenes/scenes_transitions_manager.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/app_info.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/run_owner.hpp"
#include "game/scenes/camera_fade.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/analytics_manager.hpp"

namespace Floatwell::Core {

namespace {
// Real seconds between two looks at a load's progress, about 60 a second, so a paused game does
// not stall loading.
constexpr float kPoll = 1.f / 60.f;
}

void ScenesTransitionsManager::Init() {
    if (!Register()) return;
    // The transition's animator is expected on the first child. Without one, both halves of the
    // transition end at once and loads go on uncovered.
    if (engine::GameObject* first = gameObject().GetChild(0))
        transitionAnimator = first->GetComponent<engine::Animator>();
    if (loaderScreenObject) {
        engine::GameObject* screen = engine::Instantiate(*loaderScreenObject, &gameObject());
        loaderScreen = screen;
        if (auto* c = screen->FindDescendant(kLoaderTitleImage))
            titleImg = c->GetComponent<engine::Image>();
        if (auto* c = screen->FindDescendant(kLoaderTitleText))
            titleText = c->GetComponent<engine::Text>();
        if (auto* c = screen->FindDescendant(kLoaderProgress))
            loadProgress = c->GetComponent<engine::Slider>();
        // Active while its animator and widgets are set up; the end of Init hides it until a load
        // asks for it.
        screen->SetActive(true);
        if (auto* anim = screen->GetComponent<engine::Animator>()) anim->Play("TitleSizeUp", 0, 0);
        if (loadProgress) loadProgress->SetValue(0);
        if (titleText)
            titleText->text =
                "The Official Wibblor video games (" + engine::Application::version() + ")";
    }
    nameScenesDict.clear();
    // If two entries share a scene name, the later one wins.
    for (const auto& c : scenesLoadingConfig) nameScenesDict[c.sceneName] = c;
    if (loaderScreen) loaderScreen->SetActive(false);
    initialized = true;
}

SceneLoadingConfig ScenesTransitionsManager::Config(const std::string& sceneName) const {
    auto it = nameScenesDict.find(sceneName);
    if (it != nameScenesDict.end()) return it->second;
    engine::Log::Error("Error: no scene configuration named " + sceneName);
    return SceneLoadingConfig{sceneName};
}

void ScenesTransitionsManager::PrepareLoad(const SceneLoadingConfig& scene, bool autoClear) {
    (void)scene;
    // Every load's bar starts empty: the bar routine must not carry the last load's progress
    // back onto it.
    actualProgressValue = 0;
    nextProgressValue = 0;
    if (loadProgress) loadProgress->SetValue(0);
    autoClear_ = autoClear;
    // The camera is looked up before the new scene starts loading, so it is the old scene's. On
    // the first load there is no CurrentScene, and PreviousScene and currentCamera stay as they
    // were.
    if (CurrentScene) {
        PreviousScene = CurrentScene;
        currentCamera = engine::FindObjectOfType<engine::Camera>();
    }
}

// The bar routine is started even when the screen stays hidden. Resetting the counter is what lets
// StartTitlePopIn run again for this load.
void ScenesTransitionsManager::ShowLoader(bool show) {
    if (loaderScreen) loaderScreen->SetActive(show);
    if (show) {
        // The title waits at the start of its pop-in until the load is nearly there.
        if (titlePopIn_.IsRunning()) StopRoutine(titlePopIn_);
        extraTimeDuringLoadingScreenCounter = 0;
        SetTitleScale(0);
    }
    StartLoadingBar();
}

void ScenesTransitionsManager::SwitchOffOldCamera() {
    if (currentCamera) currentCamera->SetEnabled(false);
}

void ScenesTransitionsManager::SetTitleScale(float scale) {
    if (titleImg) titleImg->transform().SetLocalScale(glm::vec3(scale));
}

// LoadScene calls this on every poll past 0.9, so repeats must do nothing: either the pop-in is
// still running, or the counter has reached the full extra time and it has finished.
void ScenesTransitionsManager::StartTitlePopIn() {
    if (titlePopIn_.IsRunning() ||
        extraTimeDuringLoadingScreenCounter >= extraTimeDuringLoadingScreen)
        return;
    titlePopIn_ = StartRoutine(PopInTitle());
}

engine::Routine ScenesTransitionsManager::PopInTitle() {
    // The title grows to 1.2 over the first 80 % of the extra time and settles at 1.0. It runs
    // on this manager, not on the loading screen, so a load that ends (and hides the screen)
    // before the curve does still leaves the title at its full size for the next screen.
    while (extraTimeDuringLoadingScreenCounter < extraTimeDuringLoadingScreen) {
        // With 2.5 s of extra time, 1 s gives t = 0.4 and scale 0.6, 2 s gives the peak of 1.2,
        // and 2.25 s gives t = 0.9 and 1.1.
        const float t = extraTimeDuringLoadingScreenCounter / extraTimeDuringLoadingScreen;
        SetTitleScale(t < 0.8f ? 1.2f * (t / 0.8f) : 1.2f - 0.2f * ((t - 0.8f) / 0.2f));
        co_await engine::NextFrame{};
        extraTimeDuringLoadingScreenCounter += engine::Time::unscaledDeltaTime();
    }
    SetTitleScale(1.f);
}

// The bar routine has no end of its own, so one serves all loads; the check keeps a second from
// moving the bar as well.
void ScenesTransitionsManager::StartLoadingBar() {
    if (!loadingBar_.IsRunning()) loadingBar_ = StartRoutine(LoadingBar());
}

// A held load stops at 0.9, so progress is divided by that to fill the bar: 0.45 shows as half.
// With no load under way the last target stays.
engine::Routine ScenesTransitionsManager::LoadingBar() {
    while (true) {
        co_await engine::RealSeconds{kPoll};
        // The bar follows the load that is under way.
        if (currentLoad_)
            nextProgressValue = currentLoad_->isDone() ? 1.f : currentLoad_->progress() / 0.9f;
        // Each step closes a share of the remaining gap: about a sixth after 1/60 s, all of it
        // after 0.1 s or more. The clamp keeps a long frame from overshooting.
        float t = std::clamp(engine::Time::unscaledDeltaTime() * 10.f, 0.f, 1.f);
        actualProgressValue += (std::clamp(nextProgressValue, 0.f, 1.f) - actualProgressValue) * t;
        if (loadProgress) loadProgress->SetValue(actualProgressValue);
    }
}

// Waits until the animator has really entered the state. Otherwise the callers' check of
// normalizedTime could read the state before it, already at its end, and finish too early. An
// animator destroyed meanwhile ends the wait.
engine::Routine ScenesTransitionsManager::WaitForState(const char* state) {
    if (!transitionAnimator) co_return;
    engine::Ref<engine::Animator> anim = transitionAnimator;
    co_await engine::Until{
        [anim, state] { return !anim || anim->GetCurrentAnimatorStateInfo(0).IsName(state); }};
}

engine::Routine ScenesTransitionsManager::CoveringHalf() {
    if (!transitionAnimator) co_return;
    engine::Ref<engine::Animator> anim = transitionAnimator;
    anim->Play("Transition_Enter", 0, 0);
    co_await WaitForState("Transition_Enter");
    AudioManager::PlaySound(SoundID::UI_TRANSITION, false);
    // A normalizedTime of 1 is one full play of the state, so the screen counts as covered from
    // here.
    co_await engine::Until{
        [anim] { return !anim || anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f; }};
}

engine::Routine ScenesTransitionsManager::UncoveringHalf() {
    if (!transitionAnimator) co_return;
    engine::Ref<engine::Animator> anim = transitionAnimator;
    anim->Play("Transition_Exit", 0, 0);
    co_await WaitForState("Transition_Exit");
    AudioManager::PlaySound(SoundID::UI_TRANSITION, false);
    co_await engine::Until{
        [anim] { return !anim || anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f; }};
}

ScenesTransitionsManager::LoadReservation ScenesTransitionsManager::ReserveLoad() {
    // Reservations are counted: with two held, loads stay refused until both are dropped.
    ++reservations_;
    engine::Ref<ScenesTransitionsManager> self = this;
    // The pointer only marks the reservation as held; the deleter is what counts.
    return LoadReservation(this, [self](void*) {
        // A reservation may outlive the manager, so the count is touched only while the manager
        // still exists.
        if (self) --self->reservations_;
    });
}

// Looks at reservations alone; a load already running does not refuse another here. IsBusy covers
// both cases.
bool ScenesTransitionsManager::MayStartLoad(const std::string& sceneName) const {
    if (reservations_ == 0) return true;
    engine::Log::Warning("Warning: a level start is pending; \"" + sceneName + "\" is not loaded");
    return false;
}

engine::Routine ScenesTransitionsManager::LoadScene(SceneLoadingConfig scene,
                                                    SceneLoadOptions options) {
    if (!MayStartLoad(scene.sceneName)) co_return;
    // Counted after the refusal above, so a refused load never makes IsLoading true.
    LoadInFlight inFlight(loadsRunning_);
    const engine::LoadSceneMode loadMode = options.loadMode.value_or(scene.loadMode);
    const bool showLoaderObj = options.showLoaderObj;
    const bool hasTransition = options.hasTransition;
    AnalyticsManager::SetCurrentScreenName(scene.sceneName, "");
    AdsManager::HideBanner();
    const bool gameScene = scene.sceneName == SceneNames::GamePruebaLoop;
    if (gameScene) {
        if (auto* audio = AudioManager::Instance()) audio->LoadSong(CurrentRun().choice.levelIndex);
    }
    PrepareLoad(scene, options.autoClear);
    if (hasTransition) co_await CoveringHalf();
    if (options.onPreviousLoadingSceneEvent) options.onPreviousLoadingSceneEvent();

    auto op = engine::Runtime::Current().scenes().LoadSceneAsync(scene.sceneName, loadMode);
    if (!op) co_return;
    // Keeps the new scene from activating by itself; the loop below lets it in.
    op->allowSceneActivation = false;
    currentLoad_ = op;
    // Without the loading screen, black covers the change instead. AfterLoadScene fades it away if
    // autoClear was asked for.
    if (!showLoaderObj) Utils::CameraFade::StartFade(engine::Color::Black(), 0.f, 99, nullptr);
    ShowLoader(showLoaderObj);

    while (true) {
        if (op->isDone()) {
            // Set before AfterLoadScene is attached, because that method reads CurrentScene to
            // know which scene to activate.
            CurrentScene = scene;
            co_await engine::RealSeconds{0.1};
            break;
        }
        co_await engine::RealSeconds{kPoll};
        // This repeats on each poll until the load is done, so everything in it must bear being
        // called again.
        if (op->progress() >= 0.9f) {
            op->allowSceneActivation = true;
            SwitchOffOldCamera();
            if (showLoaderObj) StartTitlePopIn();
        }
    }
    // Attached before the caller's callback, so that one finds the new scene active and announced.
    op->AddCompleted([this](engine::AsyncOperation& o) { AfterLoadScene(o); });
    if (options.onAfterLoaded) op->AddCompleted(options.onAfterLoaded);
    currentLoad_.reset();

    if (hasTransition) co_await UncoveringHalf();
    // Every load hides the banner at its start; only the game scene brings it back, once it is
    // uncovered.
    if (gameScene) {
        engine::Log::Info("ShowingBanner");
        AdsManager::ShowBanner();
    }
}

// Unlike LoadScene, this starts loading first and covers the screen only when the new scene is
// ready to activate.
engine::Routine ScenesTransitionsManager::LoadAdditiveSceneForTransition(
    SceneLoadingConfig scene, SceneLoadingConfig sceneToUnload, SceneLoadOptions options) {
    if (!MayStartLoad(scene.sceneName)) co_return;
    LoadInFlight inFlight(loadsRunning_);
    const engine::LoadSceneMode loadMode = options.loadMode.value_or(scene.loadMode);
    const bool hasTransition = options.hasTransition;
    AnalyticsManager::SetCurrentScreenName(scene.sceneName, "");
    AdsManager::HideBanner();
    PrepareLoad(scene, options.autoClear);
    if (options.onPreviousLoadingSceneEvent) options.onPreviousLoadingSceneEvent();

    auto op = engine::Runtime::Current().scenes().LoadSceneAsync(scene.sceneName, loadMode);
    if (!op) co_return;
    op->allowSceneActivation = false;
    currentLoad_ = op;
    ShowLoader(options.showLoaderObj);

    // Lets the covering half and its callback run once; without it, each later poll past 0.9 would
    // play them again.
    bool released = false;
    while (!op->isDone()) {
        co_await engine::RealSeconds{kPoll};
        if (!released && op->progress() >= 0.9f) {
            released = true;
            if (hasTransition) {
                co_await CoveringHalf();
                if (options.afterFirstTransition) options.afterFirstTransition();
            }
            op->allowSceneActivation = true;
            SwitchOffOldCamera();
            if (options.showLoaderObj) StartTitlePopIn();
        }
    }
    CurrentScene = scene;
    op->AddCompleted([this](engine::AsyncOperation& o) { AfterLoadScene(o); });
    if (options.onAfterLoaded) op->AddCompleted(options.onAfterLoaded);
    currentLoad_.reset();
    const std::string name = scene.sceneName;
    // AfterLoadScene makes the new scene active, and the old one is not unloaded before that. The
    // condition may hold `name` by reference because the routine's frame lives through the wait.
    co_await engine::Until{[&name] {
        engine::Scene* active = engine::Runtime::Current().scenes().GetActiveScene();
        return active && active->name() == name;
    }};
    // The unload is not waited for; uncovering starts right away.
    engine::Runtime::Current().scenes().UnloadSceneAsync(sceneToUnload.sceneName);
    if (hasTransition) co_await UncoveringHalf();
}

void ScenesTransitionsManager::UnloadScene(const SceneLoadingConfig& sceneToUnload) {
    engine::Runtime::Current().scenes().UnloadSceneAsync(sceneToUnload.sceneName);
}

void ScenesTransitionsManager::AfterLoadScene(engine::AsyncOperation&) {
    if (!CurrentScene) {
        engine::Log::Error("Error: CurrentScene is null");
        return;
    }
    auto& scenes = engine::Runtime::Current().scenes();
    // Activated before the listeners run, so they already work in the new scene.
    scenes.SetActiveScene(scenes.GetSceneByName(CurrentScene->sceneName));
    // The scene and the listener list are copied, so a listener may start another load or change
    // the list without upsetting this loop. One added now is first called after the next load.
    const SceneLoadingConfig loaded = *CurrentScene;
    auto handlers = OnSceneLoaded;
    for (auto& h : handlers)
        if (h) h(loaded);
    // Good for one load: PrepareLoad sets the flag again from the next load's options.
    if (autoClear_) {
        Utils::CameraFade::StartFade(engine::Color::Clear(), 0.5f, 99, nullptr);
        autoClear_ = false;
    }
    if (loaderScreen) loaderScreen->SetActive(false);
}

}  // namespace Floatwell::Core
