#pragma once
// The follow camera of a run. After every frame's updates it sits behind and above the player,
// with one rule per kind of block: on a single loop it holds its place sideways and turns to look
// into the loop, on a jump it follows the flying body, in a vertical loop it rides along to the
// pose the player carries and widens its view, and after any of them it glides back to its
// ordinary offset. Each coin nudges the offset for a tenth of a second. Until the countdown ends,
// and again once the run has ended in the pool, `cameraAnimation` keeps it where it was put.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "game/core/run_owner.hpp"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

class PlayerController;

class CameraController : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(CameraController)

    PlayerController* player = nullptr;
    engine::Camera* thisCamera = nullptr;
    // The sky around the camera; the spawner gives it the sky of the block furthest ahead.
    engine::MeshRenderer* skyRenderer = nullptr;

    float yOffset = 85.f;
    float zOffset = -74.f;
    float yOffsetStarWhenCollectStar = 0.f;
    float zOffsetStarWhenCollectStar = 0.f;
    float fovCounter = 1.f;
    float fovSpeed = 10.f;
    float normalFov = 65.f;
    float verticalLoopFOV = 85.f;
    float cameraLoopingLerpSpeed = 0.3f;
    float cameraLoopingChangeCounter = 0.f;
    float cameraCounterOutOfLoop = 1.f;
    engine::Transform* playerPositionBeforeLoop = nullptr;
    glm::quat actualQuaternion{1, 0, 0, 0};
    glm::quat originalQuaternion{1, 0, 0, 0};
    glm::vec3 exitLoopPosition{0.f};
    glm::vec3 endRot{17.3f, 0.f, 0.f};
    float verticalLoopCounter = 0.f;
    float verticalLoopRotationOffset = 0.f;
    // The radius of the vertical loop being ridden (0: none known), set by the loop's entry.
    float verticalLoopRadius = 0.f;
    bool comingBackFromVerticalLoop = false;
    bool cameraAnimation = true;

    // The countdown has ended: follow the player and swing into the running pose.
    void ReturnToOriginalRotation();
    // Rides along under `parent` (world pose kept); null puts the camera back at the top.
    void SetParent(engine::Transform* parent);
    // Shakes the camera about where it follows (a hit): `amplitude` world units at first, dying
    // away over `seconds` of game time.
    void Shake(float seconds, float amplitude);
    // The shake's offset `elapsed` seconds into a shake of `seconds` and `amplitude`.
    static glm::vec3 ShakeOffset(float elapsed, float seconds, float amplitude);

    // Twice the pitch, in degrees, by which the vertical-loop pose looks further down than the
    // ordinary pose (the pitch of each pose's forward direction, so roll and yaw do not count).
    static float VerticalLoopRotationOffset(const engine::Transform& verticalLoopPos,
                                            const engine::Transform& normalPos);
    // The camera's offset from a rider in a vertical loop of `radius`, whose up (`up`, a unit
    // vector) points at the loop's centre: `offset` itself when that keeps the camera well
    // inside the loop, else `offset` shortened until it does. Outside the loop the slide itself
    // stands between the camera and the rider. A radius of 0 leaves the offset alone.
    static glm::vec3 OffsetInsideLoop(const glm::vec3& offset, const glm::vec3& up, float radius);
    // How far from the loop's centre the camera may ride, as a share of the loop's radius.
    static constexpr float kLoopInsideShare = 0.9f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The run it films, kept from its first use.
    Floatwell::Core::RunLink run_;
    // The player's transform while the player is alive, else null.
    engine::Transform* PlayerTransform() const;
    // The pitch of the ordinary pose the player carries (its own, so a rolling player does not
    // tilt it), in degrees.
    float NormalPitch() const;
    void FollowSingleLoop(float dt);
    void FollowJump(bool takingOff);
    // Where the camera rides in a vertical loop: the pose the player carries, kept inside the
    // loop whatever the player's size (the power-up doubles it, and its pose with it).
    glm::vec3 VerticalLoopPosition() const;
    void RideVerticalLoop(float dt);
    void ComeBackFromVerticalLoop(float dt);
    void FollowRunning(float dt, float ny, float nz);

    engine::Ref<PlayerController> playerRef_;
    // On a jump: how high the flying body stood above the player as it took off, so the camera
    // rises and falls with the flight alone and is back where running puts it on landing.
    float bodyAtTakeOff_ = 0.f;
    bool jumping_ = false;
    float shakeSeconds_ = 0.f, shakeElapsed_ = 0.f, shakeAmplitude_ = 0.f;
    // What the shake added last frame, taken off before the camera is placed again: the rules
    // above place it from where it is.
    glm::vec3 shakeOffset_{0.f};
};
