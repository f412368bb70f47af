/*
 * Places each listed element off its resting position and tweens it back when the panel opens.
 * Awake only starts a routine; a frame later it finds the canvas, reads the scale and takes the
 * panel's ID. Enable switches canvases and then runs the animations, and both AutoDisable forms
 * call it on the target panel, passing this panel's canvas to be closed. AutoDisable addresses
 * targets by position in the list, while RemoveByID, IsInList and GetIndexByID go by selfID.
 */
#include "game/scenes/ui_animator.hpp"

#include <cmath>

#include "engine/anim/tween.hpp"
#include "engine/anim/ui_tweens.hpp"
#include "engine/core/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

void UIAnimator::Awake() {
    StartRoutine(StartUp());
}

engine::Routine UIAnimator::StartUp() {
    co_await engine::NextFrame{};
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    // The interface scale comes from the outermost layer that holds this panel.
    if (canvas) {
        engine::Canvas* outer = canvas.Get();
        // The climb ends at the first ancestor without a canvas, so a canvas above such a gap does
        // not count.
        for (engine::GameObject* p = outer->gameObject().parent(); p; p = p->parent()) {
            auto* c = p->GetComponent<engine::Canvas>();
            if (!c) break;
            outer = c;
        }
        scaleFactor = outer->scaleFactor;
    }
    if (playOnAwake) Enable(nullptr);
    // IDs count up from 0 in the order panels reach this point; until then GetID returns -1.
    selfID = instancesAmount++;
}

void UIAnimator::Enable(engine::Canvas* _canvasToDisable) {
    if (!canvas) {
        engine::Log::Error("Error: selfCanvas is null");
    } else if (!canvas->enabled()) {
        canvas->SetEnabled(true);
    }
    if (_canvasToDisable) _canvasToDisable->SetEnabled(false);
    ExecuteAnimations();
}

void UIAnimator::ExecuteAnimations() {
    auto seq = engine::tween::Sequence();
    const float H = static_cast<float>(engine::Application::screenHeight());
    const float W = static_cast<float>(engine::Application::screenWidth());
    for (const UIAnimObject& obj : animatedObjs) {
        engine::RectTransform* rect = obj.rectTransform.Get();
        if (!rect) continue;
        float h = rect->rect().height;
        float w = rect->rect().width;
        engine::TweenPtr tween;
        switch (obj.animID) {
            case UIAnimID::TOPBAR: {
                // Height the safe area takes from the screen. With a 2400-pixel screen, a
                // 2300-pixel safe area, a scale of 2 and a bar 150 high, o is 100, the bar starts
                // at y 125 and comes to rest at -50.
                const float o = std::abs(H - engine::Application::safeArea().height);
                engine::Log::Info("_offset: " + engine::NumberText(o));
                if (o > 0) h += o;
                rect->anchoredPosition = {0, h / scaleFactor};
                tween = engine::ui::TweenAnchorPosY(*rect, -o / scaleFactor, obj.duration);
                break;
            }
            case UIAnimID::DOWNBAR:
                rect->anchoredPosition = {0, -h};
                tween = engine::ui::TweenAnchorPosY(*rect, 0, obj.duration);
                break;
            case UIAnimID::CENTER_FROM_UP:
                // Half the screen plus the element's own height: with H 1920 and h 200 it starts
                // at 1160.
                rect->anchoredPosition = {0, h + H * 0.5f};
                tween = engine::ui::TweenAnchorPosY(*rect, 0, obj.duration);
                break;
            case UIAnimID::CENTER_FROM_DOWN:
                rect->anchoredPosition = {0, -(h + H * 0.5f)};
                tween = engine::ui::TweenAnchorPosY(*rect, 0, obj.duration);
                break;
            case UIAnimID::LEFT_SIDE:
            case UIAnimID::RIGHT_SIDE: {
                const float d = w + W * 0.5f;
                rect->anchoredPosition = {obj.animID == UIAnimID::LEFT_SIDE ? -d : d, 0};
                tween = engine::ui::TweenAnchorPosX(*rect, 0, obj.duration);
                break;
            }
        }
        tween->SetEase(obj.ease);
        // Everything is inserted at time 0, so the elements start together and each moves for its
        // own duration.
        seq->Insert(0, tween);
    }
}

void UIAnimator::AutoDisable(int _value) {
    // -1 closes this panel without opening another. Other values are positions in the target list,
    // and one that is out of range or empty leaves this panel open.
    if (_value == -1) {
        if (canvas) canvas->SetEnabled(false);
        return;
    }
    if (_value < 0 || !otherCanvasToActivate) return;
    if (_value >= static_cast<int>(otherCanvasToActivate->size())) return;
    if (UIAnimator* target = (*otherCanvasToActivate)[_value].Get()) target->Enable(canvas.Get());
}

void UIAnimator::AutoDisable(const std::vector<int>& _values) {
    for (int v : _values) {
        if (!otherCanvasToActivate) {
            engine::Log::Error("Error: OtherCanvasToActivate is null");
            continue;
        }
        if (v >= 0 && v < static_cast<int>(otherCanvasToActivate->size())) {
            if (UIAnimator* target = (*otherCanvasToActivate)[v].Get())
                target->Enable(canvas.Get());
        }
    }
}

int UIAnimator::AddUIAnimator(UIAnimator* _uiAnimator) {
    hasOtherCanvasToActivateAfterOwnDisable = true;
    if (!otherCanvasToActivate) {
        otherCanvasToActivate = std::vector<engine::Ref<UIAnimator>>{_uiAnimator};
        return 0;
    }
    otherCanvasToActivate->emplace_back(_uiAnimator);
    // This position is what AutoDisable expects; it can go stale once RemoveByID packs the list.
    return static_cast<int>(otherCanvasToActivate->size()) - 1;
}

void UIAnimator::RemoveByID(int _id) {
    if (!otherCanvasToActivate || !IsInList(_id)) return;
    // IsInList has found the ID, so the list is not empty and size minus one cannot wrap.
    // Survivors move forward: removing ID 7 from 4, empty, 7, 9 gives 4, 9, empty.
    std::vector<engine::Ref<UIAnimator>> kept(otherCanvasToActivate->size() - 1);
    size_t n = 0;
    for (auto& ref : *otherCanvasToActivate) {
        if (ref && ref->selfID != _id && n < kept.size()) kept[n++] = ref;
    }
    otherCanvasToActivate = std::move(kept);
}

bool UIAnimator::IsInList(int _id) const {
    if (!otherCanvasToActivate) return false;
    for (auto& ref : *otherCanvasToActivate)
        if (ref && ref->selfID == _id) return true;
    return false;
}

int UIAnimator::GetIndexByID(int _id) const {
    if (!otherCanvasToActivate) return -1;
    for (size_t i = 0; i < otherCanvasToActivate->size(); ++i) {
        const auto& ref = (*otherCanvasToActivate)[i];
        if (ref && ref->selfID == _id) return static_cast<int>(i);
    }
    return -1;
}

void UIAnimator::ClearCanvasToDesactivate() {
    otherCanvasToActivate.reset();
    hasOtherCanvasToActivateAfterOwnDisable = false;
}
