#pragma once
// The player: the one controller on the scene object "Player". It carries the character down
// the slide at the level's speed, turns horizontal drags into a sideways position and a roll,
// finds coins, obstacles and power-ups by a sphere cast ahead of it, counts the coin combo, runs
// the hit sequence, shows the power-up on the float, dresses the float and accessory from the
// save and dispatches the named trigger volumes of the slide blocks.
//
// When it runs in the frame: Update (clock, forward motion, steering, pickups, combo); trigger
// entries arrive from the physics step before Update. On the special blocks (loops, jumps, the
// pool) the handlers switch the phase (player_phase.hpp) and hand the motion to a loop walker or
// the animators, and leave the camera what it needs to follow and to come back.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "game/content/jelbo_dressing.hpp"
#include "game/core/block_types.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/lateral_reach.hpp"
#include "game/level/run_geometry.hpp"
#include "game/player/player_phase.hpp"

namespace engine {
class SequenceTween;
class Animator;
class MeshRenderer;
class Collider;
}  // namespace engine

class Block;
class Spawner;
class Combo;
class LoopSkywalker;

class PlayerController : public engine::Behaviour {
public:
    // What the scene gives the player: Jelbo's animators and float, the accessory's anchor, the
    // camera poses it carries and the catalogues it dresses from.
    struct Parts {
        engine::Animator* animatedParent = nullptr;  // the jumps and the dive into the pool
        engine::Animator* floatAnimator = nullptr;   // the tumble and the flips
        engine::Animator* lowAnimator = nullptr;     // the coin's jolt and the cheer
        engine::MeshRenderer* floatRenderer = nullptr;
        engine::Transform* accessoryAnchor = nullptr;
        engine::Transform* normalPos = nullptr;
        engine::Transform* verticalLoopPos = nullptr;
        const Floatwell::Configs::JelboDressingScriptable* floatMaterials = nullptr;
        const Floatwell::Configs::JelboDressingScriptable* accessoryInfo = nullptr;
        engine::MaterialPtr powerUpFloatMaterial;
    };
    // The numbers a scene may author, with the values the controller starts from.
    struct Tuning {
        float movementSpeed = 250;  // until the level's blocks are laid out
        float speed = 1;            // a factor on movementSpeed
        float screenFactor = 0.6f;  // of the screen's width, one whole swing of the finger
        float lateralDisplacement = kDefaultLateralDisplacement;
        float lateralRotation = 35;       // roll in degrees at the side
        float loopingRotationSpeed = 10;  // rate of the roll's blend, per second
        float radiusSphereCast = run_geometry::kPickUpRadius;
        float distanceToPickUp = 20;
        bool invincible = false;
        float maxPowerScale = 50;
        int numberOfFramesToCheckCombo = 4;
    };

    // The HUD's plus-coins frame, shown each time the coins reach a multiple of 25. The HUD sets
    // it when it is created; until there is one, nothing is shown.
    static inline std::function<void()> showPlusCoinsFrame;
    // The HUD's white flash of a hit; nothing is shown until a HUD sets it.
    static inline std::function<void()> showHitFlash;

    // The player's normal uniform scale, to which the power-up returns.
    static constexpr float kNormalScale = run_geometry::kPlayerScale;

