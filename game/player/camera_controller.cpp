/*
 * Places the run camera once per frame, after the other updates, by one follow rule chosen from
 * the player's phase. LateUpdate first takes off last frame's shake, lets the chosen rule place
 * and turn the camera, then adds this frame's shake on top. The rules blend between two poses by
 * counters that grow with frame time; the blends clamp them, so a counter may run past 1 without
 * harm. The vertical loop's ride and the return from it share one counter, and a shortened offset
 * keeps the camera inside the loop meanwhile.
 */
#include "game/player/camera_controller.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "game/player/player_controller.hpp"

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Blends clamp their factor, as the camera's blends never overshoot their ends.
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Turns `a` toward `b` by the share `t` of the angle between them, with the
// length blended alongside: the look-at point sweeps around the camera instead
// of cutting across.
glm::vec3 SlerpVectors(const glm::vec3& a, const glm::vec3& b, float t) {
    // Direction and length blend apart: halfway from (10,0,0) to (0,0,20) gives a vector at 45
    // degrees with length 15, where a straight blend would cut the corner. A vector of almost no
    // length has no direction to turn, so that case falls back to the straight blend.
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    glm::vec3 da = a / la, db = b / lb;
    float cosAngle = std::clamp(glm::dot(da, db), -1.f, 1.f);
    float angle = std::acos(cosAngle);
    // Nearly equal directions leave no usable cross product. Handling them here means that a tiny
    // axis further down can only come from opposite directions.
    if (angle < 1e-5f) return Lerp(a, b, t);
    glm::vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis square to them serves.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    glm::vec3 dir = glm::angleAxis(angle * t, glm::normalize(axis)) * da;
    return dir * (la + (lb - la) * t);
}

// A pitch in degrees within (-180, 180], whatever turn the Euler decomposition
// reported.
float Wrapped(float degrees) {
    // fmod keeps the sign and leaves less than one turn, so a single correction is enough: 350
    // becomes -10, and -180 becomes 180.
    degrees = std::fmod(degrees, 360.f);
    if (degrees > 180.f) degrees -= 360.f;
    if (degrees <= -180.f) degrees += 360.f;
    return degrees;
}

// How far a pose looks down, in degrees (positive below the horizon).
float PitchOf(const glm::quat& rotation) {
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // The clamp keeps asin from returning NaN when rounding pushes the forward vector's y slightly
    // past 1.
    return glm::degrees(std::asin(std::clamp(-forward.y, -1.f, 1.f)));
}

float DeltaTime() {
    return engine::Runtime::Current().time().deltaTime;
}

}  // namespace

float CameraController::VerticalLoopRotationOffset(const engine::Transform& verticalLoopPos,
                                                   const engine::Transform& normalPos) {
    // With the loop pose looking 30 degrees down and the ordinary one 17.3, this gives 2 x 12.7 =
    // 25.4 degrees.
    return 2.f * (PitchOf(verticalLoopPos.rotation()) - PitchOf(normalPos.rotation()));
}

glm::vec3 CameraController::OffsetInsideLoop(const glm::vec3& offset, const glm::vec3& up,
                                             float radius) {
    if (radius <= 0.f) return offset;
    // The rider sits on the loop with the centre `radius` along `up`; a camera at t x offset is
    // (radius - t a) from the centre along up and t b across, which must stay within `inside`.
    const float a = glm::dot(offset, up);
    const float b = glm::length(offset - up * a);
    const float inside = kLoopInsideShare * radius;
    const auto fits = [&](float t) {
        const float along = radius - t * a, across = t * b;
        return along * along + across * across <= inside * inside * (1.f + 1e-4f);
    };
    // The small tolerance in `fits` lets an offset lying right on the limit count as inside
    // despite rounding.
    if (fits(1.f)) return offset;
    const float qa = a * a + b * b;
    if (qa <= 0.f) return offset;
    // The limit is where (radius - t a)² + (t b)² equals inside², a quadratic in t. The larger
    // root is taken, which keeps the camera as far from the rider as the loop allows. For radius
    // 100 and an offset of 200 straight up, the limit is 90 and t is 0.95: the camera rides 190
    // up, 90 beyond the centre.
    const float qb = -2.f * radius * a;
    const float qc = radius * radius - inside * inside;
    const float disc = qb * qb - 4.f * qa * qc;
    // No share of the offset reaches inside: take the one that comes closest to the centre.
    const float t = disc < 0.f ? -qb / (2.f * qa) : (-qb + std::sqrt(disc)) / (2.f * qa);
    // An offset pointing away from the centre gives negative roots; the clamp then puts the camera
    // on the rider instead of behind it.
    return offset * std::clamp(t, 0.f, 1.f);
}

