#pragma once
// A button: a click (press and release over it) raises onClick while it is interactable, and
// the press alone raises onPress, for taps whose moment matters (a click waits for the release,
// however long the finger stays).

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    FLOATWELL_COPYABLE(Button)

    UiEvent<> onClick;
    UiEvent<> onPress;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override;
    // What a click does, for keys and tools that press a button without a pointer.
    void Press();
};

}  // namespace engine
