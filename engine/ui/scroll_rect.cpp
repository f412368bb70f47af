/*
 * Turns drags, coasting and spring-back into changes of the content's anchoredPosition, with
 * distances measured in the viewport's space. OnBeginDrag records where the pointer and the
 * content start, and OnDrag places the content relative to those, so it does nothing before a
 * begin. While dragging, LateUpdate measures the velocity; after the release it uses that velocity
 * to coast. Both ask CalculateOffset how far the content is past an end, and move it through
 * MoveContent.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"

namespace engine {

namespace {
// The pull past an end that stays visible. It grows ever more slowly and stays below viewSize: 100
// past the end of a view of 1000 shows about 52. The sign follows overStretching.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float k = 1.f - 1.f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.f);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`, as the usual smooth-damp does it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A step that passes the target ends on it with no speed, so the spring does not swing back
    // and forth.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}
}  // namespace

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    RectLayout cl = c->Layout();
    RectLayout vl = v->Layout();
    // Read from right to left: content space to canvas space, then into the viewport's space.
    UiRect b = TransformBounds(glm::inverse(vl.toCanvas) * cl.toCanvas, cl.rect);
    UiRect view = v->rect();
    // Content smaller than the view rests against the side its pivot names (the top of a list).
    glm::vec2 size = b.size(), center = b.center();
    glm::vec2 excess = view.size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // The centre moves so that the pivot's side stays put while the bounds grow to the
            // view's size. Content 300 tall with pivot y 1 in a view of 500 has its centre lowered
            // by 100, which leaves its top where it was.
            center[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
            size[axis] = view.size()[axis];
        }
    }
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// The correction that brings the content back to its end after a move by delta, or zero if no gap
// would show. If the content's top would be 20 below the view's top, offset.y is 20. ContentBounds
// is at least as large as the view, so a gap can open at only one end of an axis; the 0.001 margin
// ignores rounding.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    UiRect cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 mn = cb.min() + delta, mx = cb.max() + delta;
    if (horizontal) {
        float maxOffset = vb.max().x - mx.x, minOffset = vb.min().x - mn.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float maxOffset = vb.max().y - mx.y, minOffset = vb.min().y - mn.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

glm::vec2 ScrollRect::ViewPoint(glm::vec2 screen) const {
    RectTransform* v = View();
    return v ? v->ScreenToLocal(screen) : screen;
}

glm::vec2 ScrollRect::ContentViewPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    // The content's pivot is the origin of its own space, so mapping {0, 0} tracks the pivot.
    return Apply(glm::inverse(v->Layout().toCanvas) * c->Layout().toCanvas, {0, 0});
}

void ScrollRect::MoveContent(glm::vec2 viewDelta) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    RectLayout parent = c->ParentLayout();
    // Only the 2x2 part is kept: a distance must be turned and scaled between the spaces, but not
    // shifted.
    glm::mat2 toParent(glm::inverse(parent.toCanvas) * v->Layout().toCanvas);
    c->anchoredPosition += toParent * viewDelta;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    dragging_ = true;
    // Starts from the press, not the current position, so the movement made before the drag began
    // counts too.
    pointerStart_ = ViewPoint(e.pressPosition);
    contentStart_ = ContentViewPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 pointerDelta = ViewPoint(e.position) - pointerStart_;
    if (!horizontal) pointerDelta.x = 0;
    if (!vertical) pointerDelta.y = 0;
    // Measured from where the content really is, so a move by other code during the drag is made
    // up for instead of adding up.
    glm::vec2 moved = ContentViewPosition() - contentStart_;
    glm::vec2 offset = CalculateOffset(pointerDelta - moved);
    // Adding the offset stops the content exactly at its end. Elastic then takes back the rubber
    // part: a pull 100 too far in a view of 1000 ends about 52 past the end.
    glm::vec2 target = pointerDelta + offset;
    if (movementType == MovementType::Elastic) {
        UiRect vb = ViewBounds();
        if (offset.x != 0) target.x -= RubberDelta(offset.x, vb.width);
        if (offset.y != 0) target.y -= RubberDelta(offset.y, vb.height);
    }
    MoveContent(target - moved);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
    // Without this, the first frame after enabling again would compare with a position from
    // before.
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Runtime::Current().time().unscaledDeltaTime;
    glm::vec2 before = ContentViewPosition();
    if (dt > 0 && !dragging_) {
        glm::vec2 offset = CalculateOffset({0, 0});
        if (offset != glm::vec2(0) || velocity != glm::vec2(0)) {
            glm::vec2 move{0};
            bool enabledAxis[2] = {horizontal, vertical};
            for (int axis = 0; axis < 2; ++axis) {
                if (!enabledAxis[axis]) {
                    velocity[axis] = 0;
                    continue;
                }
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity[axis];
                    // The spring runs from 0 to the offset, so its result is this frame's step,
                    // not a position.
                    move[axis] = SmoothDamp(0.f, offset[axis], speed, elasticity, dt);
                    if (std::fabs(speed) < 1.f) speed = 0;
                    velocity[axis] = speed;
                } else if (inertia) {
                    // The power makes the slowdown independent of the frame rate: at 0.135, half a
                    // second leaves about 0.37 of the speed, and two such halves leave 0.135.
                    velocity[axis] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity[axis]) < 1.f) velocity[axis] = 0;
                    move[axis] = velocity[axis] * dt;
                } else {
                    velocity[axis] = 0;
                }
            }
            // Clamped content has no spring, so the step itself is cut to land on the end.
            if (movementType == MovementType::Clamped) move += CalculateOffset(move);
            MoveContent(move);
        }
    }
    glm::vec2 now = ContentViewPosition();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        glm::vec2 measured = (now - previousPosition_) / dt;
        // Blends towards the measured speed to smooth out uneven pointer events: a frame of 0.02 s
        // goes 20% of the way, one of 0.1 s or more all of it.
        velocity = velocity + (measured - velocity) * std::min(1.f, dt * 10.f);
    }
    // The second test catches moves made between two LateUpdates, such as those by OnDrag or
    // SetNormalizedPosition.
    if (now != before || (hasPrevious_ && now != previousPosition_))
        onValueChanged.Invoke(normalizedPosition());
    // Holds the position read before the event, so a listener that scrolls the content causes
    // another event next frame.
    previousPosition_ = now;
    hasPrevious_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    UiRect cb = ContentBounds(), vb = ViewBounds();
    glm::vec2 out{0};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = cb.size()[axis] - vb.size()[axis];
        if (hidden <= 0.001f) {
            // Nothing is hidden, so there is no share to divide out; the answer is just one end or
            // the other.
            out[axis] = vb.min()[axis] > cb.min()[axis] + 0.001f ? 1.f : 0.f;
        } else {
            // Content 1500 long in a view of 500 hides 1000; with its lower edge 250 below the
            // view's, the result is 0.25.
            out[axis] = (vb.min()[axis] - cb.min()[axis]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
    UiRect cb = ContentBounds(), vb = ViewBounds();
    float hidden = cb.size()[axis] - vb.size()[axis];
    // The reverse of normalizedPosition: 0.25 with 1000 hidden puts the content's lower edge 250
    // below the view's. The value is not clamped.
    float targetMin = vb.min()[axis] - value * hidden;
    glm::vec2 move{0};
    move[axis] = targetMin - cb.min()[axis];
    if (std::fabs(move[axis]) > 0.001f) MoveContent(move);
    velocity[axis] = 0;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetAxisNormalized(0, p.x);
    SetAxisNormalized(1, p.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetAxisNormalized(1, y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetAxisNormalized(0, x);
}

}  // namespace engine
