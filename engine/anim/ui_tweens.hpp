#pragma once
// Tweens of interface widgets: colours and fades of graphics, anchored positions of rectangles.
// Each is linked to its widget's object, so destroying the widget ends the tween.

#include "engine/anim/tween.hpp"
#include "engine/render/material.hpp"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace engine::ui {

TweenPtr TweenColor(Graphic& g, Color to, float duration);
TweenPtr TweenFade(Graphic& g, float alpha, float duration);
TweenPtr TweenAnchorPos(RectTransform& r, glm::vec2 to, float duration);
TweenPtr TweenAnchorPosX(RectTransform& r, float x, float duration);
TweenPtr TweenAnchorPosY(RectTransform& r, float y, float duration);

}  // namespace engine::ui
