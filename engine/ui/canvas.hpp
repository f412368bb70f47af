#pragma once
// A layer of interface drawn over the cameras. Root canvases cover the screen and scale with it
// (reference resolution 1080 x 1920, matching width and height half and half), so a layout made
// for the reference phone keeps its proportions on any screen. Canvases draw by sorting order,
// lowest first; a nested canvas draws within its parent's order unless it overrides sorting.
// A disabled canvas (SetEnabled(false)) is neither drawn nor hit, nor is anything below it.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Canvas : public Component {
public:
    FLOATWELL_COPYABLE(Canvas)
    ~Canvas() override;

    int sortingOrder = 0;
    // Screen pixels per canvas unit. On a root canvas it follows the screen every frame unless
    // `overrideScale` is set, in which case it stays as written.
    float scaleFactor = 1.f;
    bool overrideScale = false;
    // A nested canvas with its own place in the drawing order.
    bool overrideSorting = false;
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.5f;

    bool IsRoot() const;
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // The order this canvas draws in: its own when it is a root or overrides sorting.
    int EffectiveSortingOrder() const;
    // Drawn at all: enabled, active, and every canvas above it enabled too.
    bool IsDrawn() const;
    // Sets scaleFactor from the screen (root canvases without overrideScale); returns it.
    float RefreshScaleFactor();

    // The scale-with-screen-size rule: the width and height ratios blended in log space.
    static float ScaleForScreen(glm::vec2 screen, glm::vec2 reference, float match);
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
