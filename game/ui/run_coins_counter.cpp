#include "game/ui/run_coins_counter.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/core/score_manager.hpp"

using Floatwell::Core::ScoreManager;

int RunCoinsCounter::Ticks(int gap, float dt, float& carry) {
    if (gap <= 0) {
        carry = 0.f;
        return gap;  // the run's coins went down (a new run): follow at once
    }
    const float rate = std::max(kTicksPerSecond, static_cast<float>(gap) * kCatchUpRate);
    carry += rate * dt;
    const int ticks = std::min(gap, static_cast<int>(std::floor(carry)));
    carry -= static_cast<float>(ticks);
    if (ticks == gap) carry = 0.f;
    return ticks;
}

void RunCoinsCounter::Update() {
    ScoreManager* score = ScoreManager::Instance();
    if (!score || !coinsText) return;
    const float dt = engine::Time::deltaTime();
    const int moved = Ticks(score->CurrentCoins - score->coinsToDisplay, dt, carry_);
    if (moved > 0) pop_ = kPopSeconds;
    score->coinsToDisplay += moved;
    if (score->coinsToDisplay != shown_) {
        // Written only when it changes: no new string in a frame that shows the same count.
        shown_ = score->coinsToDisplay;
        coinsText->text = "+" + std::to_string(shown_);
    }
    pop_ = std::max(0.f, pop_ - dt);
    const float scale = 1.f + (kPopScale - 1.f) * (pop_ / kPopSeconds);
    coinsText->transform().SetLocalScale(glm::vec3(scale, scale, 1.f));
}
