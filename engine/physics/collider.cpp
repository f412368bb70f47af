#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

namespace {
PhysicsSystem* CurrentPhysics() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().GetSystem<PhysicsSystem>();
}
}  // namespace

Collider::~Collider() {
    // Normally OnDestroy has let go already; this covers a collider deleted without one.
    if (handle_.system) handle_.system->Forget(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled())
                return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem* physics = CurrentPhysics();
    // An entry held by a world that is not this runtime's is of no use any more.
    if (handle_.system && handle_.system != physics) handle_.system->Forget(this);
    if (physics) physics->Add(this);
}

void Collider::OnDisable() {
    if (handle_.system) handle_.system->Remove(this);
}

void Collider::OnDestroy() {
    if (handle_.system) handle_.system->Forget(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = CurrentPhysics()) physics->BodiesChanged();
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = CurrentPhysics()) physics->BodiesChanged();
}

}  // namespace engine
