/*
 * Maps a pointer position to a share of the track, the share to a value, and the value back to
 * anchors for the fill and the handle. Pointer input passes through SetValue, so it is clamped and
 * reported like a set from code, while LateUpdate only redraws from `value`.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp needs them in order. NaN would pass
    // through the clamp, so non-finite input becomes the lower limit.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Works for reversed limits too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValue(float v) {
    float before = value;
    value = Clamp(v);
    UpdateVisuals();
    // Compared after clamping, so dragging on beyond an end raises no further events.
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 mn{0, 0}, mx{1, 1};
        if (reversed) {
            // A reversed fill grows from the far end: at t = 0.3 it covers 0.7 to 1.
            mn[axis] = 1.f - t;
        } else {
            mx[axis] = t;
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reversed ? 1.f - t : t;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* area = nullptr;
    // The fill's anchors are shares of its parent, so the pointer is measured there; the fill
    // itself changes size with the value.
    if (RectTransform* fill = fillRect.Get(); fill && fill->gameObject().parent())
        area = fill->gameObject().parent()->GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    UiRect r = area->rect();
    glm::vec2 local = area->ScreenToLocal(screen);
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    // The rectangle is relative to its pivot: 200 wide with pivot 0.5 it starts at -100, so a
    // local x of 50 gives 0.75.
    float t = std::clamp((local[axis] - r.min()[axis]) / length, 0.f, 1.f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

}  // namespace engine
