/*
 * Builds widget tweens on tween::To, each reading and writing one field through a plain pointer to
 * the widget. The link to the widget's object ends the tween before that pointer could be used
 * after destruction.
 */
#include "engine/anim/ui_tweens.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

TweenPtr TweenColor(Graphic& g, Color to, float d) {
    Graphic* p = &g;
    // Writes the whole colour each step, so a fade running on the same graphic would compete with
    // it over alpha.
    return tween::To([p] { return p->color.ToVec4(); }, [p](const glm::vec4& v) { p->color = Color::FromVec4(v); },
                     to.ToVec4(), d)
        ->SetLink(&g.gameObject());
}

TweenPtr TweenFade(Graphic& g, float alpha, float d) {
    Graphic* p = &g;
    return tween::To([p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, alpha, d)
        ->SetLink(&g.gameObject());
}

TweenPtr TweenAnchorPos(RectTransform& r, glm::vec2 to, float d) {
    RectTransform* p = &r;
    return tween::To([p] { return p->anchoredPosition; }, [p](const glm::vec2& v) { p->anchoredPosition = v; }, to, d)
        ->SetLink(&r.gameObject());
}

TweenPtr TweenAnchorPosX(RectTransform& r, float x, float d) {
    RectTransform* p = &r;
    // Only x is written, so a tween of y can run alongside with its own duration and curve.
    return tween::To([p] { return p->anchoredPosition.x; }, [p](const float& v) { p->anchoredPosition.x = v; }, x, d)
        ->SetLink(&r.gameObject());
}

TweenPtr TweenAnchorPosY(RectTransform& r, float y, float d) {
    RectTransform* p = &r;
    return tween::To([p] { return p->anchoredPosition.y; }, [p](const float& v) { p->anchoredPosition.y = v; }, y, d)
        ->SetLink(&r.gameObject());
}

}  // namespace engine::ui
