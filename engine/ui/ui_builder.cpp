/*
 * Assembles ready-made widgets: each builder creates a GameObject, adds components, fills in their
 * fields and returns the main component. The larger builders stand on the smaller ones. MakeObject
 * adds the RectTransform that Rect then looks up, and MakePanel, MakeImage and MakeText supply
 * child parts. The slider and the switch refresh their visuals only after their part references
 * are set. Callers place the result afterwards through its RectTransform.
 */
#include "engine/ui/ui_builder.hpp"

#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine::ui {

// Null in gives null out. The builders below use the result unchecked, which holds because
// MakeObject has just added the component.
RectTransform* Rect(GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* Rect(const Component* component) {
    return component ? component->GetComponent<RectTransform>() : nullptr;
}

GameObject* MakeObject(GameObject* parent, std::string name) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->AddComponent<RectTransform>();
    return o;
}

Canvas* MakeCanvas(std::string name, int sortingOrder, GameObject* parent) {
    GameObject* o = MakeObject(parent, std::move(name));
    // A root canvas has no parent rectangle to stretch over, so only a nested one is stretched.
    if (parent) Rect(o)->StretchToParent();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    // Gives the nested canvas its own place in the drawing order: CollectDrawnCanvases lists it
    // separately and the walk of the parent canvas skips it. Without the flag it would be drawn
    // among its siblings.
    if (parent) c->overrideSorting = true;
    return c;
}

Image* MakePanel(GameObject* parent, std::string name, Color color, float cornerRadius) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->StretchToParent();
    auto* img = o->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    return img;
}

Image* MakeImage(GameObject* parent, std::string name, SpritePtr sprite, Color color) {
    GameObject* o = MakeObject(parent, std::move(name));
    auto* img = o->AddComponent<Image>();
    img->color = color;
    if (sprite) {
        // One sprite pixel becomes one canvas unit, so a 64 x 32 sprite gives a 64 x 32 rectangle.
        Rect(o)->sizeDelta = {sprite->rect.width, sprite->rect.height};
        if (sprite->HasBorder()) img->type = Image::Type::Sliced;
    }
    // Moved last, because the size and border checks above still read the pointer.
    img->sprite = std::move(sprite);
    return img;
}

Text* MakeText(GameObject* parent, std::string name, std::string text, float fontSize,
               TextAnchor alignment, Color color) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->StretchToParent();
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    // Hit testing then passes over the label and finds the graphic behind it, such as a button's
    // face.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject* parent, std::string name, std::string label,
                   std::function<void()> onClick, const ButtonStyle& style) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->sizeDelta = style.size;
    auto* face = o->AddComponent<Image>();
    face->color = style.faceColor;
    // The corner radius applies only to the plain face; a sprite brings its own outline.
    if (style.face) {
        face->sprite = style.face;
        if (style.face->HasBorder()) face->type = Image::Type::Sliced;
    } else {
        face->cornerRadius = style.cornerRadius;
    }
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = face;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // An empty label creates no child at all, so code that looks for "Label" must cope with its
    // absence.
    if (!label.empty()) {
        Text* text = MakeText(o, "Label", std::move(label), style.fontSize,
                              TextAnchor::MiddleCenter, style.labelColor);
        // Replaces the full stretch set by MakeText with margins, which keep the text off the
        // edges of the face.
        Rect(text)->StretchToParent(16, 8, 16, 8);
    }
    return button;
}

namespace {
// Builds the parts shared by the slider and the progress bar; withHandle decides whether there is
// anything to grab.
Slider* MakeSliderParts(GameObject* parent, std::string name, Color track, Color fill,
                        bool withHandle) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->sizeDelta = {600.f, 40.f};
    auto* back = o->AddComponent<Image>();
    back->color = track;
    // Far more than half the 40 unit height, so the ends stay fully rounded if the caller makes
    // the bar taller.
    back->cornerRadius = 1000.f;
    GameObject* area = MakeObject(o, "Fill Area");
    Rect(area)->StretchToParent();
    Image* fillImage = MakePanel(area, "Fill", fill, 1000.f);
    // The fill lies over the track and would otherwise take the hits meant for it.
    fillImage->raycastTarget = false;
    auto* slider = o->AddComponent<Slider>();
    slider->targetGraphic = back;
    slider->fillRect = Rect(fillImage);
    if (withHandle) {
        GameObject* handleArea = MakeObject(o, "Handle Slide Area");
        Rect(handleArea)->StretchToParent();
        Image* handle = MakeImage(handleArea, "Handle", nullptr, Color::White());
        handle->cornerRadius = 1000.f;
        // Across the whole track and a little beyond it, so it is easy to catch.
        Rect(handle)->sizeDelta = {64.f, 24.f};
        slider->handleRect = Rect(handle);
    }
    // Comes after fillRect and handleRect are assigned, so both parts are placed for the starting
    // value.
    slider->UpdateVisuals();
    return slider;
}
}  // namespace

