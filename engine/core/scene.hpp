#pragma once
// Scenes: named sets of root objects, built by registered builder functions and loaded
// asynchronously, singly (replacing every other scene) or additively.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
GameObject* Instantiate(const GameObject&, GameObject*);
void DontDestroyOnLoad(GameObject*);

class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // The root at `index` (0 to rootCount() - 1), without building a list: for walks that run
    // every frame.
    GameObject* GetRoot(int index) const { return roots_[static_cast<size_t>(index)].get(); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Runtime;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int handle_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A load or unload in progress. Loads climb to 0.9 over a few frames, hold there until
// `allowSceneActivation`, then build the scene and finish with progress 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    bool isUnload() const { return unload_; }
    // Runs when the operation completes; at once if it already has.
    void AddCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool unload_ = false;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Null (with an error line) for a scene name nobody registered.
    AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    // Loads at the next scene-load step without holding activation (what a plain load does).
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;  // a loaded scene, or null
    int sceneCount() const;                              // loaded scenes, survivors excluded
    std::vector<Scene*> LoadedScenes() const;            // in load order, survivors excluded
    Scene* SurvivorScene() const { return survivors_.get(); }
    // Where new objects go right now: the scene being built, else the active one.
    Scene* TargetScene();

    // Notifications.
    std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
    std::vector<std::function<void(const std::string&)>> sceneUnloaded;

    // The runtime's scene-load step, once per frame.
    void Step();
    // Makes a scene outside of any load, for tests and tools.
    Scene* CreateScene(std::string name);
    void UnloadAllImmediately();

private:
    void Activate(AsyncOperation& op);
    void FinishUnload(AsyncOperation& op);
    void DestroyScene(Scene* scene);

    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<AsyncOperationPtr> operations_;
    int nextHandle_ = 1;
};

}  // namespace engine
