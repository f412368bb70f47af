#pragma once
// Components give objects behaviour. Every callback is optional; see game_object.hpp for the
// order in which the runtime calls them.

#include <cstdint>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider;
class Component;
bool RunnableComponent(const Component* c);

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and has lived no lifecycle.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    bool HasGameObject() const { return gameObject_ != nullptr; }

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines run once per frame after Update and stop when this object is deactivated or
    // destroyed. Starting runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // For Instantiate: components that can be copied say so with FLOATWELL_COPYABLE.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a copy is complete: point the copy's references at the copies of their targets.
    virtual void OnCloned(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class ComponentWalk;
    friend bool RunnableComponent(const Component*);
    GameObject* gameObject_ = nullptr;
    uint64_t order_ = 0;  // when the runtime took it in: the order every frame calls go in
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool registered_ = false;
    // It has started a routine at some time: the others (most pooled pieces) have none to stop
    // when they are switched off.
    bool startedRoutines_ = false;
};

// The usual base of game components (the name game code expects).
using Behaviour = Component;

}  // namespace engine

// Lets Instantiate copy a component: put FLOATWELL_COPYABLE(MyComponent) in its class body.
#define FLOATWELL_COPYABLE(Type)                                 \
    std::unique_ptr<engine::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                    \
    }
