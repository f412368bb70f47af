#pragma once
// Scene objects: a name, a tag, an active flag, a transform, ordered children and components.
//
// Lifecycle of a component, in order: Awake (when it first lives in an active hierarchy),
// OnEnable, Start (before its first Update, also for components made mid-frame), then every
// frame Update, every physics step FixedUpdate, after all updates LateUpdate; OnDisable when it
// or its object stops being active; OnDestroy when it is destroyed. Destruction is deferred to
// the end of the frame; until then the object still answers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Component;
class Scene;
class CloneMap;

class GameObject : public Object {
public:
    // Creates an object in the scene being built or, outside a build, in the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Finds the first active object with that name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    int childCapacity() const { return static_cast<int>(children_.capacity()); }
    // Makes room for `count` children, so parenting objects here later allocates nothing.
    void ReserveChildren(int count) {
        if (count > 0) children_.reserve(static_cast<size_t>(count));
    }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(std::string_view name) const;            // direct child
    GameObject* FindDescendant(std::string_view name) const;       // depth-first, any depth
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> CloneTree(CloneMap& map) const;
    static void CloneComponents(const GameObject& original, GameObject& copy, CloneMap& map,
                                std::vector<Component*>& made);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Maps the objects and components of a template to their copies while a copy is being made, so
// a copied component can point at the copies of what its original pointed at.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { pairs_.push_back({original, copy}); }
    Object* Find(const Object* original) const {
        for (auto& p : pairs_)
            if (p.first == original) return p.second;
        return nullptr;
    }
    // The copy's counterpart of `ref` when it pointed inside the copied tree, else `ref` itself.
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (!target) return ref;
        if (Object* copy = Find(target)) return Ref<T>(dynamic_cast<T*>(copy));
        return ref;
    }
    template <class T>
    T* Remap(T* target) const {
        if (!target) return target;
        if (Object* copy = Find(target)) return dynamic_cast<T*>(copy);
        return target;
    }

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Copies a template with all its children and components. The copy is made in the scene being
// built or the active scene (or under `parent`), and awakes as a whole once it is complete.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Destruction happens at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps the object (a root) alive across scene unloads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
