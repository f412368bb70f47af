#pragma once
// The common part of widgets a player presses: whether it can be used, and the colour its target
// graphic takes in each state (normal, pressed, disabled).

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    // Null: the graphic on this object, found when it awakes.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    // Interactable, and on an enabled, active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool IsPressed() const { return pressed_ && IsInteractable(); }
    // Puts the state's colour on the target graphic now (it is also done every frame).
    void ApplyTint();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void OnCloned(const CloneMap& map) override;

private:
    bool pressed_ = false;
};

}  // namespace engine
