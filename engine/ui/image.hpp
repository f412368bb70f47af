#pragma once
// An image: a sprite (or plain colour) stretched, nine-sliced or partly filled over its rectangle,
// optionally with rounded corners.

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Image : public Graphic {
public:
    FLOATWELL_COPYABLE(Image)

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    SpritePtr sprite;
    // Optional: its "_MainTex" replaces the sprite's texture (whole), shifted by that texture's
    // offset (a scrolling gradient needs a repeating texture), and its "_Color" tints the image.
    MaterialPtr material;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    // Canvas units; 0 is square. Cut into whatever is drawn, sprite or colour.
    float cornerRadius = 0.f;
    // Simple images: keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    // Sliced images: sprite pixels per canvas unit of the border.
    float pixelsPerUnitMultiplier = 1.f;

    void PopulateMesh(UiMesh& mesh, const UiDrawContext& context) override;
    // The rectangle a Simple image covers within its own rectangle (smaller with preserveAspect).
    UiRect DrawnRect(const UiRect& rect) const;
};

}  // namespace engine
