/*
 * Turns the frame's input events into calls on interface components. Each pointer, the mouse as id
 * -1 or a finger by its id, has a record that lives across frames. Press raycasts and stores the
 * handlers found, Move may turn the press into a drag, and Release finishes the drag or click and
 * clears the handlers. The stored targets receive the later events even when the pointer has left
 * them.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_scene.hpp"

namespace engine {

namespace {

// Walks from the hit object up through its parents and returns the nearest active component of the
// handler type, so a press on a label can reach the button above it. A null start returns null.
template <class H>
Component* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && dynamic_cast<H*>(c.get()))
                return c.get();
    }
    return nullptr;
}

// Targets are checked again right before each call, because an earlier handler may have disabled
// them since the press.
template <class H>
H* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(c);
}

GameObject* HitObject(const UiHit& hit) {
    return hit.graphic ? &hit.graphic->gameObject() : nullptr;
}

}  // namespace

// Finds the pointer's record or adds one. Records stay after release, keeping the last position
// for later queries.
EventSystem::Pointer& EventSystem::Get(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

bool EventSystem::AnyTouchDown() const {
    // Ids below zero are left out, so a held mouse button does not block a touch.
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const Pointer& p) { return p.id >= 0 && p.down; });
}

PointerEventData EventSystem::MakeData(const Pointer& p, glm::vec2 position, glm::vec2 delta,
                                       Graphic* hit) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.hitGraphic = hit;
    d.dragging = p.dragging;
    return d;
}

void EventSystem::AfterInput() {
    // Root scales are refreshed before the frame's events are handled.
    for (Canvas* c : Canvas::Enabled())
        if (c->IsRoot()) c->RefreshScaleFactor();
    InputState& input = Runtime::Current().input();
    // Indexed: a handler may queue input of its own, which lands in the next frame.
    const auto& events = input.frameEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent e = events[i];
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                Press(Get(-1), e.position);
                break;
            case InputEvent::Kind::PointerMove:
                Move(Get(-1), e.position);
                break;
            case InputEvent::Kind::PointerUp:
                Release(Get(-1), e.position);
                break;
            case InputEvent::Kind::TouchDown: {
                Pointer& p = Get(e.id);
                // With multi-touch off, a second finger is ignored while another is down. Its
                // record stays up, so its later moves and release call no handlers.
                if (!p.down && !input.multiTouchEnabled && AnyTouchDown()) break;
                Press(p, e.position);
                break;
            }
            case InputEvent::Kind::TouchMove:
                Move(Get(e.id), e.position);
                break;
            case InputEvent::Kind::TouchUp:
                Release(Get(e.id), e.position);
                break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
            case InputEvent::Kind::Text:
            case InputEvent::Kind::FileDrop:
                break;
        }
    }
}

void EventSystem::Press(Pointer& p, glm::vec2 position) {
    // A repeated down must not replace the targets of a press in progress.
    if (p.down) return;
    p.down = true;
    p.position = position;
    p.pressPosition = position;
    p.dragging = false;
    p.eligibleForClick = true;
    UiHit hit = RaycastTop(position);
    GameObject* obj = HitObject(hit);
    // The four handlers are looked up separately and may sit on different objects, such as a
    // button inside a scrolling list.
    p.dragTarget = FindHandler<DragHandler>(obj);
    p.downTarget = FindHandler<PointerDownHandler>(obj);
    p.upTarget = FindHandler<PointerUpHandler>(obj);
    p.clickTarget = FindHandler<PointerClickHandler>(obj);
    PointerEventData data = MakeData(p, position, {0, 0}, hit.graphic);
    if (auto* h = Live<DragHandler>(p.dragTarget)) h->OnInitializePotentialDrag(data);
    if (auto* h = Live<PointerDownHandler>(p.downTarget)) h->OnPointerDown(data);
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
    // The position is kept up to date even while the pointer is up, so the next delta and hover
    // query start from the right place.
    glm::vec2 delta = position - p.position;
    p.position = position;
    if (!p.down) return;
    // Distance is measured from the press, so small steps add up: with a threshold of 10, moves of
    // 6 and then 5 the same way start the drag on the second. That same move then also sends
    // OnDrag below.
    if (!p.dragging && p.dragTarget && glm::length(position - p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        PointerEventData data = MakeData(p, position, delta, nullptr);
        if (auto* h = Live<DragHandler>(p.dragTarget)) h->OnBeginDrag(data);
        // A drag taken by something other than what was pressed ends that press without a click.
        Component* pressed = p.clickTarget.Get() ? p.clickTarget.Get()
                             : p.upTarget.Get()  ? p.upTarget.Get()
                                                 : p.downTarget.Get();
        Component* dragger = p.dragTarget.Get();
        // Objects are compared, not components, so a handler that drags and clicks on one object
        // keeps its click.
        if (pressed && dragger && &pressed->gameObject() != &dragger->gameObject()) {
            if (auto* h = Live<PointerUpHandler>(p.upTarget)) h->OnPointerUp(data);
            p.upTarget.Reset();
            p.clickTarget.Reset();
            p.downTarget.Reset();
            p.eligibleForClick = false;
        }
    }
    if (p.dragging) {
        PointerEventData data = MakeData(p, position, delta, nullptr);
        if (auto* h = Live<DragHandler>(p.dragTarget)) h->OnDrag(data);
    }
}

void EventSystem::Release(Pointer& p, glm::vec2 position) {
    if (!p.down) return;
    // A release at a new position counts as a move first, so a quick swipe can still begin its
    // drag before ending it.
    if (position != p.position) Move(p, position);
    UiHit hit = RaycastTop(position);
    GameObject* obj = HitObject(hit);
    PointerEventData data = MakeData(p, position, {0, 0}, hit.graphic);
    if (auto* h = Live<PointerUpHandler>(p.upTarget)) h->OnPointerUp(data);
    // A click needs the handler found under the release to be the one stored at the press; moving
    // between two children of one button still clicks. The target is tested first so that two
    // nulls do not count as a match.
    if (p.eligibleForClick && p.clickTarget &&
        FindHandler<PointerClickHandler>(obj) == p.clickTarget.Get()) {
        if (auto* h = Live<PointerClickHandler>(p.clickTarget)) h->OnPointerClick(data);
    }
    if (p.dragging) {
        if (auto* h = Live<DragHandler>(p.dragTarget)) h->OnEndDrag(data);
    }
    // State is cleared only after the handlers have run, so PressedComponent still sees the press
    // during them.
    p.down = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.downTarget.Reset();
    p.upTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (!Runtime::HasCurrent()) return false;
    InputState& input = Runtime::Current().input();
    // For a finger, the current touch position is preferred, then the last one recorded; an
    // unknown id gives false. A negative id asks about the mouse and then every current touch.
    if (pointerId >= 0) {
        for (int i = 0; i < input.touchCount(); ++i)
            if (input.GetTouch(i).fingerId == pointerId)
                return RaycastTop(input.GetTouch(i).position).graphic;
        for (const Pointer& p : pointers_)
            if (p.id == pointerId) return RaycastTop(p.position).graphic;
        return false;
    }
    if (RaycastTop(input.mousePosition()).graphic) return true;
    for (int i = 0; i < input.touchCount(); ++i)
        if (RaycastTop(input.GetTouch(i).position).graphic) return true;
    return false;
}

Component* EventSystem::PressedComponent(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.id != pointerId || !p.down) continue;
        // The click handler comes first, then the down handler, then the drag handler.
        if (Component* c = p.clickTarget.Get()) return c;
        if (Component* c = p.downTarget.Get()) return c;
        return p.dragTarget.Get();
    }
    return nullptr;
}

// Returns the runtime's existing system if there is one, so each canvas can call this without
// adding another.
EventSystem& EnsureEventSystem(Runtime& runtime) {
    if (auto* s = runtime.GetSystem<EventSystem>()) return *s;
    return runtime.AddSystem<EventSystem>();
}

namespace ui {
bool IsPointerOverWidget() {
    if (!Runtime::HasCurrent()) return false;
    auto* s = Runtime::Current().GetSystem<EventSystem>();
    return s && s->IsPointerOverGameObject(-1);
}
}  // namespace ui

}  // namespace engine
