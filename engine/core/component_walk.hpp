#pragma once
// Components in the order they were made, walked by index while the walk itself makes some join
// and others leave (an Update that activates an object, a Start that disables its own): one that
// joins ahead of the walk is met in it, one that joins behind it is not, and no entry is met twice
// or skipped. The runtime keeps two: the components that are enabled on an active object, which
// the frame's FixedUpdate, Update and LateUpdate walk, and those of them still waiting for their
// Start. So a frame costs what runs in it, not what lies parked in the pools.

#include <cstddef>
#include <vector>

namespace engine {

class Component;

class ComponentWalk {
public:
    explicit ComponentWalk(size_t reserve) { items_.reserve(reserve); }

    bool empty() const { return items_.empty(); }
    // Adds `c` at its place in creation order; nothing if it is there already.
    void Add(Component* c);
    // Nothing if `c` is not there.
    void Remove(const Component* c);

    // Calls `visit` for each entry in order; not to be nested.
    template <class Visit>
    void Walk(Visit&& visit) {
        walking_ = true;
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_) visit(items_[cursor_]);
        walking_ = false;
    }

private:
    std::vector<Component*>::iterator Place(const Component* c);

    std::vector<Component*> items_;
    bool walking_ = false;
    // The entry being visited. An entry added or removed at or before it shifts it; unsigned
    // arithmetic wraps, so the entry at 0 removing itself leaves the walk at 0 for the next.
    size_t cursor_ = 0;
};

}  // namespace engine
