#pragma once
// Which collider pairs touch, step after step, and which of them began to touch in this step.
// Colliders are named by their registration number (renewed each time a collider enters the
// world, so one that leaves and comes back starts afresh) and by the slot the world keeps it in.
//
// One step: BeginStep; for each collider of each moving body, Met for every collider it met on
// the way and Touching for those it overlaps where it is now, then EndBodyCollider; EndStep.
// A pair is entered when it is met and did not touch at the end of the previous step, once even
// if both sides are bodies; it keeps touching only while it overlaps at the end of a step.
// Nothing here allocates once the buffers have grown to the largest step seen.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

struct TriggerEnter {
    int slotA = -1;  // the moving body's collider
    uint32_t idA = 0;
    int slotB = -1;  // what it met
    uint32_t idB = 0;
    float fraction = 0.f;  // how far along the body's move, for the order of entry
};

class TriggerContacts {
public:
    // Room for every pair of a busy slide, so a step does not grow the lists.
    TriggerContacts() {
        touching_.reserve(128);
        next_.reserve(128);
        enters_.reserve(32);
    }
    void BeginStep();
    void Met(int slotA, uint32_t idA, int slotB, uint32_t idB, float fraction);
    void Touching(uint32_t idA, uint32_t idB);
    // The entries of one body collider go in the order it met them along its way.
    void EndBodyCollider();
    void EndStep();

    std::span<const TriggerEnter> Enters() const { return enters_; }
    bool WasTouching(uint32_t idA, uint32_t idB) const;
    int TouchingCount() const { return static_cast<int>(touching_.size()); }

private:
    static uint64_t Key(uint32_t a, uint32_t b);
    std::vector<uint64_t> touching_;  // sorted: the pairs touching at the end of the last step
    std::vector<uint64_t> next_;      // being gathered in this step
    std::vector<TriggerEnter> enters_;
    size_t colliderStart_ = 0;
};

// Calls OnTriggerEnter(other) on every enabled component of `target` while `live()` holds, so a
// handler that disables either collider or deactivates an object stops the rest of the delivery.
// Indexing keeps it safe when a handler adds components to the object.
template <class Live>
void SendTriggerEnter(GameObject& target, Collider& other, Live&& live) {
    const auto& components = target.components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!live()) return;
        Component* c = components[i].get();
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested()) c->OnTriggerEnter(other);
    }
}

}  // namespace engine
