/*
 * Creates its sparks once, hidden, then on Play shows them and lets Update move, shrink and fade
 * them by age until the lifetime is over and Stop hides them.
 */
#include "game/ui/ui_burst.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_builder.hpp"

void UiBurst::Awake() {
    for (int i = 0; i < kSparks; ++i) {
        engine::Image* spark = engine::ui::MakeImage(&gameObject(), "Spark", sprite);
        spark->raycastTarget = false;
        spark->rectTransform()->sizeDelta = {size, size};
        spark->gameObject().SetActive(false);
        sparks_[static_cast<size_t>(i)] = spark;
    }
}

void UiBurst::Play() {
    age_ = 0;
    playing_ = true;
    for (auto& s : sparks_)
        if (s) s->gameObject().SetActive(true);
    // Places the sparks at once, so none is drawn where the last burst left it.
    Update();
}

void UiBurst::Stop(bool clear) {
    playing_ = false;
    // Without clear, the sparks stay visible and frozen, since Update no longer runs its steps.
    if (!clear) return;
    for (auto& s : sparks_)
        if (s) s->gameObject().SetActive(false);
}

void UiBurst::Update() {
    if (!playing_) return;
    age_ += engine::Time::deltaTime();
    const float k = std::min(1.f, age_ / lifetime);
    // Fast out, slowing down: the sparks pop rather than drift.
    const float reach = distance * (1.f - (1.f - k) * (1.f - k));
    // Halfway through, k is 0.5 and reach is 0.75 of distance: 90 of the default 120 units.
    for (int i = 0; i < kSparks; ++i) {
        engine::Image* spark = sparks_[static_cast<size_t>(i)].Get();
        if (!spark) continue;
        const float a = 6.2831853f * static_cast<float>(i) / kSparks + 0.3f;
        spark->transform().SetLocalPosition({std::cos(a) * reach, std::sin(a) * reach, 0});
        const float s = 1.f - 0.6f * k;
        spark->transform().SetLocalScale({s, s, 1});
        spark->color.a = 1.f - k;
    }
    if (k >= 1.f) Stop(true);
}
