/*
 * Interpolates linearly as a coroutine that reads the clock each time it resumes, so progress
 * follows elapsed time and not the number of frames.
 */
#include "game/scenes/short_tween.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace Floatwell::Utils {

engine::Routine ShortTween::Play(float duration, float startValue, float endValue,
                                 engine::SmallFunction<void(float)> callback) {
    const double start = engine::Time::timeAsDouble();
    const double end = start + duration;
    // A duration of zero or less never enters the loop, so nothing divides by zero.
    while (engine::Time::timeAsDouble() < end) {
        double t = std::clamp((engine::Time::timeAsDouble() - start) / duration, 0.0, 1.0);
        if (callback) callback(startValue + (endValue - startValue) * static_cast<float>(t));
        co_await engine::NextFrame{};
    }
    if (callback) callback(endValue);
}

}  // namespace Floatwell::Utils
