/*
 * Runs the boot as one routine, Boot, with Progress beside it turning shared counters into a
 * slider value. Boot collects the managers into working_, takes them through their phases, waits
 * for the privacy flag and then starts the menu load on the scene manager. SubscribeToEvents and
 * RaiseEvents walk working_, so they do nothing until Boot has filled it.
 */
#include "game/core/managers_init.hpp"

#include "engine/core/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

namespace Floatwell::Utils {

using Floatwell::Core::ScenesTransitionsManager;

void ManagersInit::Start() {
    if (text)
        text->text = "The Official Wibblor video games (" + engine::Application::version() + ")";
    InitializeAllManagers();
}

void ManagersInit::InitializeAllManagers() {
    StartRoutine(Boot());
}

void ManagersInit::SubscribeToEvents() {
    for (InitializableBehaviour* m : working_) m->SubscribeToEvents();
}

void ManagersInit::RaiseEvents() {
    for (InitializableBehaviour* m : working_) m->RaiseEvents();
}

engine::Routine ManagersInit::Progress() {
    // The test comes before the wait, so the value set after the wait can still reach 1. With no
    // managers the total is 0 and the loop ends before any division.
    while (operationCounter < totalAmountOfOperations) {
        co_await engine::NextFrame{};
        if (slider) {
            slider->SetValue(static_cast<float>(operationCounter) /
                             static_cast<float>(totalAmountOfOperations));
        }
    }
}

engine::Routine ManagersInit::Boot() {
    if (!Managers) co_return;
    engine::DontDestroyOnLoad(&gameObject());

    std::vector<engine::Ref<InitializableBehaviour>> collected;
    for (InitializableBehaviour* m :
         gameObject().GetComponentsInChildren<InitializableBehaviour>(false))
        collected.emplace_back(m);
    Managers = collected;

    working_.clear();
    for (auto& m : *Managers) {
        if (!m) {
            engine::Log::Error("Error: there is a null manager reference");
            continue;
        }
        working_.push_back(m.Get());
    }
    const int n = static_cast<int>(working_.size());
    operationCounter = 0;
    // Init and AfterManagersInit count one step per manager: with 5 managers the total is 10, and
    // three finished Init calls give 0.3. The total must be set before Progress starts, or its
    // loop could end at once.
    totalAmountOfOperations = 2 * n;
    StartRoutine(Progress());

    for (InitializableBehaviour* m : working_) {
        m->Init();
        ++operationCounter;
        co_await engine::NextFrame{};
    }
    // A separate loop, so every manager has had its Init call before any AfterManagersInit runs.
    for (InitializableBehaviour* m : working_) {
        m->AfterManagersInit();
        ++operationCounter;
        co_await engine::NextFrame{};
    }
    // Both run without a frame between them, and all managers subscribe before the first one
    // raises, so no early event misses its listener.
    SubscribeToEvents();
    RaiseEvents();

    ScenesTransitionsManager* scenes = ScenesTransitionsManager::Instance();
    if (!SaveDataManager::GetData(BOOL_Data::PRIVACY_POLICY_SHOWN)) {
        if (scenes) {
            Core::SceneLoadOptions options;
            options.loadMode = engine::LoadSceneMode::Additive;
            options.hasTransition = false;
            scenes->StartRoutine(scenes->LoadScene(scenes->Config(Core::SceneNames::PrivacyScene),
                                                   std::move(options)));
        }
        co_await engine::Until{
            [] { return SaveDataManager::GetData(BOOL_Data::PRIVACY_POLICY_SHOWN); }};
        // Set only when this boot had to wait for the notice; with the flag already saved, there
        // is no privacy scene to unload.
        needToUnloadPrivacyScene = true;
    }

    engine::Log::Info("Loading");
    if (!scenes) co_return;
    // The callbacks outlive this component: the flag travels by value.
    const bool unloadPrivacy = needToUnloadPrivacyScene;
    // A Ref rather than a bare this, so the callback can tell whether the component still exists
    // when it is called.
    engine::Ref<ManagersInit> self = this;
    Core::SceneLoadOptions options;
    options.loadMode = engine::LoadSceneMode::Additive;
    options.onPreviousLoadingSceneEvent = [self] {
        if (self) engine::Destroy(self.Get());
    };
    options.afterFirstTransition = [unloadPrivacy] {
        if (!unloadPrivacy) return;
        if (auto* s = ScenesTransitionsManager::Instance())
            s->UnloadScene(s->Config(Core::SceneNames::PrivacyScene));
    };
    // Started on the scene manager, because one of the load's own callbacks destroys this
    // component.
    scenes->StartRoutine(scenes->LoadAdditiveSceneForTransition(
        scenes->Config(Core::SceneNames::MainMenu), scenes->Config(Core::SceneNames::Core),
        std::move(options)));
}

}  // namespace Floatwell::Utils
