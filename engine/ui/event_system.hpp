#pragma once
// Turns pointer input into interface events, once per frame right after input is read (before
// any Update, so game code sees this frame's clicks already handled). The mouse and every touch
// are separate pointers. A press finds the topmost raycast target of the drawn canvases (highest
// sorting order first, later-drawn first within a canvas) and remembers, per event kind, which
// component will hear about this press; a panel over a button therefore blocks it exactly as it
// would block a finger.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine {

class Component;

class EventSystem : public FrameSystem {
public:
    // Movement, in pixels, before a press becomes a drag.
    float dragThreshold = 10.f;

    void AfterInput() override;

    // Whether a raycast target lies under the pointer: the mouse (-1) or a finger by its id.
    // For -1 a finger that is down counts too, so the answer holds on a touch screen.
    bool IsPointerOverGameObject(int pointerId = -1);
    // The component that took the current press of a pointer, if any (tests, debugging).
    Component* PressedComponent(int pointerId = -1) const;

private:
    struct Pointer {
        int id = -1;
        bool down = false;
        glm::vec2 position{0};
        glm::vec2 pressPosition{0};
        Ref<Component> downTarget, upTarget, clickTarget, dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    Pointer& Get(int id);
    void Press(Pointer& p, glm::vec2 position);
    void Move(Pointer& p, glm::vec2 position);
    void Release(Pointer& p, glm::vec2 position);
    PointerEventData MakeData(const Pointer& p, glm::vec2 position, glm::vec2 delta,
                              Graphic* hit) const;
    bool AnyTouchDown() const;

    std::vector<Pointer> pointers_;
};

// Adds the event system to a runtime that has none; returns the runtime's one.
EventSystem& EnsureEventSystem(Runtime& runtime);

namespace ui {
// Whether the primary pointer is over a raycast target of a drawn canvas (false without a
// runtime or an event system).
bool IsPointerOverWidget();
}  // namespace ui

}  // namespace engine
