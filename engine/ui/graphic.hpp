#pragma once
// Everything an interface draws: a colour, and whether pointers hit it. Selectables tint the
// graphic they drive through `tint`, so a pressed colour never overwrites the authored `color`
// (and a fade of `color` never fights the pressed colour).

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class Canvas;

// What a graphic needs to know to write its geometry.
struct UiDrawContext {
    RectLayout layout;      // its own rectangle and the map to canvas units
    Affine2 toScreen{1.f};  // local units to screen pixels
    float scaleFactor = 1;  // screen pixels per canvas unit
    bool clipped = false;
    UiRect clip;  // screen pixels
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by the selectable that drives this graphic; multiplies `color`.
    Color tint = Color::White();

    Color FinalColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const;

    // Writes this graphic's geometry; nothing for a graphic that shows nothing.
    virtual void PopulateMesh(UiMesh& mesh, const UiDrawContext& context) = 0;
};

}  // namespace engine
