/*
 * Keeps the on/off state apart from what is shown. A click or SetIsOn changes the state and
 * notifies at once, while LateUpdate slides the visuals after it; waking and SetIsOnWithoutNotify
 * jump straight there.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    SnapVisuals();
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Remap(graphic);
    knob = map.Remap(knob);
}

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SnapVisuals();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::SnapVisuals() {
    ShowAt(isOn ? 1.f : 0.f);
}

void Toggle::ShowAt(float t) {
    shown_ = t;
    if (RectTransform* k = knob.Get()) {
        k->anchorMin.x = k->anchorMax.x = t;
        k->pivot.x = t;
    } else if (Graphic* g = graphic.Get()) {
        g->tint.a = t;
    }
    if (colorTrack) {
        if (Graphic* track = targetGraphic.Get()) track->color = Color::Lerp(offColor, onColor, t);
    }
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    float target = isOn ? 1.f : 0.f;
    if (shown_ == target) return;
    float dt = Runtime::Current().time().unscaledDeltaTime;
    float step = switchDuration > 0 ? dt / switchDuration : 1.f;
    // Clamping lands exactly on the target, which lets the equality test above end the slide. With
    // a duration of 0.2 and frames of 0.05 the step is 0.25, about four frames.
    float t = shown_ < target ? std::min(target, shown_ + step) : std::max(target, shown_ - step);
    ShowAt(t);
}

}  // namespace engine
