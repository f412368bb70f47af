/*
 * Builds a full-screen cover on its own canvas and the animation states that slide it in from
 * above and out below. The animator sits on the canvas object and its tracks find the panel by the
 * name "Cover", so the child's name and the track names must change together. The cover is
 * inactive at rest and is switched on by the two moving states.
 */
#include "game/world/transition_overlay.hpp"

#include "engine/anim/animator.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

using Track = engine::AnimationTrack;

// The covering wave: enters from above and covers the screen, leaves downwards.
std::shared_ptr<engine::AnimatorController> TransitionController() {
    constexpr float kLength = 0.45f;
    // Only y is used: the cover travels 2100 units in each state, in 0.45 seconds.
    const glm::vec4 above{0, 2100, 0, 0}, centre{0, 0, 0, 0}, below{0, -2100, 0, 0};
    engine::AnimatorLayerDef layer;
    layer.defaultState = "Idle";
    layer.states.push_back({"Idle", 1, true, 1, {Track{"Cover", "active", {{0, {0, 0, 0, 0}}}}}, {}});
    layer.states.push_back({"Transition_Enter",
                            kLength,
                            false,
                            1,
                            {Track{"Cover", "active", {{0, {1, 0, 0, 0}}}},
                             Track{"Cover", "anchoredPosition", {{0, above}, {kLength, centre}}}},
                            {}});
    // Starts where the enter state ends, at the centre, so playing one after the other shows no
    // jump. The last key switches the cover off just as it reaches the bottom.
    layer.states.push_back({"Transition_Exit",
                            kLength,
                            false,
                            1,
                            {Track{"Cover", "active", {{0, {1, 0, 0, 0}}, {kLength, {0, 0, 0, 0}}}},
                             Track{"Cover", "anchoredPosition", {{0, centre}, {kLength, below}}}},
                            {}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

}  // namespace

engine::GameObject* MakeTransitionOverlay(engine::GameObject* manager) {
    auto* canvas = ui::MakeCanvas("TransitionOverlay", 60, manager);
    engine::GameObject* overlay = &canvas->gameObject();
    canvas->overrideSorting = true;
    auto* cover = ui::MakePanel(overlay, "Cover", art::palette::kDeep);
    auto* foam = ui::MakePanel(&cover->gameObject(), "Foam", art::palette::kWater, 0);
    // The negative inset lets the foam reach 40 units past the cover's edge.
    ui::Rect(foam)->StretchToParent(0, 1700, 0, -40);
    // Hidden from the start, so the cover can't flash up before the animator first applies Idle.
    cover->gameObject().SetActive(false);
    auto* animator = overlay->AddComponent<engine::Animator>();
    // Real time: leaving a paused run still plays the transition.
    animator->unscaledTime = true;
    animator->SetController(TransitionController());
    return overlay;
}

}  // namespace world
