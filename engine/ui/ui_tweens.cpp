/*
 * Builds tweens for single properties of graphics and rectangles, all to one pattern: a getter, a
 * setter, the end value and the duration go to To, and the tween is linked to the target's object.
 * The lambdas run after the call has returned, so they hold a Ref by value, not the reference
 * parameter. Each tests it first: with no target, the getter yields zero and the setter does
 * nothing.
 */
#include "engine/ui/ui_tweens.hpp"

namespace engine::tween {

// Touches alpha alone, leaving red, green and blue free to change meanwhile.
TweenPtr Fade(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> g(&graphic);
    return To([g] { return g ? g->color.a : 0.f; },
              [g](const float& a) {
                  if (g) g->color.a = a;
              },
              alpha, duration)
        ->SetLink(&graphic.gameObject());
}

// Writes all four components, alpha included, so it competes with a Fade running on the same
// graphic.
TweenPtr ColorTo(Graphic& graphic, Color color, float duration) {
    Ref<Graphic> g(&graphic);
    return To([g] { return g ? g->color.ToVec4() : glm::vec4(0); },
              [g](const glm::vec4& c) {
                  if (g) g->color = Color::FromVec4(c);
              },
              color.ToVec4(), duration)
        ->SetLink(&graphic.gameObject());
}

TweenPtr AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    Ref<RectTransform> r(&rect);
    return To([r] { return r ? r->anchoredPosition : glm::vec2(0); },
              [r](const glm::vec2& p) {
                  if (r) r->anchoredPosition = p;
              },
              to, duration)
        ->SetLink(&rect.gameObject());
}

// Writes x only, so it can run beside AnchorPosY on the same rectangle; AnchorPos sets both and
// would overwrite either.
TweenPtr AnchorPosX(RectTransform& rect, float x, float duration) {
    Ref<RectTransform> r(&rect);
    return To([r] { return r ? r->anchoredPosition.x : 0.f; },
              [r](const float& v) {
                  if (r) r->anchoredPosition.x = v;
              },
              x, duration)
        ->SetLink(&rect.gameObject());
}

TweenPtr AnchorPosY(RectTransform& rect, float y, float duration) {
    Ref<RectTransform> r(&rect);
    return To([r] { return r ? r->anchoredPosition.y : 0.f; },
              [r](const float& v) {
                  if (r) r->anchoredPosition.y = v;
              },
              y, duration)
        ->SetLink(&rect.gameObject());
}

// The size is relative to the anchors: on a stretched axis, 0 means as large as the anchored span,
// not invisible.
TweenPtr SizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    Ref<RectTransform> r(&rect);
    return To([r] { return r ? r->sizeDelta : glm::vec2(0); },
              [r](const glm::vec2& v) {
                  if (r) r->sizeDelta = v;
              },
              to, duration)
        ->SetLink(&rect.gameObject());
}

}  // namespace engine::tween
