/*
 * Combines rectangles and builds the 3 x 3 maps that place them; points are columns, so the
 * right-hand map of a product applies first.
 */
#include "engine/ui/ui_rect.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

UiRect UiRect::Intersect(const UiRect& o) const {
    glm::vec2 mn = glm::max(min(), o.min());
    glm::vec2 mx = glm::min(max(), o.max());
    // Rectangles that do not meet give zero size, not a negative one: spans 0..10 and 20..30 give
    // start 20, width 0.
    mx = glm::max(mx, mn);
    return FromMinMax(mn, mx);
}

// Covers any gap between the two as well.
UiRect UiRect::Union(const UiRect& o) const {
    return FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

Affine2 Translate2(glm::vec2 t) {
    Affine2 m(1.f);
    m[2] = glm::vec3(t, 1.f);
    return m;
}

Affine2 Scale2(glm::vec2 s) {
    Affine2 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

Affine2 Rotate2(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Affine2 m(1.f);
    m[0] = glm::vec3(c, s, 0);
    m[1] = glm::vec3(-s, c, 0);
    return m;
}

UiRect TransformBounds(const Affine2& m, const UiRect& r) {
    // All four corners are needed, since a rotation can make any of them the outermost.
    glm::vec2 a = Apply(m, r.min());
    glm::vec2 b = Apply(m, {r.x + r.width, r.y});
    glm::vec2 c = Apply(m, r.max());
    glm::vec2 d = Apply(m, {r.x, r.y + r.height});
    return UiRect::FromMinMax(glm::min(glm::min(a, b), glm::min(c, d)),
                              glm::max(glm::max(a, b), glm::max(c, d)));
}

float AverageScale(const Affine2& m) {
    // The determinant is the area factor, so its root is a length factor: scales 2 and 8 give 4.
    // The absolute value allows for mirrored maps.
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    return std::sqrt(std::fabs(det));
}

}  // namespace engine