Slider* MakeSlider(GameObject* parent, std::string name, Color track, Color fill) {
    return MakeSliderParts(parent, std::move(name), track, fill, true);
}

Slider* MakeProgressBar(GameObject* parent, std::string name, Color track, Color fill) {
    Slider* s = MakeSliderParts(parent, std::move(name), track, fill, false);
    s->interactable = false;
    // Without a transition, being non-interactable does not recolour the bar.
    s->transition = Selectable::Transition::None;
    // The track is the last part that could catch the pointer: the fill is already excluded and
    // there is no handle. Touches now reach whatever lies behind the bar.
    if (Graphic* g = s->targetGraphic.Get()) g->raycastTarget = false;
    return s;
}

Toggle* MakeSwitch(GameObject* parent, std::string name, bool isOn) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->sizeDelta = {160.f, 84.f};
    auto* track = o->AddComponent<Image>();
    track->cornerRadius = 1000.f;
    GameObject* area = MakeObject(o, "Knob Area");
    // The 8 unit inset leaves an area of 144 x 68 inside the 160 x 84 track.
    Rect(area)->StretchToParent(8, 8, 8, 8);
    Image* knob = MakePanel(area, "Knob", Color::White(), 1000.f);
    RectTransform* kr = Rect(knob);
    // Pins the knob to the left end and stretches it over the area's height. A sizeDelta of 68 by
    // 0 then means 68 wide and as tall as the area, also 68, so the knob is round and has 144 - 68
    // = 76 units to travel. A different switch height needs a matching knob width.
    kr->anchorMin = {0.f, 0.f};
    kr->anchorMax = {0.f, 1.f};
    kr->pivot = {0.f, 0.5f};
    kr->sizeDelta = {68.f, 0.f};
    kr->anchoredPosition = {0.f, 0.f};
    knob->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = track;
    toggle->graphic = knob;
    toggle->knob = kr;
    toggle->colorTrack = true;
    // Writing the field raises no event. SnapVisuals follows once the track, knob and state are
    // all set, so the switch appears in its final position instead of sliding there.
    toggle->isOn = isOn;
    toggle->SnapVisuals();
    return toggle;
}

ScrollRect* MakeScrollView(GameObject* parent, std::string name, bool vertical) {
    GameObject* o = MakeObject(parent, std::move(name));
    Rect(o)->sizeDelta = {900.f, 1200.f};
    // Invisible, yet still hit by the pointer, so a drag can start in a gap between rows.
    o->AddComponent<Image>()->color = Color::Clear();
    GameObject* viewport = MakeObject(o, "Viewport");
    Rect(viewport)->StretchToParent();
    viewport->AddComponent<RectMask>();
    GameObject* content = MakeObject(viewport, "Content");
    RectTransform* cr = Rect(content);
    auto* stack = content->AddComponent<LayoutGroup>();
    if (vertical) {
        // Full viewport width, hung from the top edge. With the pivot at the top, added height
        // extends downwards and the first row stays put. The height is zero until the rows give it
        // one.
        cr->anchorMin = {0.f, 1.f};
        cr->anchorMax = {1.f, 1.f};
        cr->pivot = {0.5f, 1.f};
        cr->sizeDelta = {0.f, 0.f};
    } else {
        // The same arrangement turned sideways: full height, fixed at the left edge and growing to
        // the right.
        cr->anchorMin = {0.f, 0.f};
        cr->anchorMax = {0.f, 1.f};
        cr->pivot = {0.f, 0.5f};
        cr->sizeDelta = {0.f, 0.f};
        stack->axis = LayoutGroup::Axis::Horizontal;
    }
    auto* scroll = o->AddComponent<ScrollRect>();
    scroll->viewport = Rect(viewport);
    scroll->content = cr;
    // Exactly one axis scrolls, matching the direction in which the content grows.
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    return scroll;
}

}  // namespace engine::ui
