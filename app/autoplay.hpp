#pragma once
// The autoplay bot: plays the run as a person would, through the pointer input a finger gives
// (press, move, release, in screen pixels). In "GamePruebaLoop" it presses away from any button
// and drags sideways for over half a second to pass the drag-to-start gate, waits for the
// countdown, then holds the finger down and steers: each frame it looks at the items lying on
// the slide in front of "Player" (objects tagged "collectableItem", "damageItem", "powerup"),
// plans a path toward the coins and clear of the obstacles (autoplay_steering.hpp), and moves
// the finger by the pixels that shift the player to the path's next x. Near a screen edge it
// lifts the finger and puts it down again in the middle, as a person would.
//
// It sees only the scene graph (names, tags, active flags, transforms, widgets under a point);
// no game object is asked for its inner state.

#include <glm/glm.hpp>
#include <vector>

#include "app/autoplay_steering.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Runtime;
class Scene;
}  // namespace engine

class AutoplayBot {
public:
    explicit AutoplayBot(SteeringSettings settings = {});

    // Queues this frame's pointer input; call before each frame.
    void BeforeFrame(engine::Runtime& runtime);

private:
    enum class Phase { Waiting, Gate, Countdown, Running };

    void Press(engine::Runtime& runtime, glm::vec2 at);
    void Release(engine::Runtime& runtime);
    glm::vec2 FreePressPoint(engine::Runtime& runtime) const;
    void SeeItemsAhead(engine::Runtime& runtime, glm::vec3 playerPos);
    void Collect(engine::GameObject& object, glm::vec3 playerPos);

    SteeringPlanner planner_;
    std::vector<SeenItem> seen_;
    engine::Ref<engine::GameObject> player_;
    Phase phase_ = Phase::Waiting;
    bool held_ = false;
    glm::vec2 pointer_{0};
    float phaseTime_ = 0;  // real seconds in the current phase
    int wiggle_ = 0;
    float startZ_ = 0;
    float lastZ_ = 0;
    float lastAdvance_ = 0;
    int framesSincePlan_ = 0;
    float plannedFromZ_ = 0;  // where the player stood when the plan was made
};
