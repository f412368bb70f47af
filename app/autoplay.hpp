#pragma once
// The autoplay bot: plays the run as a person would, through the pointer input a finger gives
// (press, move, release, in screen pixels). In "GamePruebaLoop" it presses away from any button
// and drags sideways for over half a second to pass the drag-to-start gate, waits for the
// countdown, then holds the finger down and steers: at fixed distances down the slide it looks
// at the items lying in front of "Player" (objects tagged "collectableItem", "damageItem",
// "powerup"), plans a path toward the coins and clear of the obstacles (autoplay_steering.hpp),
// and each frame puts the finger where the path's next x is.
//
// What it does depends on where the player is on the slide, never on how many frames it took
// to get there, so a run plays alike at any frame rate: the plans are made as of fixed points
// (every kPlanEvery units from the start), each from where the last one put the player, and
// the finger stands in a fixed relation to the player's x while the player follows it. When the
// player does not follow (a jump, a loop, the glide back after one) the finger keeps still while
// the player moves on its own, and tries again once it stands on the slide; while the player
// cannot be steered it also lifts the finger and puts it down again in the middle when it has
// strayed, as a person would.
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
    void MovePointer(engine::Runtime& runtime, float x);
    glm::vec2 FreePressPoint(engine::Runtime& runtime) const;
    void SeeItemsAhead(engine::Runtime& runtime, float fromZ);
    void Collect(engine::GameObject& object, float fromZ);
    void Steer(engine::Runtime& runtime, glm::vec3 pos);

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
    int planned_ = -1;  // the last plan's point: kPlanEvery units apart from startZ_
    float planZ_ = 0;   // where that point lies
    // While the player follows the finger, the finger at anchorPointer_ stands for the player at
    // anchorX_, and the last move asked for commandedX_.
    bool following_ = false;
    float anchorPointer_ = 0, anchorX_ = 0, commandedX_ = 0;
    float lastSeenX_ = 0;
    float floorY_ = 0;     // the player's height on the slide, where it can be steered
    float loopAhead_ = 0;  // from the last plan's point to the nearest loop entry ahead
};
