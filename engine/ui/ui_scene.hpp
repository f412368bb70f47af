#pragma once
// The interface as the renderer and the event system see it: the canvases in drawing order and,
// per canvas, its graphics back to front with their layout and clipping. Hits are found in
// exactly the reverse of the drawing order, so what is seen on top is what a finger touches.

#include <vector>

#include "engine/ui/graphic.hpp"

namespace engine {

class Canvas;

struct UiGraphicNode {
    Graphic* graphic = nullptr;
    UiDrawContext context;
};

// Canvases drawn on their own (roots and nested canvases that override sorting), back to front:
// by sorting order, then in the order they were enabled.
void CollectDrawnCanvases(std::vector<Canvas*>& out);
// The enabled graphics of one drawn canvas, back to front (parents before children, earlier
// siblings before later ones).
void CollectGraphics(Canvas& canvas, std::vector<UiGraphicNode>& out);

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the drawn canvas it belongs to
};

// The raycast targets under a screen point, topmost first.
void RaycastAll(glm::vec2 screenPoint, std::vector<UiHit>& out);
// The topmost raycast target under a screen point, if any.
UiHit RaycastTop(glm::vec2 screenPoint);
// Whether a node covers a screen point (its rectangle and its clipping).
bool NodeContains(const UiGraphicNode& node, glm::vec2 screenPoint);

}  // namespace engine
