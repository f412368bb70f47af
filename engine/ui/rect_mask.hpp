#pragma once
// Clips everything below it to its rectangle, for drawing and for pointer hits alike (a scroll
// view's viewport). Clipping is by the axis-aligned screen bounds of the rectangle.

#include "engine/core/component.hpp"

namespace engine {

class RectMask : public Component {
public:
    FLOATWELL_COPYABLE(RectMask)
};

}  // namespace engine
