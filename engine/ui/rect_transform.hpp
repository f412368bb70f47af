#pragma once
// The layout rectangle of an interface object, placed by anchors in its parent's rectangle.
//
// The parent is the object's parent's RectTransform; a root canvas, and a UI object whose parent
// has none, lay out against the whole screen. The usual rules hold: the anchors mark a point or
// a stretch of the parent's rectangle, `sizeDelta` is the size beyond the anchors' stretch, and
// `anchoredPosition` places the pivot relative to the anchors' reference point. The object's
// Transform still counts: its local position is added to the anchored position, its local scale
// and its rotation about the view axis act around the pivot (what tweens of scale, rotation and
// local position move). Reparent UI objects with SetParent(parent, false).

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The layout of one rectangle: its own rectangle (relative to its pivot) and the map from that
// space to canvas space.
struct RectLayout {
    UiRect rect;
    Affine2 toCanvas{1.f};
};

class RectTransform : public Component {
public:
    FLOATWELL_COPYABLE(RectTransform)

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // Canvas units, relative to the pivot.
    UiRect rect() const { return Layout().rect; }
    glm::vec2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Pixels, origin at the bottom left; the bounds when rotated.
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // Screen pixels to this rectangle's own space (relative to the pivot, canvas units).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;

    // Layout helpers.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetAnchor(glm::vec2 point) { SetAnchors(point, point); }
    // Anchors at the parent's corners; the edges sit `left`, `bottom`, `right`, `top` inside them.
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size at an anchor point, with the pivot at the same point (e.g. {1, 1}: top right).
    void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);
    // Distances of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
    void SetOffsets(glm::vec2 min, glm::vec2 max);

    // The nearest canvas on this object or above it, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (1 outside any canvas).
    float ScaleFactor() const;
    // The parent's layout (the screen, in canvas units, for a root).
    RectLayout ParentLayout() const;
    RectLayout Layout() const;
    // One step of the layout: this rectangle against a known parent layout.
    RectLayout LayoutIn(const RectLayout& parent) const;
    // The screen in canvas units: what roots lay out against.
    static RectLayout ScreenLayout(float scaleFactor);
};

}  // namespace engine
