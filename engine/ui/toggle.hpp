#pragma once
// An on/off widget, drawn as a switch: a click flips it. With a knob, the knob slides to the
// right end of the track when on and the track (the target graphic) turns from offColor to
// onColor; a plain check graphic just shows when on.

#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    FLOATWELL_COPYABLE(Toggle)

    bool isOn = true;
    UiEvent<bool> onValueChanged;
    // The check mark (shown when on), or the knob's picture.
    Ref<Graphic> graphic;
    // The switch parts; without a knob the toggle is a check box.
    Ref<RectTransform> knob;
    bool colorTrack = false;
    Color onColor{0.30f, 0.78f, 0.47f, 1.f};
    Color offColor{0.70f, 0.72f, 0.76f, 1.f};
    // Seconds the knob takes to cross (real time, so a paused game still animates its menus).
    float switchDuration = 0.12f;

    // Changes the state and raises onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Shows the state at once, without the slide.
    void SnapVisuals();

    void OnPointerClick(PointerEventData&) override;
    void Awake() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    void ShowAt(float t);
    float shown_ = -1;  // 0 off .. 1 on, as drawn
};

}  // namespace engine
