#pragma once
// Slides a panel's elements in from outside the screen when the panel is enabled, and hands
// over from one panel to the next: a button closes this panel and opens its target.

#include <optional>
#include <vector>

#include "engine/anim/ease.hpp"
#include "engine/core/component.hpp"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class UIAnimator : public engine::Component {
public:
    enum class UIAnimID { TOPBAR = 0, DOWNBAR = 1, CENTER_FROM_UP = 2, CENTER_FROM_DOWN = 3, LEFT_SIDE = 4, RIGHT_SIDE = 5 };

    struct UIAnimObject {
        engine::Ref<engine::RectTransform> rectTransform;
        UIAnimID animID = UIAnimID::TOPBAR;
        float duration = 0.3f;
        engine::Ease ease = engine::Ease::Linear;
    };

    static inline int instancesAmount = 0;

    bool playOnAwake = false;
    std::vector<UIAnimObject> animatedObjs;
    bool hasOtherCanvasToActivateAfterOwnDisable = false;
    // Absent until the first hand-over target is added; emptied slots read as null.
    std::optional<std::vector<engine::Ref<UIAnimator>>> otherCanvasToActivate;
    engine::Ref<engine::Canvas> canvas;
    float scaleFactor = 1;
    int selfID = -1;

    void Awake() override;

    void Enable(engine::Canvas* _canvasToDisable = nullptr);
    void AutoDisable(int _value);
    void AutoDisable(const std::vector<int>& _values);
    int AddUIAnimator(UIAnimator* _uiAnimator);
    void RemoveByID(int _id);
    bool IsInList(int _id) const;
    int GetIndexByID(int _id) const;
    void ClearCanvasToDesactivate();
    int GetID() const { return selfID; }
    void ExecuteAnimations();

private:
    engine::Routine StartUp();
};
