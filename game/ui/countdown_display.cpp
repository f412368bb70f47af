/*
 * Works out from the elapsed time which of three digits to show and how far its pop has got, frame
 * by frame, until the time is up and the object hides itself.
 */
#include "game/ui/countdown_display.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

int CountdownDisplay::DigitAt(float elapsed, float totalTime) {
    if (totalTime <= 0 || elapsed >= totalTime) return 0;
    // With a total of 3.34 each slot is about 1.113, so 1.2 seconds falls in step 1 and shows 2.
    const int step = static_cast<int>(std::floor(std::max(0.f, elapsed) / (totalTime / 3.f)));
    return 3 - std::min(step, 2);
}

void CountdownDisplay::OnEnable() {
    StartRoutine(Play());
}

engine::Routine CountdownDisplay::Play() {
    float elapsed = 0;
    int shown = -1;
    const float slot = totalTime / 3.f;
    while (true) {
        const int digit = DigitAt(elapsed, totalTime);
        // A total of zero or less also leaves here, before the division by slot.
        if (digit == 0) break;
        if (digit != shown && digitText) {
            shown = digit;
            static const char* const kDigits[] = {"", "1", "2", "3"};
            digitText->text = kDigits[digit];
        }
        // Each digit pops in big and settles, fading toward the end of its slot.
        const float k = std::fmod(elapsed, slot) / slot;
        const float scale = k < 0.15f ? 1.6f - 0.6f * (k / 0.15f) : 1.f - 0.1f * (k - 0.15f);
        if (popObject) popObject->transform().SetLocalScale(glm::vec3(scale, scale, 1));
        if (digitText) digitText->color.a = k < 0.8f ? 1.f : 1.f - (k - 0.8f) / 0.2f;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    gameObject().SetActive(false);
}
