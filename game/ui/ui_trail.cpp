/*
 * Records the object's local position each LateUpdate in a ring of timed marks and places copies
 * of its image on older marks. Awake creates the copies as hidden siblings, and LateUpdate shows
 * them once there is enough history. Enabling the object clears the history, and disabling or
 * destroying it hides the copies.
 */
#include "game/ui/ui_trail.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_builder.hpp"

void UiTrail::Awake() {
    auto* image = GetComponent<engine::Image>();
    engine::GameObject* parent = gameObject().parent();
    // With no image or parent the copies stay null, and later loops skip them.
    if (!image || !parent) return;
    const engine::RectTransform* rect = image->rectTransform();
    for (int i = 0; i < kGhosts; ++i) {
        engine::Image* ghost = engine::ui::MakeImage(parent, gameObject().name() + " Trail",
                                                     image->sprite, image->color);
        ghost->raycastTarget = false;
        engine::RectTransform* g = ghost->rectTransform();
        g->anchorMin = rect->anchorMin;
        g->anchorMax = rect->anchorMax;
        g->pivot = rect->pivot;
        g->anchoredPosition = rect->anchoredPosition;
        g->sizeDelta = rect->sizeDelta;
        ghost->gameObject().SetSiblingIndex(gameObject().GetSiblingIndex());
        ghost->gameObject().SetActive(false);
        ghosts_[static_cast<size_t>(i)] = ghost;
    }
}

void UiTrail::Clear() {
    count_ = 0;
    head_ = 0;
    ShowGhosts(false);
}

void UiTrail::OnEnable() {
    Clear();
}

// The copies are siblings, not children, so they would stay visible without this.
void UiTrail::OnDisable() {
    ShowGhosts(false);
}

void UiTrail::OnDestroy() {
    ShowGhosts(false);
}

void UiTrail::ShowGhosts(bool shown) {
    for (auto& g : ghosts_)
        if (g && g->gameObject().activeSelf() != shown) g->gameObject().SetActive(shown);
}

void UiTrail::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // head_ is the next slot to write, so the newest mark is at head_ - 1 and the oldest at head_
    // - count_, both wrapped.
    for (int i = 0; i < count_; ++i)
        history_[static_cast<size_t>((head_ - 1 - i + kHistory) % kHistory)].age += dt;
    history_[static_cast<size_t>(head_)] = {transform().localPosition(), 0.f};
    head_ = (head_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
    // Drops expired marks from the old end but always keeps the newest.
    while (count_ > 1 &&
           history_[static_cast<size_t>((head_ - count_ + kHistory) % kHistory)].age > time)
        --count_;

    // Each copy sits at an even step back in time along the marks kept.
    for (int i = 0; i < kGhosts; ++i) {
        engine::Image* ghost = ghosts_[static_cast<size_t>(i)].Get();
        if (!ghost) continue;
        // With 12 marks the six copies go back 1, 3, 5, 7, 9 and 11; with 4, the first gets 0 and
        // is hidden.
        const int back = (i + 1) * (count_ - 1) / kGhosts;
        if (count_ < 2 || back == 0) {
            if (ghost->gameObject().activeSelf()) ghost->gameObject().SetActive(false);
            continue;
        }
        const Mark& m = history_[static_cast<size_t>((head_ - 1 - back + kHistory) % kHistory)];
        const float k = static_cast<float>(i + 1) / kGhosts;
        if (!ghost->gameObject().activeSelf()) ghost->gameObject().SetActive(true);
        ghost->transform().SetLocalPosition(m.position);
        const float s = 1.f + (endScale - 1.f) * k;
        ghost->transform().SetLocalScale(glm::vec3(s, s, 1));
        ghost->color.a = startAlpha * (1.f - k);
    }
}
