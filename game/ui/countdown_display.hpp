#pragma once
// The countdown before the run: 3, 2, 1 popping in one after another, evenly over the wait the
// drag-to-start gate takes before the player moves. It plays when its object is activated and
// hides itself when done. On game time: a pause freezes it with the gate's own wait.

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

class CountdownDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Text> digitText;
    engine::Ref<engine::GameObject> popObject;  // scaled for the pop of each digit
    float totalTime = 3.34f;                    // the gate's timeToWaitToMove

    void OnEnable() override;

    // The digit shown `elapsed` seconds into the countdown (3, 2, 1), or 0 once it is over.
    static int DigitAt(float elapsed, float totalTime);

private:
    engine::Routine Play();
};
