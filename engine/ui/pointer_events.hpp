#pragma once
// What the event system tells interface components about pointers. A component takes the events
// it implements; each kind goes to the first component of that kind on the touched graphic's
// object or above it, so a button inside a scroll view takes the click while the scroll view
// takes the drag. `PointerHandler` takes them all.

#include <glm/glm.hpp>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = -1;  // -1 for the mouse; the finger id for a touch
    glm::vec2 position{0};
    glm::vec2 delta{0};  // since the previous event of this pointer
    glm::vec2 pressPosition{0};
    Graphic* hitGraphic = nullptr;  // the topmost raycast target at `position`, if any
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) {}
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // The component that took the press hears the release, wherever it happens.
    virtual void OnPointerUp(PointerEventData&) {}
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // A press and a release over the same handler, without a drag taken by someone else.
    virtual void OnPointerClick(PointerEventData&) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // At the press, before any movement: a chance to stop coasting.
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

class PointerHandler : public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public DragHandler {};

}  // namespace engine
