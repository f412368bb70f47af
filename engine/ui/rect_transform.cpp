/*
 * Turns anchors, pivot, offsets and the object's Transform into a rectangle and a map to canvas
 * space. Layout asks ParentLayout, which climbs parent by parent until it meets a root canvas or a
 * parent without a RectTransform, and LayoutIn then adds one step on the way back. The results are
 * not stored here, so a changed field shows in the next query, and each query walks the chain
 * again. The screen methods put the canvas scale on top of that map.
 */
#include "engine/ui/rect_transform.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
// The rotation about the view axis that a transform carries (UI rotates only in the plane).
float PlaneAngle(const Transform& t) {
    glm::vec3 x = t.localRotation() * glm::vec3(1, 0, 0);
    // The turned x axis points along the view axis here, so it has no angle in the plane.
    if (std::fabs(x.x) < 1e-7f && std::fabs(x.y) < 1e-7f) return 0.f;
    return std::atan2(x.y, x.x);
}

glm::vec2 ScreenSize() {
    if (!Runtime::HasCurrent()) return {1080.f, 1920.f};
    const AppInfo& app = Runtime::Current().app();
    return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}

bool IsRootCanvasObject(const GameObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->IsRoot();
}
}  // namespace

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->RootCanvas() : nullptr;
}

float RectTransform::ScaleFactor() const {
    Canvas* root = rootCanvas();
    return root ? root->RefreshScaleFactor() : 1.f;
}

RectLayout RectTransform::ScreenLayout(float scaleFactor) {
    float s = scaleFactor > 0 ? scaleFactor : 1.f;
    // Pixels become canvas units: 1080 pixels at a scale of 2 are 540 units.
    glm::vec2 size = ScreenSize() / s;
    return {{0, 0, size.x, size.y}, Affine2(1.f)};
}

RectLayout RectTransform::ParentLayout() const {
    GameObject* parent = gameObject().parent();
    // A root canvas skips its parent even if that one has a RectTransform.
    if (parent && !IsRootCanvasObject(gameObject())) {
        if (auto* pr = parent->GetComponent<RectTransform>()) return pr->Layout();
    }
    return ScreenLayout(ScaleFactor());
}

RectLayout RectTransform::LayoutIn(const RectLayout& parent) const {
    if (IsRootCanvasObject(gameObject())) {
        RectLayout screen = ScreenLayout(ScaleFactor());
        glm::vec2 half = screen.rect.size() * 0.5f;
        // A root's own anchors, size and Transform are ignored. Its rectangle is centred on its
        // pivot space, and the shift by half puts the canvas origin at the screen's lower left.
        return {{-half.x, -half.y, screen.rect.width, screen.rect.height}, Translate2(half)};
    }
    const UiRect& pr = parent.rect;
    glm::vec2 amin = pr.min() + anchorMin * pr.size();
    glm::vec2 amax = pr.min() + anchorMax * pr.size();
    // In a parent 400 wide starting at 0, anchors 0 and 1 with sizeDelta -20 give a width of 380,
    // and a pivot of 0.5 puts the reference at 200.
    glm::vec2 sz = (amax - amin) + sizeDelta;
    glm::vec2 reference = amin + (amax - amin) * pivot;
    const Transform& t = transform();
    glm::vec2 position = reference + anchoredPosition + glm::vec2(t.localPosition());
    // Applied from right to left: scale and rotation act while the pivot is still at the origin,
    // and only then is it moved into place.
    Affine2 local =
        Translate2(position) * Rotate2(PlaneAngle(t)) * Scale2(glm::vec2(t.localScale()));
    RectLayout out;
    out.rect = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    out.toCanvas = parent.toCanvas * local;
    return out;
}

RectLayout RectTransform::Layout() const {
    return LayoutIn(ParentLayout());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    UiRect pr = ParentLayout().rect;
    float parentSize = i == 0 ? pr.width : pr.height;
    // Solves LayoutIn's size rule for sizeDelta: 300 wanted in a parent of 400 with anchors 0 and
    // 1 gives -100. Where the anchors meet, it is the size itself.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
    SetAnchor(anchorAndPivot);
    pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    // Depends on the current pivot, so set that first. Offsets 10 and -30 with a pivot of 0.5 give
    // sizeDelta -40 and position -10.
    anchoredPosition = min + sizeDelta * pivot;
}

UiRect RectTransform::ScreenRect() const {
    RectLayout l = Layout();
    float s = ScaleFactor();
    return TransformBounds(Scale2({s, s}) * l.toCanvas, l.rect);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    RectLayout l = Layout();
    float s = ScaleFactor();
    Affine2 toScreen = Scale2({s, s}) * l.toCanvas;
    return Apply(glm::inverse(toScreen), screenPoint);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    RectLayout l = Layout();
    float s = ScaleFactor();
    return Apply(Scale2({s, s}) * l.toCanvas, local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    RectLayout l = Layout();
    float s = ScaleFactor();
    Affine2 toScreen = Scale2({s, s}) * l.toCanvas;
    // A scale of zero flattens the map, which then has no inverse; such a rectangle contains no
    // point.
    if (std::fabs(glm::determinant(toScreen)) < 1e-12f) return false;
    return l.rect.Contains(Apply(glm::inverse(toScreen), screenPoint));
}

}  // namespace engine
