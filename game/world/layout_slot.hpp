#pragma once
// Where a part of a screen sits on its parent: the anchor (which is also its pivot), the offset
// from it and the size, in canvas units of the 1080 x 1920 reference screen. Each screen names
// its slots in one table, so its layout reads in one place.

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.hpp"

namespace world {

struct Slot {
    glm::vec2 anchor, at, size;
};

constexpr Slot Square(glm::vec2 anchor, glm::vec2 at, float side) {
    return {anchor, at, {side, side}};
}

inline void Put(engine::RectTransform* rect, const Slot& slot) {
    rect->Place(slot.anchor, slot.at, slot.size);
}

}  // namespace world
