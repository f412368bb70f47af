/*
 * Flattens the object tree into back-to-front lists of graphics, and reads the same lists
 * backwards to find what lies under a point. CollectDrawnCanvases picks and sorts the canvases.
 * CollectGraphics works out the scale, parent layout and inherited clip of one canvas, and Visit
 * carries them down its tree. Both raycasts go through VisitHits, which collects anew on each call
 * and therefore follows the current layout.
 */
#include "engine/ui/ui_scene.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine {

namespace {

// Clip state is passed by value, so a mask affects its own object and descendants but not its
// siblings.
void Visit(GameObject* o, const RectLayout& parent, float scale, bool clipped, UiRect clip,
           bool isStart, std::vector<UiGraphicNode>& out) {
    if (!o->activeInHierarchy()) return;
    // The starting canvas is exempt, as it may itself override sorting. Below it, a disabled
    // canvas hides its whole subtree, and an overriding one is left to its own CollectGraphics
    // call; going into it here would draw it twice.
    if (!isStart) {
        if (const Canvas* nested = o->GetComponent<Canvas>()) {
            if (!nested->enabled() || nested->overrideSorting) return;
        }
    }
    const RectTransform* rt = o->GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's layout on unchanged.
    RectLayout layout = rt ? rt->LayoutIn(parent) : parent;
    const Affine2 toScreen = Scale2({scale, scale}) * layout.toCanvas;
    if (const RectMask* mask = o->GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        // Clips are upright rectangles, so a rotated mask clips to its bounding box. This runs
        // before the graphics are gathered, so the mask also clips those on its own object.
        UiRect bounds = TransformBounds(toScreen, layout.rect);
        clip = clipped ? clip.Intersect(bounds) : bounds;
        clipped = true;
    }
    for (const auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        UiGraphicNode node;
        node.graphic = g;
        node.context.layout = layout;
        node.context.toScreen = toScreen;
        node.context.scaleFactor = scale;
        node.context.clipped = clipped;
        node.context.clip = clip;
        out.push_back(node);
    }
    for (size_t i = 0; i < o->children().size(); ++i)
        Visit(o->children()[i].get(), layout, scale, clipped, clip, false, out);
}

// Clipping by the masks above a nested canvas that draws on its own.
void InheritedClip(const GameObject& o, float scale, bool& clipped, UiRect& clip) {
    // Starts at the parent because Visit handles a mask on the canvas object itself.
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        const RectMask* mask = p->GetComponent<RectMask>();
        const RectTransform* rt = p->GetComponent<RectTransform>();
        if (!mask || !mask->isActiveAndEnabled() || !rt) continue;
        RectLayout l = rt->Layout();
        UiRect bounds = TransformBounds(Scale2({scale, scale}) * l.toCanvas, l.rect);
        clip = clipped ? clip.Intersect(bounds) : bounds;
        clipped = true;
    }
}

std::vector<Canvas*>& ScratchCanvases() {
    static std::vector<Canvas*> v;
    return v;
}
std::vector<UiGraphicNode>& ScratchNodes() {
    static std::vector<UiGraphicNode> v;
    return v;
}

}  // namespace

void CollectDrawnCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::Enabled()) {
        if (!c->IsDrawn()) continue;
        if (c->IsRoot() || c->overrideSorting) out.push_back(c);
    }
    // Insertion sort: stable, and no buffer to allocate (there are only a few canvases).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i;
             j > 0 && out[j - 1]->EffectiveSortingOrder() > out[j]->EffectiveSortingOrder(); --j)
            std::swap(out[j - 1], out[j]);
}

void CollectGraphics(Canvas& canvas, std::vector<UiGraphicNode>& out) {
    out.clear();
    GameObject& o = canvas.gameObject();
    // Must come first: the screen layout and all pixel positions below depend on the refreshed
    // scale.
    float scale = canvas.RefreshScaleFactor();
    RectLayout parent = RectTransform::ScreenLayout(scale);
    bool clipped = false;
    UiRect clip;
    // A nested canvas sits in its parent's rectangle and is still cut by the masks above it,
    // although it is drawn separately.
    if (!canvas.IsRoot()) {
        if (GameObject* p = o.parent(); p && p->GetComponent<RectTransform>())
            parent = p->GetComponent<RectTransform>()->Layout();
        InheritedClip(o, scale, clipped, clip);
    }
    Visit(&o, parent, scale, clipped, clip, true, out);
}

bool NodeContains(const UiGraphicNode& node, glm::vec2 p) {
    const UiDrawContext& c = node.context;
    // The clip is in screen pixels, the rectangle in local units. Mapping the point back through
    // the inverse tests a rotated graphic by its true shape, not its bounds.
    if (c.clipped && !c.clip.Contains(p)) return false;
    // A graphic scaled to zero on either axis has no inverse and cannot be hit.
    if (std::fabs(glm::determinant(c.toScreen)) < 1e-12f) return false;
    return c.layout.rect.Contains(Apply(glm::inverse(c.toScreen), p));
}

namespace {
// Visits the hit targets under `p`, topmost first, until `visit` returns true.
template <class F>
void VisitHits(glm::vec2 p, F&& visit) {
    // These lists are shared by all raycasts, so `visit` must not start another one while they are
    // being walked.
    auto& canvases = ScratchCanvases();
    auto& nodes = ScratchNodes();
    CollectDrawnCanvases(canvases);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        CollectGraphics(**c, nodes);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n)
            if (n->graphic->raycastTarget && NodeContains(*n, p) && visit(UiHit{n->graphic, *c})) return;
    }
}
}  // namespace

void RaycastAll(glm::vec2 p, std::vector<UiHit>& out) {
    out.clear();
    // Returning false keeps the walk going through every hit.
    VisitHits(p, [&](const UiHit& hit) {
        out.push_back(hit);
        return false;
    });
}

UiHit RaycastTop(glm::vec2 p) {
    // Stays with null pointers when nothing is hit; otherwise the first hit ends the walk.
    UiHit top{};
    VisitHits(p, [&](const UiHit& hit) {
        top = hit;
        return true;
    });
    return top;
}

}  // namespace engine
