#pragma once
// A scroll view: dragging moves its content inside the viewport; on release the content coasts
// (inertia) and, with elastic edges, springs back when pulled past an end. Runs on real time,
// so a paused game still scrolls its menus.

#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ScrollRect : public Component, public DragHandler {
public:
    FLOATWELL_COPYABLE(ScrollRect)

    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Usually a direct child of the viewport, anchored at its top for a vertical list.
    Ref<RectTransform> content;
    // Null: this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    glm::vec2 velocity{0.f};          // viewport units per second
    UiEvent<glm::vec2> onValueChanged;

    // 0..1 per axis: x = 0 shows the left end, y = 1 shows the top.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    RectTransform* View() const;
    // Bounds in the viewport's own space.
    UiRect ViewBounds() const;
    UiRect ContentBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    glm::vec2 ViewPoint(glm::vec2 screen) const;
    // Moves the content by a distance measured in viewport units.
    void MoveContent(glm::vec2 viewDelta);
    void SetContentFromView(glm::vec2 viewPosition);
    glm::vec2 ContentViewPosition() const;
    void SetAxisNormalized(int axis, float value);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0};
    glm::vec2 contentStart_{0};
    glm::vec2 previousPosition_{0};
    bool hasPrevious_ = false;
};

}  // namespace engine
