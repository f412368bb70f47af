#pragma once
// Stacks the active children of an object from the top down (or from left to right), each at
// its own height (width), and can size the object to fit them: what a scroll view's list of rows
// needs. Arranges in LateUpdate, and at once through Arrange().

#include "engine/core/component.hpp"

namespace engine {

class LayoutGroup : public Component {
public:
    FLOATWELL_COPYABLE(LayoutGroup)

    enum class Axis { Vertical, Horizontal };

    Axis axis = Axis::Vertical;
    float spacing = 0.f;
    float paddingStart = 0.f;  // top, or left
    float paddingEnd = 0.f;    // bottom, or right
    // Stretch the children across the other axis.
    bool stretchAcross = true;
    // Set this object's size along the axis to the children's total.
    bool fitContent = true;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine
