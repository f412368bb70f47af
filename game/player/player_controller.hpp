#pragma once
// The player: the one controller on the scene object "Player". It carries the character down
// the slide at the level's speed, turns horizontal drags into a sideways position and a roll,
// finds coins, obstacles and power-ups by a sphere cast ahead of it, counts the coin combo, runs
// the hit sequence, shows the power-up on the float, dresses the float and accessory from the
// save and dispatches the named trigger volumes of the slide blocks.
//
// When it runs in the frame: Update (clock, forward motion, steering, pickups, combo); trigger
// entries arrive from the physics step before Update. On the special blocks (loops, jumps, the
// pool) the handlers switch the phase flags and hand the motion to a loop walker or the
// animators, and leave the camera what it needs to follow and to come back.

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

namespace engine {
class SequenceTween;
class Animator;
class MeshRenderer;
class Collider;
}  // namespace engine

class Block;
class Spawner;
class Combo;
class GameUI;
class LoopSkywalker;

class PlayerController : public engine::Behaviour {
public:
    // The HUD's plus-coins frame, shown each time the coins reach a multiple of 25. The HUD sets
    // it when it is created; until there is one, nothing is shown.
    static inline std::function<void()> showPlusCoinsFrame;
    // The HUD's white flash of a hit; nothing is shown until a HUD sets it.
    static inline std::function<void()> showHitFlash;

    GameUI* gameUI = nullptr;
    Combo* combo = nullptr;
    int comboNumber = 0;

    engine::Animator* jelboAnimatedParentAnimator =
        nullptr;                                     // "Jump", "JumpPool"; "Jelbo_jump_Piscina"
    engine::Animator* jelboFloatAnimator = nullptr;  // "Dead", "Upside", "Downside"
    engine::Animator* jelboLowAnimator = nullptr;  // "Jelbo_Shock", "Jelbo_Shock_2", "Jelbo_Happy"

    float movementSpeed = 250;
    float speed = 1;
    float screenFactor = 0.6f;
    float distanceTranspolation = 0;
    float displacementFactor = 80;  // forced to 100 on every moving frame
    // The player's steering setting, taken from the save as each press begins.
    float steeringSensitivity = 1;
    float lateralDisplacement = kDefaultLateralDisplacement;
    float lateralRotation = 35;
    float loopingRotationSpeed = 10;  // authored in the scene
    float playerPosX = 0;
    float previousMousePositionX = 0, currentMousePositionX = 0;
    bool hasReceiveClickEvent = false;
    float radiusSphereCast = run_geometry::kPickUpRadius;
    float distanceToPickUp = 20;
    bool invincible = false;

    bool canMove = false;
    bool IsCountingDownToStart = false;
    bool updatePosDisabled = false;
    bool onLoopingBlock = false, onVerticalLoopBlock = false, onJumpingBlock = false,
         onJumpingPool = false;
    bool hasEnteredInLoop = false;
    bool poolReached = false;
    float timeRunning = 0;

    bool itemPickedUp = false;
    glm::vec3 lastCoinPos{0};
    int numberOfFramesToCheckCombo = 4;
    int counterOfFramesToCheckCombo = 0;
    int blocksCounter = 0;
    bool downSide = true;

    engine::Transform* colliderTransform = nullptr;
    engine::Transform* lastBlockTr = nullptr;
    BlockType lastBlockType = BlockType::NORMAL;
    Spawner* spawner = nullptr;
    LoopSkywalker* loopBlockSky = nullptr;
    glm::vec3 originalPos{0};
    engine::Transform* normalPos = nullptr;
    engine::Transform* verticalLoopPos = nullptr;

    const Floatwell::Configs::JelboDressingScriptable* floatMaterials = nullptr;
    const Floatwell::Configs::JelboDressingScriptable* accessoryInfo = nullptr;
    engine::MeshRenderer* meshRenderer_float = nullptr;
    engine::Transform* trToApplyAccessory = nullptr;
    engine::MaterialPtr powerUpFloatMaterial;
    engine::MaterialPtr defaultFloatMaterial;
    float maxPowerScale = 50;

    // The player's normal uniform scale, to which the power-up returns.
    static constexpr float kNormalScale = run_geometry::kPlayerScale;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // Called by the power-up state when a power-up begins and ends.
    void ApplyPowerUpEffect();
    void DisablePowerUpEffect();
    // When the level's blocks are laid out: the run's speed, time scale and music pitch.
    void SetBlockDifficultyParameters();

    // Trigger handlers, each given the trigger volume entered (its object's parent is the block).
    void TriggerToEnter(engine::Collider& trigger);
    void TriggerToMove(engine::Collider& trigger);
    void TriggerToLoop(engine::Collider& trigger);
    void TriggerToExitLoop(engine::Collider& trigger);
    void TriggerToJump(engine::Collider& trigger);
    void TriggerJumpExit(engine::Collider& trigger);
    void OnVerticalLoopEnter(engine::Collider& trigger);
    void OnVerticalLoopExit(engine::Collider& trigger);
    void CheckToTurnUpsideDownAnim();
    // The jump's animation state, whose length the flight is timed against.
    static constexpr std::string_view kJumpState = "Jelbo_jump";

    // Jelbo has come down in the pool's water: it cheers on its float until the run ends.
    void LandInPool();

    // A hit is heard, seen and felt: the crash, the song winding down, a camera shake, a white
    // flash and a rumble in the player's hands, while Jelbo tumbles off the float.
    static constexpr float kHitShakeSeconds = 0.45f;
    static constexpr float kHitShakeAmplitude = 3.f;  // world units
    static constexpr float kHitRumbleStrength = 0.85f;
    static constexpr float kHitRumbleSeconds = 0.35f;

    // The end of the run in the pool; gives up waiting for the pool animation after this long.
    engine::Routine WaitToStopAtTheEnd();
    static constexpr float kPoolAnimationTimeout = 5.f;
    static constexpr std::string_view kPoolDiveMissing =
        "PlayerController: the pool dive \"Jelbo_jump_Piscina\" did not start within 5 s; ending "
        "the run";

    // The analytics parameters every run event carries: "Level" and "Difficulty".
    static void SendRunEvent(const char* eventName);

private:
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

    // Where the previous pickup cast began, so the next one sweeps all the way moved since.
    glm::vec3 lastCastOrigin_{0};
    bool hasCastOrigin_ = false;
    // The phase flags as last written to the event log.
    struct ReportedFlags {
        bool canMove = false, onLoopingBlock = false, onVerticalLoopBlock = false;
        bool onJumpingBlock = false, onJumpingPool = false, poolReached = false;
    } reported_;
    engine::GameObject* accessory_ = nullptr;
    engine::Ref<engine::GameObject> lastTrigger_;  // colliderTransform's object, safe to compare
    bool powerUpApplied_ = false;
    std::shared_ptr<engine::SequenceTween> scaleSequence_;
    std::shared_ptr<engine::SequenceTween> glideBack_;
    engine::Ref<engine::GameObject> loopAnchor_;
    engine::GameObject* MakeLoopAnchor();
};
