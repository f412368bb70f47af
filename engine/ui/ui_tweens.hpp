#pragma once
// Tweens of interface values (fades, colours, anchored positions, sizes). Each is linked to the
// widget's object, so it dies with it.

#include "engine/anim/tween.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::tween {

TweenPtr Fade(Graphic& graphic, float alpha, float duration);
TweenPtr ColorTo(Graphic& graphic, Color color, float duration);
TweenPtr AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
TweenPtr AnchorPosX(RectTransform& rect, float x, float duration);
TweenPtr AnchorPosY(RectTransform& rect, float y, float duration);
TweenPtr SizeDelta(RectTransform& rect, glm::vec2 to, float duration);

}  // namespace engine::tween
