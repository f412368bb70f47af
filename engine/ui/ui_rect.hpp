#pragma once
// Rectangles and 2-D affine maps of the interface. Canvas space is measured in canvas units
// with the origin at the bottom left of the root canvas; screen pixels are canvas units times
// the root canvas's scale factor.

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool Overlaps(const UiRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    static UiRect FromMinMax(glm::vec2 mn, glm::vec2 mx) {
        return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }
    UiRect Intersect(const UiRect& o) const;
    UiRect Union(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

// Points are column vectors: canvas = m * vec3(local, 1).
using Affine2 = glm::mat3;

inline glm::vec2 Apply(const Affine2& m, glm::vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.f);
    return {r.x, r.y};
}
Affine2 Translate2(glm::vec2 t);
Affine2 Scale2(glm::vec2 s);
Affine2 Rotate2(float radians);
// The bounds of a rectangle after a map (rotation makes them larger than the rectangle).
UiRect TransformBounds(const Affine2& m, const UiRect& r);
// How much a map stretches lengths on average; what keeps rounded corners and edges crisp.
float AverageScale(const Affine2& m);

}  // namespace engine
