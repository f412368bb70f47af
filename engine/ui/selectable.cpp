/*
 * Keeps a pressed flag from pointer events and turns it, together with `interactable`, into the
 * target graphic's tint.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/graphic.hpp"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnCloned(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

void Selectable::OnDisable() {
    // Otherwise the widget could still look pressed when enabled again.
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition == Transition::None) return;
    // Tested first, so the disabled colour wins over a press still held.
    if (!interactable) {
        g->tint = colors.disabledColor;
    } else if (pressed_) {
        g->tint = colors.pressedColor;
    } else {
        g->tint = colors.normalColor;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Needs no IsInteractable check: a press must end even if the widget was switched off
    // meanwhile.
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine
