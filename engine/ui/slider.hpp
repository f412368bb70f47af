#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (and a handle) stretched
// across its track. Dragging along it sets the value; a progress bar is a slider that is not
// interactable (and has no tint transition, so it keeps its colours).

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Slider : public Selectable, public DragHandler {
public:
    FLOATWELL_COPYABLE(Slider)

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0.f;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start of its parent (the fill area) to the value.
    Ref<RectTransform> fillRect;
    // Placed at the value across its parent (the handle area).
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // Clamps (and rounds, for whole numbers), shows it, and raises onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    // Puts the fill and the handle where the value says; also done every frame, so writing
    // `value` directly shows by the end of the frame.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);
};

}  // namespace engine
