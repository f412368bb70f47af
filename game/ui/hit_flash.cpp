/*
 * Drives the opacity of the hit flash: a static hook on the player controller starts it, Flash
 * refills a timer, and Update turns the time left into alpha.
 */
#include "game/ui/hit_flash.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/player/player_controller.hpp"

void HitFlash::Awake() {
    engine::Ref<HitFlash> self = this;
    PlayerController::showHitFlash = [self] {
        if (HitFlash* flash = self.Get()) flash->Flash();
    };
}

void HitFlash::OnDestroy() {
    PlayerController::showHitFlash = nullptr;
}

void HitFlash::Flash() {
    left_ = kSeconds;
    if (image) image->color.a = kAlpha;
}

void HitFlash::Update() {
    if (left_ <= 0.f || !image) return;
    left_ = std::max(0.f, left_ - engine::Time::deltaTime());
    // Fading fast at first, then lingering a little: the white burns in and ebbs.
    const float share = left_ / kSeconds;
    // With half the time left the alpha is 0.8 * 0.25 = 0.2.
    image->color.a = kAlpha * share * share;
}
