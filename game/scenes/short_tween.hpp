#pragma once
// A value that moves linearly from a start to an end over a duration of game time, fed to a
// callback once per frame and then exactly the end value once more. Pausing the game (time
// scale 0) stops it; hard songs (time scale above 1) speed it up.

#include "engine/core/routine.hpp"
#include "engine/core/small_function.hpp"

namespace Floatwell::Utils {

class ShortTween {
public:
    static engine::Routine Play(float duration, float startValue, float endValue,
                                engine::SmallFunction<void(float)> callback);
    static engine::Routine Play(float duration, engine::SmallFunction<void(float)> callback) {
        return Play(duration, 0.f, 1.f, std::move(callback));
    }
};

}  // namespace Floatwell::Utils
