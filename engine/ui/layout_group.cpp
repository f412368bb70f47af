/*
 * Walks the children in order with a running cursor, sets each one's anchors, pivot and position
 * from it, then gives the final cursor to the object as its size.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

void LayoutGroup::Arrange() {
    const bool vertical = axis == Axis::Vertical;
    float cursor = paddingStart;
    bool first = true;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        // Spacing goes only between placed children, so skipped ones leave no gap. With
        // paddingStart 10, spacing 5 and two rows of 40, the rows sit at -10 and -55 and the
        // cursor ends at 95.
        if (!first) cursor += spacing;
        first = false;
        // The anchors meet in one point along the axis, so sizeDelta is the child's full length
        // there.
        glm::vec2 size = rt->sizeDelta;
        if (vertical) {
            rt->pivot = {0.5f, 1.f};
            rt->anchorMin = {stretchAcross ? 0.f : 0.5f, 1.f};
            rt->anchorMax = {stretchAcross ? 1.f : 0.5f, 1.f};
            rt->anchoredPosition = {stretchAcross ? 0.f : rt->anchoredPosition.x, -cursor};
            if (stretchAcross) rt->sizeDelta.x = 0;
            cursor += size.y;
        } else {
            rt->pivot = {0.f, 0.5f};
            rt->anchorMin = {0.f, stretchAcross ? 0.f : 0.5f};
            rt->anchorMax = {0.f, stretchAcross ? 1.f : 0.5f};
            rt->anchoredPosition = {cursor, stretchAcross ? 0.f : rt->anchoredPosition.y};
            if (stretchAcross) rt->sizeDelta.y = 0;
            cursor += size.x;
        }
    }
    cursor += paddingEnd;
    if (!fitContent) return;
    if (auto* self = GetComponent<RectTransform>())
        self->SetSizeWithCurrentAnchors(vertical ? RectAxis::Vertical : RectAxis::Horizontal,
                                        cursor);
}

}  // namespace engine
