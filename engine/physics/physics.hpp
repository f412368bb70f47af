#pragma once
// Colliders, moving bodies, sphere casts and trigger entries: the physics queries the game asks
// of the runtime. There are no dynamics: game code moves every object itself, and the physics
// world only answers "what does this touch". The collision backend stays behind this header.
//
// When it runs in the frame: colliders follow their objects' transforms at each fixed step and
// before each query. Trigger detection runs after each round of FixedUpdate (FrameSystem::
// FixedStep). A body's trigger test covers the whole way it moved since its previous test, so a
// fast body at a low frame rate still enters every volume it passed through.
//
// A trigger entry calls OnTriggerEnter(other) on every enabled component of each collider's own
// object (not on a parent that holds the body): put the component that reacts on the object
// that carries the collider. Entries are gathered first and delivered after the test, so a
// handler may move, disable or deactivate anything; an entry whose collider was disabled or
// whose object was deactivated or destroyed in the meantime is not delivered.

#include <glm/glm.hpp>
#include <memory>
#include <span>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class PhysicsSystem;

// Where a collider's entry lives in the physics world. A copied collider (Instantiate) is a new
// collider with no entry yet, so copying gives an empty handle.
struct PhysicsHandle {
    PhysicsSystem* system = nullptr;
    int slot = -1;
    PhysicsHandle() = default;
    PhysicsHandle(const PhysicsHandle&) {}
    PhysicsHandle& operator=(const PhysicsHandle&) { return *this; }
};

// A shape on an object. Enabled colliders on active objects are in the physics world; parked
// (inactive) pieces are not. A trigger collider reports entries and never blocks anything.
class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger = false;
    glm::vec3 center{0.f};  // local offset of the shape from the object's origin

    // The moving body this collider belongs to (on its object or a parent), if any.
    class Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the backend: bumped whenever the shape's size changes.
    int shapeVersion() const { return shapeVersion_; }

protected:
    void ShapeChanged() { ++shapeVersion_; }

private:
    friend class PhysicsSystem;
    int shapeVersion_ = 0;
    PhysicsHandle handle_;
};

class SphereCollider : public Collider {
public:
    FLOATWELL_COPYABLE(SphereCollider)
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    FLOATWELL_COPYABLE(BoxCollider)
    const glm::vec3& size() const { return size_; }  // full extents, local units
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }

private:
    glm::vec3 size_{1.f};
};

// Marks an object that game code moves (the player, the reveal volume ahead of it). Trigger
// entries are only detected between the colliders of a body and the colliders of anything else
// (another body's or a static one), when at least one of the two is a trigger. Only an enabled
// Rigidbody makes a body; a body's first test after it (or its collider) is enabled starts where
// it is then, so parking and placing a body elsewhere is no move through what lies between.
class Rigidbody : public Component {
public:
    FLOATWELL_COPYABLE(Rigidbody)
    bool isKinematic = true;

    // A body that comes or goes changes which colliders move with it.
    void OnEnable() override;
    void OnDisable() override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.f;  // along the cast; 0 for colliders overlapping the sphere at its start
    glm::vec3 point{0.f};  // world contact point (the sphere's centre for initial overlaps)
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

namespace Physics {
// Every collider (triggers included) that a sphere of `radius` touches while it moves from
// `origin` along `direction` for `maxDistance` units: those already overlapping at the start
// first, then in order of distance (ties in the order the colliders were enabled). The span
// lives in a reused buffer and stays valid until the next cast. Without a physics system the
// cast logs one warning per runtime and finds nothing.
std::span<const RaycastHit> SphereCastAll(const glm::vec3& origin, float radius,
                                          const glm::vec3& direction, float maxDistance);
}  // namespace Physics

// The physics world as a frame system; the app and the tests add one to the runtime before
// building any scene: colliders join the world when they are enabled.
class PhysicsSystem : public FrameSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    void FixedStep() override;
    std::span<const RaycastHit> SphereCastAll(const glm::vec3& origin, float radius,
                                              const glm::vec3& direction, float maxDistance);
    // For the colliders' OnEnable/OnDisable.
    void Add(Collider* c);
    void Remove(Collider* c);
    int ColliderCount() const;
    // For Rigidbody: the colliders' bodies are looked up again before the next test.
    void BodiesChanged();
    // For the colliders' OnDestroy: drops the entry kept for a collider that may come back.
    void Forget(Collider* c);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
