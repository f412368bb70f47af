/*
 * Carries the player through a single loop. Start collects the block's path points and their
 * centre; the player controller's loop entry then sets the rider active and gives it the player's
 * transform and entry position. From there each Update finds the segment around the current z,
 * interpolates x and y on it, advances z and rolls the player towards the centre. The loop exit
 * clears isActive, which stops the ride.
 */
#include "game/player/loop_skywalker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/player_controller.hpp"

// Without a "Path" child the list stays empty, and Step then does nothing.
void FillPathPoints(engine::GameObject& owner, std::vector<engine::Transform*>& points) {
    points.clear();
    engine::GameObject* path = owner.FindChild("Path");
    if (!path) return;
    for (const auto& point : path->children()) points.push_back(&point->transform());
}

void ReservePathPoints(engine::GameObject& owner, std::vector<engine::Transform*>& points) {
    points.clear();
    if (engine::GameObject* path = owner.FindChild("Path")) points.reserve(path->children().size());
}

void LoopSkywalker::Start() {
    if (started_) return;
    started_ = true;
    if (pathPoints.empty()) FillPathPoints(gameObject(), pathPoints);
    pointsCount = static_cast<int>(pathPoints.size());
    // Taken once, in world units, so the block must be in its final place before its first Start.
    center = GetLoopCenter();
    // Points at the block itself until the loop entry replaces it; Start must therefore run before
    // that entry, or it would take the player away from the rider.
    loopObjectTransform = &transform();
}

void LoopSkywalker::OnCloned(const engine::CloneMap&) {
    // A copy rides its own block's points, found again on its first frame.
    ReservePathPoints(gameObject(), pathPoints);
    // The zero count keeps Step idle until Start, allowed again by started_, has found the copy's
    // own points.
    pointsCount = 0;
    loopObjectTransform = nullptr;
    isActive = false;
    started_ = false;
}

glm::vec2 LoopSkywalker::GetLoopCenter() const {
    if (pathPoints.empty()) return glm::vec2(0.f);
    glm::vec3 lowest = pathPoints.front()->position();
    float largestX = lowest.x;
    for (const engine::Transform* p : pathPoints) {
        const glm::vec3 at = p->position();
        if (at.x < lowest.x) lowest = at;
        largestX = std::max(largestX, at.x);
    }
    // Points spanning x from -3 to 5 give -3 + 8 / 2 = 1.
    return {lowest.x + std::abs(lowest.x - largestX) / 2.f, lowest.y};
}

// Returns the index where the segment begins. For points at z 0, 10 and 20, a z of 10 gives 0, 15
// gives 1 and 25 gives 2.
int LoopSkywalker::GetCurrentPoint() const {
    if (!loopObjectTransform || pointsCount == 0) return 0;
    const float z = loopObjectTransform->position().z;
    // Exactly on the first point's z still ends the run-in: counting it past the last point
    // would throw the rider one step straight ahead.
    if (z <= pathPoints[0]->position().z) return 0;
    for (int i = 0; i + 1 < pointsCount; ++i)
        if (pathPoints[i]->position().z < z && z <= pathPoints[i + 1]->position().z) return i;
    return pointsCount - 1;
}

// `d` runs from the rider to the centre: (0, 1) gives 0, (-1, 0) gives 90, and (1, 0) gives -90,
// wrapped to 270.
float LoopSkywalker::RollTowards(glm::vec2 d) {
    // Counter-clockwise from world up (0, 1).
    float angle = glm::degrees(std::atan2(-d.x, d.y));
    angle = std::fmod(angle, 360.f);
    if (angle < 0.f) angle += 360.f;
    if (angle >= 360.f) angle -= 360.f;
    return angle;
}

void LoopSkywalker::Update() {
    Step(engine::Time::deltaTime());
}

void LoopSkywalker::Step(float step) {
    PlayerController* player = run_().player.Get();
    // Both tests matter: the loop entry sets isActive on a block that isn't animated too, but
    // leaves the phase alone, and such a block must not carry the player.
    if (!player || player->Phase() != PlayerPhase::Looping || !isActive || !loopObjectTransform)
        return;
    if (pointsCount == 0) return;
    const int last = pointsCount - 1;
    const int a = std::clamp(GetCurrentPoint(), 0, last);
    const int b = std::clamp(a + 1, 0, last);
    engine::Transform& tr = *loopObjectTransform;
    const glm::vec3 here = tr.position();
    // Past the last point only z advances; x, y and the roll stay as they were. A path of one
    // point has a == b == 0 and goes on to the code below.
    if (a != 0 && a == b) {
        tr.SetPosition(here + glm::vec3(0.f, 0.f, speed * step));
        return;
    }
    const glm::vec3 pa = pathPoints[a]->position();
    const glm::vec3 pb = pathPoints[b]->position();
    float x, y;
    if (a == 0 && here.z <= pa.z) {
        // The run-in: sideways onto the first point, the height already aiming at the second.
        const float span = std::abs(pa.z - playerPreviousPosition.z);
        // t is the share of the run-in still ahead: entering at z 100 with the first point at 110,
        // a rider at 105 has t = 0.5. A zero span counts as already arrived.
        const float t = span > 0.f ? std::clamp((pa.z - here.z) / span, 0.f, 1.f) : 0.f;
        x = glm::mix(playerPreviousPosition.x, pa.x, 1.f - t);
        y = glm::mix(playerPreviousPosition.y, pb.y, 1.f - t);
    } else {
        const float span = std::abs(pb.z - pa.z);
        // Between points at z 10 and 20, a rider at 12 has t = 0.8 and so stands 20% of the way
        // from pa to pb.
        const float t = span > 0.f ? std::clamp((pb.z - here.z) / span, 0.f, 1.f) : 0.f;
        x = glm::mix(pa.x, pb.x, 1.f - t);
        y = glm::mix(pa.y, pb.y, 1.f - t);
    }
    tr.SetPosition({x, y, here.z + speed * step});
    tr.SetEulerAngles({0.f, 0.f, RollTowards({center.x - x, center.y - y})});
}
