#pragma once
// The runtime: owns the scenes, the clock, input, routines and the frame loop, and calls the
// components. One runtime is current at a time (tests make a fresh one per case).
//
// One frame, in order: input -> time -> fixed steps (FixedUpdate, then trigger detection) ->
// Start for new components -> Update -> routines -> after-routines systems (the game's state
// changes) -> tweens -> LateUpdate -> scene-load step -> render -> deferred destruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_info.hpp"
#include "engine/core/component_walk.hpp"
#include "engine/core/input.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/store/key_value_store.hpp"

namespace engine {

class Component;
class GameObject;

// Subsystems that take part in the frame at fixed points (physics, tweens, UI, audio, render).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void AfterInput() {}  // after input is read: UI pointer handling
    virtual void FixedStep() {}   // after each round of FixedUpdate: trigger detection
    // After routines, before any tween or animator steps: what the frame's updates asked for
    // takes effect here, and what it starts animates in this same frame.
    virtual void AfterRoutines() {}
    virtual void Tweens() {}  // after routines
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}  // after deferred destruction
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // Never the same for two runtimes of a process, even at the same address (what a test's
    // fresh runtime per case often gets): for anything kept once per runtime.
    uint64_t id() const { return id_; }

    // Advances one frame; `realDelta` is the real time the frame took (fixed in headless runs).
    void Frame(float realDelta);

    SceneManager& scenes() { return *scenes_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    AppInfo& app() { return app_; }
    // The persistent store; a memory store until the host gives the save file.
    KeyValueStore& store() { return *store_; }
    void SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

    // Systems are owned by the runtime and called in the order they were added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // While a build is open, new components wait for their Awake and OnEnable until the whole
    // build (a scene, a copied template) is complete, so they can find each other.
    void BeginBuild();
    void EndBuild();

    // Opens an address; the default opener starts the desktop's one without a shell.
    std::function<bool(const std::string&)> urlOpener;
    // Rumble in the player's hands; the logged one until a host gives its own (null: back to
    // the logged one).
    Haptics& haptics() { return *haptics_; }
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    // App pause and focus, from the host.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return applicationPaused_; }
    bool applicationFocused() const { return applicationFocused_; }
    // Asked by the game (a quit button, a script's last step).
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Internal, for GameObject and Component.
    void OnComponentAttached(Component* c);
    void OnActivated(GameObject* root);
    void OnDeactivated(GameObject* root);
    void OnComponentEnabledChanged(Component* c);
    void RequestDestroy(GameObject* o);
    void RequestDestroy(Component* c);
    void DestroyNow(GameObject* o);  // scene unloads
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(Component* owner);
    int RunningRoutineCount() const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }

private:
    // Calls a phase on every system there was as the phase began. A system added meanwhile (a
    // tween's first use adds the tween system, maybe from a state entered after the routines) is
    // called from the next phase on, and the walk never holds on to the list while it grows.
    template <class Phase>
    void EachSystem(Phase phase) {
        const size_t count = systems_.size();
        for (size_t i = 0; i < count; ++i) phase(*systems_[i]);
    }

    void Wake(Component* c);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void RunStarts();
    void RunRoutines();
    void Resume(const std::shared_ptr<RoutineState>& st);
    void KillRoutine(RoutineState& st);
    void FlushDestroys();
    void TearDown(GameObject* o);
    void TearDown(Component* c);
    void CompactComponents();

    std::unique_ptr<SceneManager> scenes_;
    TimeState time_;
    InputState input_;
    AppInfo app_;
    bool applicationPaused_ = false;
    bool applicationFocused_ = true;
    std::unique_ptr<KeyValueStore> store_ = std::make_unique<MemoryStore>();
    std::unique_ptr<Haptics> haptics_ = std::make_unique<LoggedHaptics>();
    std::vector<std::unique_ptr<FrameSystem>> systems_;

    std::vector<Component*> components_;  // every live component, in creation order
    uint64_t componentsTaken_ = 0;
    // Of those, the ones enabled on an active object (OnEnable delivered), and of these the ones
    // still waiting for Start: what the frame walks. Parked pieces are in neither.
    ComponentWalk enabled_{1024};
    ComponentWalk awaitingStart_{256};
    std::vector<Component*> pendingBuild_;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
