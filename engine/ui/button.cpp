/*
 * Raises onPress on pointer down and onClick through Press(), so pointer clicks and direct calls
 * share one interactable check.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onPress.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