glm::vec3 CameraController::VerticalLoopPosition() const {
    engine::Transform& p = player->transform();
    if (!player->VerticalLoopPose()) return transform().position();
    const glm::vec3 at = p.position();
    return at + OffsetInsideLoop(player->VerticalLoopPose()->position() - at, p.up(),
                                 verticalLoopRadius);
}

// The follow rules use the raw `player` pointer without a check, so LateUpdate must ask this first
// and stop on null.
engine::Transform* CameraController::PlayerTransform() const {
    PlayerController* p = playerRef_.Get();
    return p ? &p->transform() : nullptr;
}

void CameraController::Awake() {
    run_().camera = this;
    thisCamera = GetComponent<engine::Camera>();
    engine::GameObject* playerObject = engine::GameObject::Find("Player");
    player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
    playerRef_ = player;
    if (!player) {
        engine::Log::Error("CameraController: no PlayerController on an object named \"Player\"");
    } else {
        glm::vec3 own = transform().position();
        glm::vec3 at = player->transform().position();
        // Only height and depth are set from the player; the camera keeps its own x.
        transform().SetPosition({own.x, at.y + yOffset, at.z + zOffset});
        if (player->VerticalLoopPose() && player->NormalPose())
            verticalLoopRotationOffset =
                VerticalLoopRotationOffset(*player->VerticalLoopPose(), *player->NormalPose());
    }
    cameraCounterOutOfLoop = 1.f;
    fovCounter = 1.f;
    actualQuaternion = originalQuaternion = transform().rotation();
    cameraAnimation = true;
}

void CameraController::Start() {
    endRot = {17.3f, 0.f, 0.f};
    // The offset held at this moment is where FollowRunning starts its glide.
    if (engine::Transform* p = PlayerTransform())
        exitLoopPosition = transform().position() - p->position();
}

// Zeroing the counter restarts FollowRunning's glide, which turns from the present rotation to
// `endRot`. At the default speed of 0.3 it takes about 3.3 seconds.
void CameraController::ReturnToOriginalRotation() {
    cameraAnimation = false;
    cameraCounterOutOfLoop = 0.f;
    actualQuaternion = transform().rotation();
    originalQuaternion = engine::EulerToQuat(endRot);
}

void CameraController::SetParent(engine::Transform* parent) {
    transform().SetParent(parent, true);
}

// A new shake replaces a running one. `shakeOffset_` is left alone because LateUpdate still has to
// take it off.
void CameraController::Shake(float seconds, float amplitude) {
    shakeSeconds_ = seconds;
    shakeElapsed_ = 0.f;
    shakeAmplitude_ = amplitude;
}

glm::vec3 CameraController::ShakeOffset(float elapsed, float seconds, float amplitude) {
    if (seconds <= 0.f || elapsed >= seconds) return glm::vec3(0.f);
    // Two unrelated frequencies, so the jolt wanders instead of swinging on a line; the square
    // of what is left makes it die away quickly.
    const float left = 1.f - elapsed / seconds;
    // Halfway through, a quarter of the amplitude is left.
    const float a = amplitude * left * left;
    constexpr float kTwoPi = 6.2831853f;
    return {a * std::sin(kTwoPi * 13.f * elapsed), a * std::sin(kTwoPi * 17.f * elapsed + 1.3f),
            0.f};
}

void CameraController::LateUpdate() {
    // This comes before the early return, so a camera that stops following is not left displaced
    // by a shake.
    transform().SetPosition(transform().position() - shakeOffset_);
    shakeOffset_ = glm::vec3(0.f);
    if (cameraAnimation || !PlayerTransform()) return;
    const float dt = DeltaTime();
    const float ny = Lerp(yOffsetStarWhenCollectStar, 0.f, fovCounter);
    const float nz = Lerp(zOffsetStarWhenCollectStar, 0.f, fovCounter);
    // The order matters: a single loop, a jump or a new vertical loop goes before an unfinished
    // return, which waits until none of them applies.
    if (player->Phase() == PlayerPhase::Looping) {
        FollowSingleLoop(dt);
    } else if (IsAirborne(player->Phase())) {
        FollowJump(!jumping_);
    } else if (player->Phase() == PlayerPhase::VerticalLooping) {
        RideVerticalLoop(dt);
    } else if (comingBackFromVerticalLoop) {
        ComeBackFromVerticalLoop(dt);
    } else {
        FollowRunning(dt, ny, nz);
    }
    // Updated after the rules have run, so FollowJump sees `takingOff` true in the first airborne
    // frame only.
    jumping_ = IsAirborne(player->Phase());
    fovCounter += dt * fovSpeed;
    if (shakeElapsed_ < shakeSeconds_) {
        shakeOffset_ = ShakeOffset(shakeElapsed_, shakeSeconds_, shakeAmplitude_);
        transform().SetPosition(transform().position() + shakeOffset_);
        shakeElapsed_ += dt;
    }
}

