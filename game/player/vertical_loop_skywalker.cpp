/*
 * Carries the rider along the path one leg at a time. Init sets up the leg to point 0, Update
 * feeds the frame time to Advance, which sets `counter` (time spent) against `time` (the leg's
 * length) and moves `index`, the point aimed at, and Place writes the pose. The rider must be set
 * before Init, which reads its position as the start of the first blend. Nothing moves unless the
 * ride is active and the player is in the VerticalLooping phase.
 */
#include "game/player/vertical_loop_skywalker.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/player_controller.hpp"

namespace {

constexpr float kLevelPitch = -0.001f;
constexpr int kFirstTurningPoint = 7;
constexpr int kTurningLegs = 30;

}  // namespace

float VerticalLoopSkywalker::PitchAt(int pointIndex) {
    // Point 7 gives -0.001, point 8 -12, point 22 -180. Point 37 gives -360 and not 0, so the last
    // leg blends on from -348 instead of unwinding the turn.
    const int legs = std::clamp(pointIndex - kFirstTurningPoint, 0, kTurningLegs);
    return -std::clamp(static_cast<float>(legs) / kTurningLegs * 360.f, 0.001f, 360.f);
}

float VerticalLoopSkywalker::LoopRadius() {
    // Fills the points itself, so it can be asked before Start has run.
    EnsurePoints();
    // A shorter path is measured over the turning points it has. Heights between 10 and 50 give a
    // radius of 20.
    const int last = std::min(pointsCount - 1, kFirstTurningPoint + kTurningLegs);
    if (last <= kFirstTurningPoint) return 0.f;
    float low = pathPoints[kFirstTurningPoint]->position().y, high = low;
    for (int i = kFirstTurningPoint + 1; i <= last; ++i) {
        low = std::min(low, pathPoints[i]->position().y);
        high = std::max(high, pathPoints[i]->position().y);
    }
    return 0.5f * (high - low);
}

void VerticalLoopSkywalker::EnsurePoints() {
    if (pathPoints.empty()) FillPathPoints(gameObject(), pathPoints);
    pointsCount = static_cast<int>(pathPoints.size());
}

void VerticalLoopSkywalker::Start() {
    EnsurePoints();
}

void VerticalLoopSkywalker::OnCloned(const engine::CloneMap&) {
    // A clone begins dormant and without a rider; its count stays 0 until EnsurePoints next runs.
    ReservePathPoints(gameObject(), pathPoints);
    pointsCount = 0;
    loopObjectTransform = nullptr;
    isActive = false;
}

void VerticalLoopSkywalker::Init() {
    EnsurePoints();
    index = 0;
    counter = 0.f;
    counterOffset = 0.f;
    pastLastPoint_ = false;
    if (pointsCount == 0 || speed <= 0.f) {
        engine::Log::Error("VerticalLoopSkywalker: " + gameObject().name() +
                           " has no path points or no speed; the rider goes straight on");
        // Keeps Advance away from an empty point list and from dividing by a speed of 0.
        pastLastPoint_ = true;
    } else {
        time = glm::distance(transform().position(), pathPoints[0]->position()) / speed;
    }
    previousAngle = nextAngle = kLevelPitch;
    if (loopObjectTransform) {
        previousPos = loopObjectTransform->position();
        loopObjectTransform->SetEulerAngles({kLevelPitch, 0.f, 0.f});
    }
}

void VerticalLoopSkywalker::Update() {
    Advance(engine::Time::deltaTime());
}

void VerticalLoopSkywalker::Advance(float dt) {
    PlayerController* player = run_().player.Get();
    if (!player || player->Phase() != PlayerPhase::VerticalLooping || !isActive ||
        !loopObjectTransform)
        return;
    engine::Transform& tr = *loopObjectTransform;
    if (pastLastPoint_) {
        tr.SetPosition(tr.position() + glm::vec3(0.f, 0.f, speed * dt));
        return;
    }
    // The leg ended on an earlier frame. With a leg of 0.100 s and a counter of 0.106, the
    // overshoot is 0.006, and a 0.016 s frame starts the next leg at 0.022.
    if (time < counter) {
        if (index + 1 >= pointsCount) {
            // No point is left to aim at: straight on, the overshoot included.
            pastLastPoint_ = true;
            tr.SetPosition(tr.position() + glm::vec3(0.f, 0.f, speed * (counterOffset + dt)));
            return;
        }
        previousPos = tr.position();
        ++index;
        time = glm::distance(tr.position(), pathPoints[index]->position()) / speed;
        counter = counterOffset + dt;
        previousAngle = nextAngle;
        nextAngle = PitchAt(index);
        Place();
    } else {
        counter += dt;
        Place();
        if (time < counter) counterOffset = std::abs(counter - time);
    }
}

void VerticalLoopSkywalker::Place() {
    // Capped at 1, so an overshooting frame leaves the rider exactly on the point, where the next
    // leg starts. A leg of no length counts as finished, which avoids dividing by zero.
    const float u = time > 0.f ? std::clamp(counter / time, 0.f, 1.f) : 1.f;
    loopObjectTransform->SetPosition(glm::mix(previousPos, pathPoints[index]->position(), u));
    loopObjectTransform->SetEulerAngles({glm::mix(previousAngle, nextAngle, u), 0.f, 0.f});
}
