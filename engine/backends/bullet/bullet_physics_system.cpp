// PhysicsSystem over the Bullet world: colliders come and go with OnEnable and OnDisable, and
// each fixed step tests every body and then delivers the trigger entries.

#include "engine/backends/bullet/bullet_world.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Add(Collider* c) {
    if (!c) return;
    int index = c->handle_.system == this ? c->handle_.slot : -1;
    if (index < 0) {
        index = impl_->NewSlot(c);
        if (index < 0) return;
        c->handle_.system = this;
        c->handle_.slot = index;
    }
    PhysicsSlot& s = *impl_->slots[index];
    if (s.inWorld) return;
    s.id = ++impl_->nextId;
    s.body = c->attachedRigidbody();
    // A body that appears (or reappears after a teleport while parked) is tested from here on.
    s.hasPrevious = false;
    s.inWorld = true;
    // It joins Bullet's world at the next sync, which comes before any query, where it is by
    // then: a pooled piece is switched on first and moved into place after, and pieces a pool
    // makes and parks at once never reach Bullet at all.
    s.posed = false;
    impl_->active.push_back(index);
}

void PhysicsSystem::Remove(Collider* c) {
    if (!c || c->handle_.system != this) return;
    const int index = c->handle_.slot;
    PhysicsSlot& s = *impl_->slots[index];
    if (!s.inWorld) return;
    s.inWorld = false;
    s.posed = false;
    if (s.added) impl_->leaving.push_back(index);
    auto& active = impl_->active;
    active.erase(std::find(active.begin(), active.end(), index));
}

void PhysicsSystem::Forget(Collider* c) {
    if (!c || c->handle_.system != this) return;
    Remove(c);
    const int index = c->handle_.slot;
    PhysicsSlot& s = *impl_->slots[index];
    // Its slot may serve another collider before the next sync.
    impl_->Leave(s);
    s.collider = nullptr;
    impl_->freeSlots.push_back(index);
    c->handle_.system = nullptr;
    c->handle_.slot = -1;
}

int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(impl_->active.size());
}

void PhysicsSystem::BodiesChanged() {
    impl_->bodiesDirty = true;
}

std::span<const RaycastHit> PhysicsSystem::SphereCastAll(const glm::vec3& origin, float radius,
                                                         const glm::vec3& direction,
                                                         float maxDistance) {
    return impl_->SphereCast(origin, radius, direction, maxDistance);
}

void PhysicsSystem::FixedStep() {
    Impl& w = *impl_;
    w.SyncAll();
    w.Rebalance();
    w.contacts.BeginStep();
    // Index: no collider comes or goes while the world is asked, but stay safe if one does.
    for (size_t i = 0; i < w.active.size(); ++i) {
        const int index = w.active[i];
        if (w.slots[index]->body) w.TestBody(index);
    }
    w.contacts.EndStep();

    // Handlers may disable colliders, deactivate objects or move them; each delivery checks
    // that both colliders are still in the world as the ones that met.
    const auto enters = w.contacts.Enters();
    for (const TriggerEnter& e : enters) {
        auto live = [&] {
            PhysicsSlot* a = w.Live(e.slotA, e.idA);
            PhysicsSlot* b = w.Live(e.slotB, e.idB);
            return a && b && !a->collider->gameObject().IsDestroyRequested() &&
                   !b->collider->gameObject().IsDestroyRequested();
        };
        if (!live()) continue;
        Collider* a = w.slots[e.slotA]->collider;
        Collider* b = w.slots[e.slotB]->collider;
        SendTriggerEnter(a->gameObject(), *b, live);
        SendTriggerEnter(b->gameObject(), *a, live);
    }
}

}  // namespace engine