    PlayerController();
    PlayerController(Parts parts, Tuning tuning);
    // The badge that shows each coin's combo; none: no badge.
    void SetComboBadge(Combo* badge) { combo_ = badge; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // The run under way: false before the start gate lets the player go, after a hit, at the end
    // in the pool and after the state machine's reset.
    bool CanMove() const { return canMove_; }
    PlayerPhase Phase() const { return phase_; }
    // The pool block was entered: no trigger is dispatched any more, the end is on its way.
    bool PoolReached() const { return poolReached_; }
    // Seconds of game time since the start gate let go (see Update for how it counts).
    float TimeRunning() const { return timeRunning_; }
    int ComboNumber() const { return comboNumber_; }
    float MovementSpeed() const { return movementSpeed_; }
    // Where the player stood on its first frame: loops bring it back to this x and y.
    const glm::vec3& OriginalPosition() const { return originalPos_; }
    // The camera's two poses, carried in the player's hierarchy.
    engine::Transform* NormalPose() const { return parts_.normalPos; }
    engine::Transform* VerticalLoopPose() const { return parts_.verticalLoopPos; }

    // The start gate: its countdown begins, then it lets the player go.
    void BeginCountdown() { isCountingDownToStart_ = true; }
    void StartMoving() { canMove_ = true; }
    // True once after the gate's countdown began: the HUD takes it to show the countdown.
    bool TakeCountdownStart();
    // The state machine's common reset as a game or a replay begins: the clock back to 0, the
    // player stopped.
    void ResetForRun();
    // The replay's and the difficulty's forward speed.
    void SetMovementSpeed(float value) { movementSpeed_ = value; }
    // The spawner, 4 s after the jump into the pool: the dive is over.
    void EndPoolDive();
    // Jelbo has come down in the pool's water: it cheers on its float until the run ends.
    void LandInPool();

    // Called by the power-up state when a power-up begins and ends.
    void ApplyPowerUpEffect();
    void DisablePowerUpEffect();
    // When the level's blocks are laid out: the run's speed, time scale and music pitch.
    void SetBlockDifficultyParameters();

    // A hit is heard, seen and felt: the crash, the song winding down, a camera shake, a white
    // flash and a rumble in the player's hands, while Jelbo tumbles off the float.
    static constexpr float kHitShakeSeconds = 0.45f;
    static constexpr float kHitShakeAmplitude = 3.f;  // world units
    static constexpr float kHitRumbleStrength = 0.85f;
    static constexpr float kHitRumbleSeconds = 0.35f;

    // The end of the run in the pool gives up waiting for the pool animation after this long.
    static constexpr float kPoolAnimationTimeout = 5.f;
    static constexpr std::string_view kPoolDiveMissing =
        "PlayerController: the pool dive \"Jelbo_jump_Piscina\" did not start within 5 s; ending "
        "the run";

    // The analytics parameters every run event carries: "Level" and "Difficulty".
    static void SendRunEvent(const char* eventName);

private:
    friend class PlayerControllerTestApi;

    // Trigger handlers, each given the trigger volume entered (its object's parent is the block).
    void TriggerToEnter(engine::Collider& trigger);
    void TriggerToMove(engine::Collider& trigger);
    void TriggerToEnd(engine::Collider& trigger);
    void TriggerToLoop(engine::Collider& trigger);
    void TriggerToExitLoop(engine::Collider& trigger);
    void TriggerToJump(engine::Collider& trigger);
    void TriggerJumpExit(engine::Collider& trigger);
    void OnVerticalLoopEnter(engine::Collider& trigger);
    void OnVerticalLoopExit(engine::Collider& trigger);
    void CheckToTurnUpsideDownAnim();

    // The run it plays, kept from its first use.
    Floatwell::Core::RunLink run_;

    // How much further (or less far) than `step` the player goes this frame to keep to the song.
    float KeepToTheSong(float step, float dt) const;
    void Steer();
    void PickUps();
    // The rest of the way to a fixed point past a loop's entry volume, as the loop begins.
    void PickUpsBeforeLoop(const engine::Collider& entry);
    // The items the sphere touches on its way from `from` to `to`, the player being at `here`.
    void PickUpsAlong(const glm::vec3& from, const glm::vec3& to, const glm::vec3& here);
    // The combo badge for a coin taken.
    void ShowPickUps();
    void CheckComboBreak();
    void HitSequence();
    void FeelTheHit();
    void DressFromSave();
    void ReportFlags();
    void PoolArrival();
    void TimeTheFlight(const Block& block);
    void EmitPickup(const char* tag, const glm::vec3& at) const;
    // The end of the run in the pool.
    engine::Routine WaitToStopAtTheEnd();
    engine::GameObject* MakeLoopAnchor();

    Parts parts_;
    Tuning tuning_;
    Combo* combo_ = nullptr;
    Spawner* spawner_ = nullptr;

    // The run.
    bool canMove_ = false;
    bool isCountingDownToStart_ = false;
    PlayerPhase phase_ = PlayerPhase::Sliding;
    bool poolReached_ = false;
    float timeRunning_ = 0;
    float movementSpeed_;

    // Steering: the finger's x over the last two frames, the x it asks for and the press it
    // belongs to (one that began while steering was allowed).
    float distanceTranspolation_ = 0;  // pixels of drag for one whole swing
    float steeringSensitivity_ = 1;    // the player's setting, taken as each press begins
    float playerPosX_ = 0;
    float previousMousePositionX_ = 0, currentMousePositionX_ = 0;
    bool hasReceiveClickEvent_ = false;

    // Pickups and the combo.
    float radiusSphereCast_;
    int comboNumber_ = 0;
    bool itemPickedUp_ = false;
    glm::vec3 lastCoinPos_{0};
    int counterOfFramesToCheckCombo_ = 0;
    // Where the previous pickup cast began, so the next one sweeps all the way moved since.
    glm::vec3 lastCastOrigin_{0};
    bool hasCastOrigin_ = false;

    // The float flips every second block.
    int blocksCounter_ = 0;
    bool downSide_ = true;

    // The blocks and volumes met.
    engine::Ref<engine::GameObject> lastTrigger_;  // the last volume entered, safe to compare
    BlockType lastBlockType_ = BlockType::NORMAL;
    LoopSkywalker* loopBlockSky_ = nullptr;
    glm::vec3 originalPos_{0};
    engine::Ref<engine::GameObject> loopAnchor_;

    // The look: the accessory worn, the float's material under the power-up's, the tweens.
    engine::GameObject* accessory_ = nullptr;
    engine::MaterialPtr defaultFloatMaterial_;
    bool powerUpApplied_ = false;
    std::shared_ptr<engine::SequenceTween> scaleSequence_;
    std::shared_ptr<engine::SequenceTween> glideBack_;

    // What the event log last heard of the run and the phase.
    struct Reported {
        bool canMove = false;
        PlayerPhase phase = PlayerPhase::Sliding;
        bool poolReached = false;
        bool operator==(const Reported&) const = default;
    } reported_;
};
