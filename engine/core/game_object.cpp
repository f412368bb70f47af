/*
 * Keeps the tree of scene objects: a placed object is owned by its parent's child list or its
 * scene's root list, and moves between them as a unique_ptr. Reparenting goes through
 * DetachFromOwner and AdoptChild, which leave the active flags stale until
 * RefreshActiveInHierarchy runs; only then is the runtime told of a change. Instantiate copies in
 * passes inside one build: objects first, then components, then the references between them.
 * Destruction is only requested here, from the runtime.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Components before children, each list from the back, so nothing outlives what it was
    // attached to.
    while (!components_.empty()) components_.pop_back();
    while (!children_.empty()) children_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        Scene* scene = Runtime::Current().scenes().TargetScene();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    raw->RefreshActiveInHierarchy();
    return raw;
}

namespace {
// Tests the object before its children, depth first. An inactive object hides its whole subtree,
// and an empty name or tag is a criterion not in use.
GameObject* FindIn(GameObject* o, std::string_view name, std::string_view tag) {
    if (!o->activeInHierarchy()) return nullptr;
    if ((!name.empty() && o->name() == name) || (!tag.empty() && o->tag() == tag)) return o;
    for (auto& c : o->children())
        if (GameObject* f = FindIn(c.get(), name, tag)) return f;
    return nullptr;
}
GameObject* FindEverywhere(std::string_view name, std::string_view tag) {
    auto& sm = Runtime::Current().scenes();
    auto scenes = sm.LoadedScenes();
    if (sm.SurvivorScene()) scenes.push_back(sm.SurvivorScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* f = FindIn(root, name, tag)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) { return FindEverywhere(name, {}); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return FindEverywhere({}, tag); }

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Depth first, inactive objects included, the object itself not tested: with children A and X, an
// X below A is found before the direct child X.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* f = c->FindDescendant(name)) return f;
    }
    return nullptr;
}

// Under an inactive parent only activeSelf_ changes and the runtime hears nothing; the flag counts
// once the parent is active. Refreshing the subtree first lets code the runtime calls read final
// flags.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    if (!was && activeInHierarchy_) Runtime::Current().OnActivated(this);
    if (was && !activeInHierarchy_) Runtime::Current().OnDeactivated(this);
}

void GameObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// The object must be in its owner's list, as the search result is used unchecked. scene_ keeps its
// old value for the caller to replace, and dropping the returned pointer destroys the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

// Leaves the active flags to the caller. With 3 children, index 3 inserts at the end; 4 or -1
// appends, which gives the same place.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->transform_.Changed();
    child->SetSceneRecursive(scene_);
    if (index < 0 || index > childCount()) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so an object cannot go under itself either; a ring of
    // objects owning each other would hang from no scene.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent " + name_ + " under its own descendant");
            return;
        }
    }
    // The world pose is only worth working out when it is kept: pooled pieces move under a new
    // parent with their local pose as it is, many a frame.
    glm::vec3 pos{0.f}, scale{1.f};
    glm::quat rot{1.f, 0.f, 0.f, 0.f};
    if (worldPositionStays) {
        pos = transform_.position();
        rot = transform_.rotation();
        scale = transform_.lossyScale();
    }
    bool was = activeInHierarchy_;
    Scene* scene = scene_;
    auto owned = DetachFromOwner();
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        // It becomes a root of the scene it was already in, not of the target scene.
        scene->roots_.push_back(std::move(owned));
        transform_.Changed();
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.f);
        // Local scale is world scale over the parent's: 2 under a parent of 4 gives 0.5. The floor
        // of 1e-6 avoids a division by zero under a parent scaled to nothing.
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    RefreshActiveInHierarchy();
    if (!was && activeInHierarchy_) Runtime::Current().OnActivated(this);
    if (was && !activeInHierarchy_) Runtime::Current().OnDeactivated(this);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D, then
// B C A D. Values out of range are clamped to the ends.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = GetSiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::Current().OnComponentAttached(raw);
}

// Copies objects without components; the copies have no scene and are not yet active in the
// hierarchy, which Instantiate settles once the tree has its place.
std::unique_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
    auto copy = std::unique_ptr<GameObject>(new GameObject(name_));
    map.Add(this, copy.get());
    copy->tag_ = tag_;
    copy->activeSelf_ = activeSelf_;
    copy->transform_.SetLocalPosition(transform_.localPosition());
    copy->transform_.SetLocalRotation(transform_.localRotation());
    copy->transform_.SetLocalScale(transform_.localScale());
    for (auto& child : children_) {
        auto c = child->CloneTree(map);
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

// Walks both trees by child index, so the copy must still have the original's shape.
void GameObject::CloneComponents(const GameObject& original, GameObject& copy, CloneMap& map,
                                 std::vector<Component*>& made) {
    for (auto& c : original.components()) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            // With no pair in the map, Remap leaves references to the skipped component pointing
            // at the original.
            Log::Warning("A component of " + original.name() + " cannot be copied and was left out");
            continue;
        }
        map.Add(c.get(), cc.get());
        made.push_back(cc.get());
        copy.Attach(std::move(cc));
    }
    for (int i = 0; i < original.childCount(); ++i)
        CloneComponents(*original.GetChild(i), *copy.GetChild(i), map, made);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Runtime& rt = Runtime::Current();
    rt.BeginBuild();
    CloneMap map;
    auto tree = original.CloneTree(map);
    GameObject* raw = tree.get();
    if (parent) {
        parent->AdoptChild(std::move(tree));
    } else {
        Scene* scene = rt.scenes().TargetScene();
        raw->SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(tree));
    }
    raw->RefreshActiveInHierarchy();
    std::vector<Component*> made;
    GameObject::CloneComponents(original, *raw, map, made);
    // Only now is the map complete: a component may refer to one later in the tree.
    for (Component* c : made) c->OnCloned(map);
    rt.EndBuild();
    return raw;
}

void Destroy(GameObject* object) {
    if (object) Runtime::Current().RequestDestroy(object);
}
void Destroy(Component* component) {
    if (component) Runtime::Current().RequestDestroy(component);
}

// Moves the whole tree from its topmost object, whichever part was passed. The detach comes before
// scene_ changes, because it looks the root up in the old scene's list.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Scene* survivors = Runtime::Current().scenes().SurvivorScene();
    if (root->scene() == survivors) return;
    auto owned = root->DetachFromOwner();
    owned->SetSceneRecursive(survivors);
    survivors->roots_.push_back(std::move(owned));
}

}  // namespace engine
