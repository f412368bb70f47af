/*
 * Keeps components sorted by order_ for binary search, and adjusts cursor_ when the list changes
 * mid-walk.
 */
#include "engine/core/component_walk.hpp"

#include <algorithm>

#include "engine/core/component.hpp"

namespace engine {

std::vector<Component*>::iterator ComponentWalk::Place(const Component* c) {
    return std::lower_bound(
        items_.begin(), items_.end(), c->order_,
        [](const Component* item, uint64_t order) { return item->order_ < order; });
}

void ComponentWalk::Add(Component* c) {
    const auto at = Place(c);
    if (at != items_.end() && *at == c) return;
    const size_t index = static_cast<size_t>(at - items_.begin());
    items_.insert(at, c);
    // Inserting at 1 with the cursor at 2 makes it 3, still the same component.
    if (walking_ && index <= cursor_) ++cursor_;
}

void ComponentWalk::Remove(const Component* c) {
    const auto at = Place(c);
    if (at == items_.end() || *at != c) return;
    const size_t index = static_cast<size_t>(at - items_.begin());
    items_.erase(at);
    // Removing the current entry puts the cursor one before its successor.
    if (walking_ && index <= cursor_) --cursor_;
}

}  // namespace engine
