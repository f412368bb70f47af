/*
 * Moves scenery along a path. The follower copies a drawn line's points into world space, and each
 * frame takes one step towards the current point or along a curve round it, then moves on to the
 * next index. The jumper instead waits for StartJumpMove() and computes its place on an arc from
 * the time elapsed, so the distance covered doesn't depend on earlier frames. Both hold pointers
 * into the scene, which OnCloned redirects for a copied object.
 */
#include "game/player/line_follower.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/line_renderer.hpp"

namespace {

glm::vec3 Blend(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Spherical blend of two vectors: direction turned and length blended.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A zero-length vector has no direction to turn, and dividing by its length would give NaN.
    if (la < 1e-6f || lb < 1e-6f) return Blend(a, b, t);
    const glm::vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot just past 1, where acos returns NaN.
    const float dot = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    const float theta = std::acos(dot) * t;
    glm::vec3 rel = nb - na * dot;
    // Parallel or opposite directions leave no perpendicular part, so no plane to turn in; the
    // straight blend takes over.
    if (glm::length(rel) < 1e-6f) return Blend(a, b, t);
    rel = glm::normalize(rel);
    // From (1,0,0) to (0,3,0) at t = 0.5 the direction has turned 45 degrees and the length is 2,
    // giving about (1.41, 1.41, 0).
    return (na * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

}  // namespace

void LineFollower::OnEnable() {
    CopyLine();
    completed = false;
}

void LineFollower::CopyLine() {
    // Noted before the null test: otherwise a line set back to null would differ from copiedFrom_
    // on each frame, and Update would keep clearing `completed`.
    copiedFrom_ = lineToFollow;
    if (!lineToFollow) return;
    wayPoints.clear();
    const int n = std::min(lineToFollow->positionCount(), kMaxWayPoints);
    wayPoints.reserve(static_cast<size_t>(n));
    const engine::Transform& lineTr = lineToFollow->transform();
    for (int k = 0; k < n; ++k) {
        const glm::vec3 p = lineToFollow->GetPosition(k);
        // Converted once, here, so moving the line afterwards doesn't move the path.
        wayPoints.push_back(lineToFollow->useWorldSpace ? p : lineTr.TransformPoint(p));
    }
}

void LineFollower::OnCloned(const engine::CloneMap& map) {
    lineToFollow = map.Remap(lineToFollow);
}

// Wraps to the last point even when justOnce is set, so a smooth walk begins near the middle of
// the leg from the last point to the first. Needs a non-empty path.
glm::vec3 LineFollower::Previous(int index) const {
    const int n = static_cast<int>(wayPoints.size());
    return wayPoints[static_cast<size_t>(index == 0 ? n - 1 : index - 1)];
}

glm::vec3 LineFollower::Current(int index) const {
    return wayPoints[static_cast<size_t>(index)];
}

glm::vec3 LineFollower::Next(int index) const {
    const int n = static_cast<int>(wayPoints.size());
    return wayPoints[static_cast<size_t>(index + 1 >= n ? 0 : index + 1)];
}

// At the end of a justOnce walk currentPoint stays one past the last point, so callers must test
// `completed` before reading a point again.
void LineFollower::IncreaseIndex() {
    ++currentPoint;
    if (currentPoint >= static_cast<int>(wayPoints.size())) {
        if (justOnce)
            completed = true;
        else
            currentPoint = 0;
    }
}

void LineFollower::Update() {
    // A line given once the follower was enabled (a spawned follower wired up after it) is
    // taken up here, and walked from its start.
    if (lineToFollow != copiedFrom_) {
        CopyLine();
        completed = false;
    }
    if (completed || wayPoints.empty()) return;
    if (smooth)
        FollowSmooth();
    else
        FollowClumsy();
}

void LineFollower::FollowClumsy() {
    engine::Transform& tr = transform();
    const glm::vec3 target = Current(currentPoint);
    const float step = speed * engine::Time::deltaTime();
    if (glm::length(target - tr.position()) > 1e-5f) tr.LookAt(target);
    const glm::vec3 to = target - tr.position();
    const float distance = glm::length(to);
    // Taking the target itself within one step prevents overshooting, and also avoids dividing by
    // a zero distance.
    tr.SetPosition(distance <= step ? target : tr.position() + to / distance * step);
    const glm::vec3 left = target - tr.position();
    // A point counts as reached when less than a step remains: with a step of 0.2 and 0.3 to go,
    // the 0.1 left over is skipped. The second test still passes a reached point when the step is
    // 0, where 0 < 0 fails.
    if (glm::dot(left, left) < step * step || distance <= step) IncreaseIndex();
}

void LineFollower::FollowSmooth() {
    engine::Transform& tr = transform();
    const glm::vec3 p = Previous(currentPoint), c = Current(currentPoint), n = Next(currentPoint);
    const glm::vec3 m1 = Blend(p, c, 0.5f), m2 = Blend(c, n, 0.5f);
    if (i < iterations) {
        const float t = std::clamp(static_cast<float>(i) / iterations, 0.f, 1.f);
        const glm::vec3 aim = Blend(m1, c, t);
        // Blending the two blends gives a quadratic curve from m1 to m2 pulled towards c. For p
        // (0,0), c (10,0), n (10,10) and t = 0.5, aim is (7.5, 0) and the place (8.75, 1.25).
        const glm::vec3 at = Blend(aim, Blend(c, m2, t), t);
        if (glm::length(aim - tr.position()) > 1e-5f) tr.LookAt(aim);
        tr.SetPosition(at);
        ++i;
        return;
    }
    i = 1;
    IncreaseIndex();
    // currentPoint is now past the end, so Current() would read outside the path.
    if (completed) return;
    const glm::vec3 cNext = Current(currentPoint);
    const glm::vec3 f = Blend(Blend(m1, cNext, 0.5f), Blend(cNext, m2, 0.5f), 0.5f);
    const float length = glm::length(m1 - f) + glm::length(m2 - f);
    const float step = speed * engine::Time::deltaTime();
    // Sets how many frames the next corner takes: a length of 20 at 0.2 a step gives 100. A zero
    // step keeps the old count rather than dividing by zero.
    iterations = step > 0.f ? static_cast<int>(length / step) : iterations;
}

// Calling it again in mid-flight restarts the arc from `sunrise`.
void JumpToObject::StartJumpMove() {
    startTime = engine::Time::time();
    startMove = true;
}

namespace {
// Transforms are not objects of their own: their game objects are what a copy maps.
engine::Transform* RemapTransform(const engine::CloneMap& map, engine::Transform* t) {
    return t ? &map.Remap(&t->gameObject())->transform() : nullptr;
}
}  // namespace

void JumpToObject::OnCloned(const engine::CloneMap& map) {
    sunrise = RemapTransform(map, sunrise);
    sunset = RemapTransform(map, sunset);
}

void JumpToObject::Update() {
    if (!startMove || !sunrise || !sunset) return;
    const glm::vec3 a = sunrise->position(), b = sunset->position();
    // The turning centre lies vertValue below the midpoint, which makes the arc bulge upwards.
    // Markers at x = 0 and 10 with vertValue 1 put it at (5, -1), and the top of the arc at about
    // y = 4.1. With vertValue 0 the two arms are opposite and Slerp falls back to a straight line.
    const glm::vec3 o = Blend(a, b, 0.5f) - glm::vec3(0.f, vertValue, 0.f);
    const float t = journeyTime > 0.f
                        ? std::clamp((engine::Time::time() - startTime) / journeyTime, 0.f, 1.f)
                        : 1.f;
    transform().SetPosition(o + Slerp(a - o, b - o, t));
    // Ends the jump within half a unit of the marker, without snapping onto it.
    if (glm::distance(transform().position(), b) < 0.5f) startMove = false;
}
