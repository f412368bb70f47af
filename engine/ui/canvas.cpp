/*
 * Tracks enabled canvases in one shared list and works out each one's scale, sorting order and
 * visibility by walking up its parent objects. The answers are looked up on each call, so moving a
 * canvas in the hierarchy needs no bookkeeping here.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Unregister(Canvas* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

// The search starts at the parent object, so a canvas never finds itself.
const Canvas* ParentCanvasOf(const Canvas& c) {
    for (GameObject* o = c.gameObject().parent(); o; o = o->parent())
        if (auto* p = o->GetComponent<Canvas>()) return p;
    return nullptr;
}
}  // namespace

Canvas::~Canvas() {
    Unregister(this);
}

bool Canvas::IsRoot() const {
    return HasGameObject() && ParentCanvasOf(*this) == nullptr;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* p = ParentCanvasOf(*c)) c = p;
    return c;
}

Canvas* Canvas::RootCanvas() {
    return const_cast<Canvas*>(std::as_const(*this).RootCanvas());
}

// Climbs until a canvas overrides sorting or is a root: a nested canvas with order 9 under a root
// with order 5 gives 5, or 9 if it overrides.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || IsRoot()) return sortingOrder;
    const Canvas* p = ParentCanvasOf(*this);
    return p ? p->EffectiveSortingOrder() : sortingOrder;
}

bool Canvas::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    for (const Canvas* p = ParentCanvasOf(*this); p; p = ParentCanvasOf(*p))
        if (!p->enabled()) return false;
    return true;
}

// Blending logarithms makes doubling and halving cancel out. For 1080 x 3840 against 1080 x 1920
// the logs are 0 and 1, so a match of 0.5 gives 2^0.5, about 1.41. A size of zero or less gives 1.
float Canvas::ScaleForScreen(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.f, 1.f);
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::RefreshScaleFactor() {
    if (overrideScale) return scaleFactor;
    if (!IsRoot()) {
        // The root computes the scale, or keeps its written one if it overrides, and this canvas
        // copies it.
        scaleFactor = RootCanvas()->RefreshScaleFactor();
        return scaleFactor;
    }
    if (!Runtime::HasCurrent()) return scaleFactor;
    const AppInfo& app = Runtime::Current().app();
    scaleFactor =
        ScaleForScreen({static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)},
                       referenceResolution, matchWidthOrHeight);
    return scaleFactor;
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

void Canvas::Awake() {
    // A canvas that cannot be touched is a bug nobody sees until a button fails; every canvas
    // brings the event system along.
    EnsureEventSystem(Runtime::Current());
    RefreshScaleFactor();
}

void Canvas::OnEnable() {
    // Removing first prevents a duplicate entry and puts a canvas enabled again at the end.
    Unregister(this);
    Registry().push_back(this);
    RefreshScaleFactor();
}

void Canvas::OnDisable() {
    Unregister(this);
}

}  // namespace engine
