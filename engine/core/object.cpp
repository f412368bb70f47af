/*
 * Gives each live Object a slot in one shared registry, plus the generation that slot had when it
 * was taken. A weak reference stores both numbers, and LookupObject returns the object only while
 * they still match. Slots are reused, most recently freed first.
 */
#include "engine/core/object.hpp"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void Acquire(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& reg = TheRegistry();
    if (reg.free.empty()) {
        reg.slots.push_back({});
        slot = static_cast<uint32_t>(reg.slots.size() - 1);
    } else {
        slot = reg.free.back();
        reg.free.pop_back();
    }
    reg.slots[slot].object = object;
    generation = reg.slots[slot].generation;
}
}  // namespace

Object::Object() { Acquire(this, slot_, generation_); }
// The source is ignored on purpose: the copy takes its own slot and starts with no destroy
// request.
Object::Object(const Object&) { Acquire(this, slot_, generation_); }

Object::~Object() {
    auto& reg = TheRegistry();
    Slot& s = reg.slots[slot_];
    s.object = nullptr;
    // A new generation makes every outstanding Ref to this slot read as null.
    ++s.generation;
    reg.free.push_back(slot_);
}

namespace detail {
Object* LookupObject(uint32_t slot, uint32_t generation) {
    auto& reg = TheRegistry();
    if (slot >= reg.slots.size()) return nullptr;
    const Slot& s = reg.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