void CameraController::FollowSingleLoop(float dt) {
    engine::Transform& p = player->transform();
    glm::vec3 own = transform().position();
    // The position is set before LookAt, which aims from where the camera stands. Without a
    // remembered starting point both ends are the player, and the camera looks straight at it.
    transform().SetPosition({own.x, own.y, p.position().z + zOffset});
    glm::vec3 from = playerPositionBeforeLoop ? playerPositionBeforeLoop->position() : p.position();
    transform().LookAt(SlerpVectors(from, p.position(), cameraLoopingChangeCounter));
    cameraLoopingChangeCounter += dt * cameraLoopingLerpSpeed;
}

void CameraController::FollowJump(bool takingOff) {
    // The animated parent's first child is the body that flies; without one, its
    // parent.
    engine::Transform& p = player->transform();
    engine::Transform* body = p.childCount() > 0 ? p.GetChild(0) : &p;
    if (body->childCount() > 0) body = body->GetChild(0);
    const glm::vec3 c = body->position();
    if (takingOff) bodyAtTakeOff_ = c.y - p.position().y;
    const glm::vec3 own = transform().position();
    // If the body stood 12 above the player at take-off and is now at height 42, the camera goes
    // to 42 - 12 + 85 = 115, or 30 above its take-off height.
    transform().SetPosition({own.x, c.y - bodyAtTakeOff_ + yOffset, c.z + zOffset});
}

void CameraController::RideVerticalLoop(float dt) {
    engine::Transform& p = player->transform();
    const float k = verticalLoopCounter;
    glm::vec3 own = transform().position();
    glm::vec3 base{own.x, p.position().y + yOffset, p.position().z + zOffset};
    glm::vec3 pose = player->VerticalLoopPose() ? VerticalLoopPosition() : base;
    // The counter grows by one per second, so the ride takes one second to blend from the running
    // place to the loop pose.
    transform().SetPosition(Lerp(base, pose, k));
    // From k = 1 on the rotation is no longer written here, so one that comes from a parent is not
    // overwritten.
    if (k < 1.f) {
        float pitch = NormalPitch() + Lerp(0.f, verticalLoopRotationOffset, k);
        transform().SetRotation(engine::EulerToQuat({pitch, 0.f, 0.f}));
    }
    if (thisCamera) thisCamera->fieldOfView = Lerp(normalFov, verticalLoopFOV, k);
    verticalLoopCounter += dt;
}

void CameraController::ComeBackFromVerticalLoop(float dt) {
    engine::Transform& p = player->transform();
    verticalLoopCounter += dt;
    const float k = verticalLoopCounter;
    // The return heads for x = 0, whatever x the camera had before the loop.
    glm::vec3 target{0.f, p.position().y + yOffset, p.position().z + zOffset};
    glm::vec3 pose = player->VerticalLoopPose() ? VerticalLoopPosition() : target;
    transform().SetPosition(Lerp(pose, target, k));
    float pitch = NormalPitch() + Lerp(verticalLoopRotationOffset, 0.f, k);
    transform().SetRotation(engine::EulerToQuat({pitch, 0.f, 0.f}));
    if (thisCamera) thisCamera->fieldOfView = Lerp(verticalLoopFOV, normalFov, k);
    // The clamped blends have already put the camera exactly on the target in this frame, so
    // FollowRunning can take over in the next. The counter goes back to 0 for the next ride.
    if (k > 1.f) {
        comingBackFromVerticalLoop = false;
        verticalLoopCounter = 0.f;
    }
}

void CameraController::FollowRunning(float dt, float ny, float nz) {
    engine::Transform& p = player->transform();
    const glm::vec3 at = p.position();
    // glm::slerp does not clamp its factor, so it is clamped here before the rotation uses it.
    const float t = Clamp01(cameraCounterOutOfLoop);
    const float x = transform().position().x;
    // Both ends are measured from the player's present position, so the glide keeps up with the
    // run.
    glm::vec3 from{x, at.y + exitLoopPosition.y, at.z + exitLoopPosition.z};
    glm::vec3 to{x, at.y + yOffset + ny, at.z + zOffset + nz};
    transform().SetPosition(Lerp(from, to, t));
    transform().SetRotation(glm::slerp(actualQuaternion, originalQuaternion, t));
    cameraCounterOutOfLoop += dt * cameraLoopingLerpSpeed;
}

float CameraController::NormalPitch() const {
    return player->NormalPose() ? Wrapped(player->NormalPose()->localEulerAngles().x) : endRot.x;
}
