/*
 * Keeps the list of scenes and a queue of load and unload operations that Step advances. The async
 * calls only check the name and queue an operation; Step later hands it to Activate or
 * FinishUnload, which do the work, mark it done and run its callbacks. A scene built by a load
 * counts as loaded only after its builder has returned. The survivor scene is held outside
 * scenes_, so name lookups, counts and single-mode loads pass over it.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/event_log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

namespace {
// A load takes this many frames to reach 0.9, as a real load spreads over frames.
constexpr int kLoadFrames = 3;
constexpr const char* kSurvivorSceneName = "DontDestroyOnLoad";
}  // namespace

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
// Defined here, where GameObject is a complete type, because destroying roots_ deletes the objects
// it owns.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// A callback added after completion runs before this returns, since the stored list is run just
// once.
void AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_.push_back(std::move(callback));
}

// The survivor scene takes handle 0; nextHandle_ starts at 1, so no other scene shares it.
SceneManager::SceneManager()
    : survivors_(std::make_unique<Scene>(kSurvivorSceneName, 0)) {
    survivors_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

// A second registration under the same name replaces the builder. Activate looks the builder up by
// name, so a load already queued uses the replacement.
void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& b : builders_) {
        if (b.first == name) {
            b.second = std::move(builder);
            return;
        }
    }
    builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(builders_.begin(), builders_.end(), [&](auto& b) { return b.first == name; });
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Error: no scene named " + std::string(name) + " is registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    op->framesLeft_ = kLoadFrames;
    // The queue shares ownership, so the load goes on even if the caller drops the returned
    // pointer, as LoadScene does.
    operations_.push_back(op);
    return op;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene || scene->unloading_) {
        Log::Warning("Scene to unload is not loaded: " + std::string(name));
        return nullptr;
    }
    // Makes a repeated request fail the check above, and tells FinishUnload which scene to destroy
    // if several share the name.
    scene->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->unload_ = true;
    op->framesLeft_ = 1;
    operations_.push_back(op);
    return op;
}

// Refuses null, the survivor scene and a scene whose builder is still running. Choosing the scene
// that is already active succeeds without a second event.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == survivors_.get()) return false;
    if (active_ != scene) {
        active_ = scene;
        events::Event(events::EventKind::SCENE)
            .Field("event", "active")
            .Field("name", scene->name_)
            .Emit();
    }
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(), [](auto& s) { return s->loaded_; }));
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

// The scene under construction wins over the active one, so objects a builder makes land in its
// own scene. The fallback scene becomes active in CreateScene, so later calls reuse it.
Scene* SceneManager::TargetScene() {
    if (building_) return building_;
    if (active_) return active_;
    // Before any scene exists, objects still need a home.
    return CreateScene("Untitled");
}

Scene* SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    Scene* s = scenes_.back().get();
    s->loaded_ = true;
    if (!active_) active_ = s;
    return s;
}

// Destroys the roots from last to first, then frees the scene, so the pointer is dangling on
// return. The loop relies on DestroyNow taking each root out of roots_.
void SceneManager::DestroyScene(Scene* scene) {
    Runtime& rt = Runtime::Current();
    while (!scene->roots_.empty()) rt.DestroyNow(scene->roots_.back().get());
    scene->loaded_ = false;
    // Copied because the erase below frees the scene while the event and handlers still need its
    // name.
    std::string name = scene->name_;
    if (active_ == scene) active_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; }),
                  scenes_.end());
    // Falls back to the earliest scene still loaded, without an "active" event; with none left,
    // active_ stays null.
    if (!active_) {
        for (auto& s : scenes_)
            if (s->loaded_) {
                active_ = s.get();
                break;
            }
    }
    events::Event(events::EventKind::SCENE).Field("event", "unloaded").Field("name", name).Emit();
    // Iterates over a copy, so a handler may add or remove handlers without upsetting the loop.
    auto handlers = sceneUnloaded;
    for (auto& h : handlers) h(name);
}

void SceneManager::UnloadAllImmediately() {
    while (!scenes_.empty()) DestroyScene(scenes_.back().get());
    Runtime& rt = Runtime::Current();
    while (!survivors_->roots_.empty()) rt.DestroyNow(survivors_->roots_.back().get());
    // Pending operations are dropped unfinished: their completion callbacks do not run.
    operations_.clear();
}

void SceneManager::Activate(AsyncOperation& op) {
    Runtime& rt = Runtime::Current();
    if (op.mode_ == LoadSceneMode::Single) {
        // Gathered first, because DestroyScene erases from scenes_ and would invalidate a loop
        // over it.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s->loaded_) old.push_back(s.get());
        for (Scene* s : old) DestroyScene(s);
    }
    scenes_.push_back(std::make_unique<Scene>(op.sceneName_, nextHandle_++));
    Scene* scene = scenes_.back().get();
    // A copy, so the running builder survives a RegisterScene call that replaces it or reallocates
    // builders_.
    SceneBuilder builder;
    for (auto& b : builders_)
        if (b.first == op.sceneName_) builder = b.second;

    // Saved and restored below, so a build started inside another one hands the target back to the
    // outer scene.
    Scene* outer = building_;
    building_ = scene;
    rt.BeginBuild();
    builder(*scene);
    scene->loaded_ = true;
    // An additive load takes over only when no scene is active. active_ is set before EndBuild, so
    // whatever that runs already sees the new scene as active.
    bool becomesActive = op.mode_ == LoadSceneMode::Single || !active_;
    if (becomesActive) active_ = scene;
    rt.EndBuild();
    building_ = outer;
    events::Event(events::EventKind::SCENE)
        .Field("event", "loaded")
        .Field("name", scene->name_)
        .Emit();
    if (becomesActive)
        events::Event(events::EventKind::SCENE)
            .Field("event", "active")
            .Field("name", scene->name_)
            .Emit();

    op.progress_ = 1.f;
    // Set before any callback runs: AddCompleted then calls a late callback directly instead of
    // adding to the list.
    op.done_ = true;
    auto handlers = sceneLoaded;
    for (auto& h : handlers) h(*scene, op.mode_);
    auto callbacks = std::move(op.completed_);
    op.completed_.clear();
    for (auto& cb : callbacks) cb(op);
}

void SceneManager::FinishUnload(AsyncOperation& op) {
    for (auto& s : scenes_) {
        if (s->loaded_ && s->name_ == op.sceneName_ && s->unloading_) {
            DestroyScene(s.get());
            // Leaving the loop at once is required, since DestroyScene has just erased from the
            // vector being walked. If a single-mode load removed the scene earlier, nothing
            // matches and the operation still completes.
            break;
        }
    }
    op.progress_ = 1.f;
    op.done_ = true;
    auto callbacks = std::move(op.completed_);
    op.completed_.clear();
    for (auto& cb : callbacks) cb(op);
}

void SceneManager::Step() {
    // Loads activate in the order they were asked for; one held at 0.9 holds the later ones.
    bool blocked = false;
    // By index over the loads queued before this step: activating a scene may queue more (they
    // step from the next frame), and copying the list would cost an allocation every frame.
    const size_t queued = operations_.size();
    for (size_t i = 0; i < queued && i < operations_.size(); ++i) {
        // Holds a reference of its own, so the operation outlives a callback that clears the
        // queue; the size check in the loop condition covers the shortened list.
        AsyncOperationPtr op = operations_[i];
        if (op->done_) continue;
        if (op->unload_) {
            // Unloads ignore `blocked`, so a load held at 0.9 does not delay them.
            if (--op->framesLeft_ <= 0) FinishUnload(*op);
            continue;
        }
        // With 3 frames, progress goes 0.3, 0.6, 0.9 over three steps, and activation comes in the
        // fourth at the earliest. Loads behind a blocked one still count down here; only their
        // activation waits.
        if (op->framesLeft_ > 0) {
            --op->framesLeft_;
            // Exactly 0.9 once loaded: callers wait for progress >= 0.9 before they allow activation.
            op->progress_ = op->framesLeft_ == 0 ? 0.9f : 0.9f * static_cast<float>(kLoadFrames - op->framesLeft_) / kLoadFrames;
            blocked = true;
            continue;
        }
        if (blocked || !op->allowSceneActivation) {
            blocked = true;
            continue;
        }
        Activate(*op);
    }
    operations_.erase(std::remove_if(operations_.begin(), operations_.end(), [](auto& o) { return o->done_; }),
                      operations_.end());
}

}  // namespace engine
