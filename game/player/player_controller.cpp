#include "game/player/player_controller.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/anim/animator.hpp"
#include "engine/anim/tween.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/app_info.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/find.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/sounds_in_key.hpp"
#include "game/core/player_settings.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/song_identity.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/level/block_trigger.hpp"
#include "game/level/difficulty_speed.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/combo.hpp"
#include "game/player/curved_changer.hpp"
#include "game/player/jelbo_animator.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/run_progress.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/spawner.hpp"

using Floatwell::Core::StateManager;
using Floatwell::Utils::ShortTween;

namespace {

constexpr float kRunSpeed = run_geometry::kRunSpeed;
constexpr float kPickUpReach = run_geometry::kPickUpReach;
// A loop ends the pickups, but only once a fixed step has seen the player enter it, so a frame's
// cast may have reached past the entry by up to a frame and a step of travel: 11 units at 30
// frames a second on the hardest level, its centre then 7 past the front of the entry volume.
// The pickups are therefore completed up to there as the loop begins, and what the sphere
// touches before a loop is the same at every frame rate.
constexpr float kPickUpsPastLoopEntry = 7.f;
// World units of sideways travel for one whole swing of the finger (at the player's steering
// setting of 1). The first release authored 80 and forced 100 on every moving frame before the
// drag was read, so 100 is all a player has ever felt.
constexpr float kDisplacementInEffect = 100.f;
constexpr float kAccessoryScale = 0.9f;
// Coins at these multiples show the HUD's plus-coins frame.
constexpr int kPlusCoinsEvery = 25;
constexpr float kHitBlendSeconds = 0.4f;
constexpr float kHitToFinishSeconds = 2.3f;
constexpr float kJumpCentringSeconds = 0.3f;
constexpr float kGlideBackSeconds = run_geometry::kGlideBackSeconds;
constexpr float kPowerUpScaleSeconds = 1.f;
constexpr float kPowerUpRadiusFactor = 10.f;
constexpr float kEndBrakeSeconds = 0.2f;
constexpr float kEndPauseSeconds = 1.2f;
// The share of what remains of the pool dive that passes before the run starts braking.
constexpr float kDiveShareBeforeBrake = 0.9f;

StateManager* States() {
    return StateManager::Instance();
}

bool InPowerUpState() {
    StateManager* sm = States();
    return sm && sm->statePowerUp && sm->currentState == sm->statePowerUp.get();
}

// Normalised linear blend of two rotations along the shorter way.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat to = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t,
                                    a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t));
}

float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// The nearest point to `p` on the segment from `a` to `b`.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
}

Block* BlockOfTrigger(engine::Collider& trigger) {
    engine::GameObject* parent = trigger.gameObject().parent();
    return parent ? parent->GetComponent<Block>() : nullptr;
}

// The vertical-loop rider on the trigger or any object above it.
VerticalLoopSkywalker* VerticalWalkerAbove(engine::Collider& trigger) {
    for (engine::GameObject* o = &trigger.gameObject(); o; o = o->parent())
        if (auto* w = o->GetComponent<VerticalLoopSkywalker>()) return w;
    return nullptr;
}

// A sound pitched onto a degree of the song's key (see sounds_in_key.hpp).
void PlayInKey(SoundID id, int degree) {
    if (AudioManager* audio = AudioManager::Instance())
        AudioManager::PlaySoundInTune(id, PitchInKey(audio->CurrentSongKey(), degree));
}

void SetMusicPitch(float pitch) {
    if (auto* audio = AudioManager::Instance())
        if (audio->musicAudioSource) audio->musicAudioSource->pitch = pitch;
}

const BlockLevel* CurrentLevel() {
    auto* levels = BlockLevelsManager::Instance();
    return levels ? levels->CurrentBlockLevel() : nullptr;
}

// Subscribed to the spawner's OnBlocksInitiated; recognisable in the list so the controller can
// leave it again.
struct BlocksInitiatedSubscription {
    engine::Ref<PlayerController> self;
    void operator()() const {
        if (PlayerController* p = self.Get()) p->SetBlockDifficultyParameters();
    }
};

void LeaveBlocksInitiated(const PlayerController* who) {
    auto& list = Spawner::OnBlocksInitiated;
    std::erase_if(list, [who](const std::function<void()>& f) {
        const auto* s = f.target<BlocksInitiatedSubscription>();
        return s && (s->self.Get() == who || !s->self);
    });
}

// Picks catalogue entry `index`, or entry 0 with a warning when the saved index lies outside.
const Floatwell::Configs::DressInfo* DressEntry(
    const Floatwell::Configs::JelboDressingScriptable* catalogue, int index, const char* what) {
    if (!catalogue || catalogue->info.empty()) {
        engine::Log::Warning(std::string("PlayerController: no ") + what +
                             " catalogue to dress from");
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(catalogue->info.size())) {
        engine::Log::Warning(std::string("PlayerController: saved ") + what + " index " +
                             std::to_string(index) + " is outside its catalogue of " +
                             std::to_string(catalogue->info.size()) + "; wearing entry 0");
        index = 0;
    }
    return &catalogue->info[index];
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

PlayerController::PlayerController() : PlayerController(Parts{}, Tuning{}) {}

PlayerController::PlayerController(Parts parts, Tuning tuning)
    : parts_(std::move(parts)),
      tuning_(tuning),
      movementSpeed_(tuning.movementSpeed),
      radiusSphereCast_(tuning.radiusSphereCast) {}

void PlayerController::Awake() {
    downSide_ = true;
    run_().player = this;
    canMove_ = false;
    comboNumber_ = 0;
    spawner_ = engine::FindObjectOfType<Spawner>();
    playerPosX_ = transform().position().x;
    distanceTranspolation_ =
        tuning_.screenFactor * static_cast<float>(engine::Application::screenWidth());
    LeaveBlocksInitiated(this);
    Spawner::OnBlocksInitiated.push_back(BlocksInitiatedSubscription{this});
    DressFromSave();
    reported_ = {canMove_, phase_, poolReached_};
}

void PlayerController::Start() {
    originalPos_ = transform().position();
    // The camera's look-at anchor for loops is made here, before the run, and placed on the
    // first loop: the run itself makes no objects.
    loopAnchor_ = MakeLoopAnchor();
}

engine::GameObject* PlayerController::MakeLoopAnchor() {
    engine::GameObject* anchor = engine::GameObject::Create("playerPositionBeforeLoop");
    anchor->transform().SetParent(&transform(), false);
    return anchor;
}

void PlayerController::OnDestroy() {
    LeaveBlocksInitiated(this);
}

void PlayerController::DressFromSave() {
    const int floatIndex = SaveDataManager::GetData(INT_Data::FLOAT_PART_INDEX);
    if (parts_.floatRenderer) {
        if (const auto* entry = DressEntry(parts_.floatMaterials, floatIndex, "float"))
            if (entry->material) parts_.floatRenderer->SetSharedMaterial(entry->material);
    }
    const int accessoryIndex = SaveDataManager::GetData(INT_Data::ACCESSORY_PART_INDEX);
    if (parts_.accessoryAnchor) {
        const auto* entry = DressEntry(parts_.accessoryInfo, accessoryIndex, "accessory");
        // An entry without a model dresses the character with no accessory.
        if (entry && entry->accessoryObj) {
            accessory_ = engine::Instantiate(*entry->accessoryObj.Get(),
                                             &parts_.accessoryAnchor->gameObject());
            accessory_->transform().SetLocalScale(glm::vec3(kAccessoryScale));
        }
    }
}

bool PlayerController::TakeCountdownStart() {
    const bool began = isCountingDownToStart_;
    isCountingDownToStart_ = false;
    return began;
}

void PlayerController::ResetForRun() {
    timeRunning_ = 0;
    canMove_ = false;
}

void PlayerController::EndPoolDive() {
    if (phase_ == PlayerPhase::DivingIntoPool) phase_ = PlayerPhase::Sliding;
}

void PlayerController::SetBlockDifficultyParameters() {
    const BlockLevel* level = CurrentLevel();
    const DifficultySpeed speedOfLevel =
        SpeedOf(level ? level->blockDifficulty : BlockDifficulty::EASY);
    SetMusicPitch(speedOfLevel.musicPitch);
    engine::Time::SetTimeScale(speedOfLevel.timeScale);
    movementSpeed_ = kRunSpeed;
}

void PlayerController::SendRunEvent(const char* eventName) {
    const Floatwell::Core::LevelChoice& level = Floatwell::Core::CurrentRun().choice;
    const AnalyticsManager::ParameterList params{
        AnalyticsManager::ParameterWrapper("Level", SongName(level.song)),
        AnalyticsManager::ParameterWrapper("Difficulty", std::string(EnumName(level.difficulty))),
    };
    AnalyticsManager::SendCustomEvent(eventName, &params);
}

// --- each frame -------------------------------------------------------------------------------

void PlayerController::Update() {
    const float dt = engine::Time::deltaTime();
    // On a special block the clock counts once here and, where the player still moves itself (a
    // jump, the dive into the pool), once more below: two frame times a frame. The HUD's progress
    // bar and the power-up's length have always read that clock, so it stays as it is.
    if (IsOnSpecialBlock(phase_)) timeRunning_ += dt;
    // Whenever the pickups do not run, the next cast starts afresh from where the player is then:
    // a loop walker or a reset moves the player along a path the cast must not cut across.
    if (IsRiddenByWalker(phase_) || !canMove_) {
        hasCastOrigin_ = false;
        hasReceiveClickEvent_ = false;
        ReportFlags();
        return;
    }
    timeRunning_ += dt;
    engine::Transform& tr = transform();
    const float step = movementSpeed_ * dt * tuning_.speed;
    tr.SetPosition(tr.position() + tr.forward() * step +
                   glm::vec3(0.f, 0.f, KeepToTheSong(step, dt)));
    if (!IsAirborne(phase_))
        Steer();
    else
        // A finger that moved while steering was off must not move the player all at once when
        // steering comes back: the press then counts as beginning anew.
        hasReceiveClickEvent_ = false;
    PickUps();
    ShowPickUps();
    CheckComboBreak();
    ReportFlags();
}

float PlayerController::KeepToTheSong(float step, float dt) const {
    // On a level laid out on the beat the song is the clock: every coin lies where the run's
    // timeline puts the player at its beat, so the player keeps to that timeline at the music's
    // own position. A loop's rider, a late trigger or a device that plays at its own pace leaves
    // the player a few units off; it catches up gently, never faster than a share of its speed.
    constexpr float kCatchUpShare = 0.25f;
    // Further off than this, something else moved the player (a restart, a seek): leave it be.
    constexpr float kTooFarOff = run_geometry::kRunSpeed;
    if (poolReached_ || phase_ == PlayerPhase::DivingIntoPool || !spawner_) return 0.f;
    const auto* levels = BlockLevelsManager::Instance();
    const AudioManager* audio = AudioManager::Instance();
    if (!levels || !levels->PlacesOnBeats() || !audio) return 0.f;
    const engine::AudioSource* music = audio->musicAudioSource.Get();
    if (!music || !music->isPlaying()) return 0.f;
    // The song runs ahead of the run by the audio offset, so the ear hears each beat as the
    // player crosses its coin.
    const auto at = spawner_->Timeline().At(music->time() - audio->MusicLeadSongSeconds());
    if (!at || at->phase == RidePhase::Rider || at->phase == RidePhase::Dive) return 0.f;
    const float off = at->z - (transform().position().z + step);
    if (std::abs(off) > kTooFarOff) return 0.f;
    const float most = kCatchUpShare * movementSpeed_ * dt;
    return std::clamp(off, -most, most);
}

void PlayerController::LateUpdate() {
    // The gate, the spawner and the state machine also change what the log reports.
    ReportFlags();
}

void PlayerController::Steer() {
    const float pointerX = engine::Input::mousePosition().x;
    const bool began = engine::Input::GetMouseButtonDown(0);
    const bool held = engine::Input::GetMouseButton(0);
    if (began || (held && !hasReceiveClickEvent_)) {
        // A press that began while steering was suspended counts as beginning now.
        hasReceiveClickEvent_ = true;
        previousMousePositionX_ = currentMousePositionX_ = pointerX;
        steeringSensitivity_ = PlayerSettings::SteeringSensitivity();
    } else if (held && hasReceiveClickEvent_) {
        previousMousePositionX_ = currentMousePositionX_;
        currentMousePositionX_ = pointerX;
        if (distanceTranspolation_ > 0.f) {
            playerPosX_ =
                std::clamp(playerPosX_ + (currentMousePositionX_ - previousMousePositionX_) /
                                             distanceTranspolation_ * kDisplacementInEffect *
                                             steeringSensitivity_,
                           -tuning_.lateralDisplacement, tuning_.lateralDisplacement);
        }
        engine::Transform& tr = transform();
        glm::vec3 p = tr.position();
        p.x = playerPosX_;
        tr.SetPosition(p);
        const float roll =
            Remap(playerPosX_, -tuning_.lateralDisplacement, tuning_.lateralDisplacement,
                  -tuning_.lateralRotation, tuning_.lateralRotation);
        const float t =
            std::clamp(engine::Time::deltaTime() * tuning_.loopingRotationSpeed, 0.f, 1.f);
        tr.SetRotation(glm::slerp(tr.rotation(), engine::EulerToQuat({0.f, 0.f, roll}), t));
    }
    if (engine::Input::GetMouseButtonUp(0)) hasReceiveClickEvent_ = false;
}

void PlayerController::PickUps() {
    engine::Transform& tr = transform();
    const glm::vec3 here = tr.position();
    // The cast sweeps from where the previous one began to one reach ahead of the player now, so
    // nothing between two frames escapes it at any frame rate or speed. At 60 frames a second
    // that is the one-unit cast from the player's position, grown by one frame's travel.
    const glm::vec3 from = hasCastOrigin_ ? lastCastOrigin_ : here;
    lastCastOrigin_ = here;
    hasCastOrigin_ = true;
    PickUpsAlong(from, here + tr.forward() * kPickUpReach, here);
}

void PlayerController::PickUpsBeforeLoop(const engine::Collider& entry) {
    if (!hasCastOrigin_ || !canMove_) return;
    const auto* box = dynamic_cast<const engine::BoxCollider*>(&entry);
    if (!box) return;
    const engine::Transform& volume = box->transform();
    const float front = volume.position().z + box->center.z * volume.lossyScale().z -
                        0.5f * std::abs(box->size().z * volume.lossyScale().z);
    const engine::Transform& tr = transform();
    const glm::vec3 forward = tr.forward();
    if (forward.z <= 1e-6f) return;
    const glm::vec3 from = lastCastOrigin_;
    const float length = (front + kPickUpsPastLoopEntry - from.z) / forward.z;
    // The last frame's cast already reached one reach past where this one starts.
    if (length <= kPickUpReach) return;
    PickUpsAlong(from, from + forward * length, tr.position());
    ShowPickUps();
}

void PlayerController::ShowPickUps() {
    if (!itemPickedUp_) return;
    if (combo_) combo_->PlayCombo(comboNumber_);
    itemPickedUp_ = false;
}

void PlayerController::PickUpsAlong(const glm::vec3& from, const glm::vec3& to,
                                    const glm::vec3& here) {
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    const glm::vec3 direction = length > 1e-6f ? way / length : transform().forward();
    const auto hits = engine::Physics::SphereCastAll(from, radiusSphereCast_, direction, length);
    if (hits.empty()) return;

    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject& item = hit.gameObject();
        // The distance rules measure from the way the player covered since the last cast.
        const glm::vec3 itemPos = hit.transform().position();
        const float distance = glm::distance(ClosestOnSegment(from, here, itemPos), itemPos);
        if (item.CompareTag(kCollectableTag)) {
            auto* coin = item.GetComponent<CollectableItem>();
            if (!coin || coin->hasBeenCollected) continue;
            coin->Collect();
            auto* score = Floatwell::Core::ScoreManager::Instance();
            const int coins = score ? score->CurrentCoins : 0;
            if (coins % kPlusCoinsEvery == 0 && showPlusCoinsFrame) showPlusCoinsFrame();
            if (CameraController* camera = run_().camera.Get()) camera->fovCounter = 0.f;
            BurstItem(coin->visibleBody, coin->burstEffect);
            if (parts_.lowAnimator)
                parts_.lowAnimator->Play(InPowerUpState() ? jelbo_animator::kShockPoweredState
                                                          : jelbo_animator::kShockState,
                                         0, 0.f);
            itemPickedUp_ = true;
            lastCoinPos_ = itemPos;
            bool sameLine = false;
            if (!spawner_ || !spawner_->HasCollectedNextCoin(lastCoinPos_, sameLine))
                comboNumber_ = 1;
            else if (!sameLine)
                comboNumber_ += 1;
            // On the frame of the pickup: the coins lie on the song's beat, and so must their
            // sound.
            PlayInKey(SoundID::COIN, CoinDegree(comboNumber_));
            EmitPickup(kCollectableTag, itemPos);
        } else if (item.CompareTag(kDamageTag)) {
            if (InPowerUpState()) {
                // Smashed once: the wide cast keeps touching it for several frames, and the
                // burst should play out rather than restart each of them.
                auto* obstacle = item.GetComponent<DamagingItem>();
                if (obstacle && obstacle->visibleBody && !obstacle->visibleBody->activeSelf())
                    continue;
                if (obstacle) BurstItem(obstacle->visibleBody, obstacle->burstEffect);
                AudioManager::PlaySound(SoundID::PUF, false);
                EmitPickup(kDamageTag, itemPos);
            } else if (distance <= tuning_.distanceToPickUp && !tuning_.invincible && canMove_) {
                // One hit per run: a second obstacle in the same cast finds the player stopped.
                EmitPickup(kDamageTag, itemPos);
                HitSequence();
            }
        } else if (item.CompareTag(kPowerUpTag)) {
            if (distance > tuning_.distanceToPickUp) continue;
            if (engine::GameObject* shown = item.GetChild(0)) shown->SetActive(false);
            if (!InPowerUpState()) {
                StateManager* sm = States();
                auto* powerUp = item.GetComponent<PowerUpItem>();
                if (sm && sm->statePowerUp) {
                    if (powerUp) sm->statePowerUp->currentPowerUpType = powerUp->powerUpType;
                    sm->Request(*sm->statePowerUp);
                }
                EmitPickup(kPowerUpTag, itemPos);
            }
        }
    }
}

void PlayerController::CheckComboBreak() {
    const int old = counterOfFramesToCheckCombo_++;
    if (old < tuning_.numberOfFramesToCheckCombo) return;
    counterOfFramesToCheckCombo_ = 0;
    // Before the run's first coin there is no combo to break (and lastCoinPos means nothing).
    if (comboNumber_ > 0 && spawner_ && !spawner_->ThereWasCoinsBefore(lastCoinPos_))
        comboNumber_ = 1;
}

// --- the hit ----------------------------------------------------------------------------------

void PlayerController::HitSequence() {
    SendRunEvent("DIE_LEVEL");
    canMove_ = false;
    // Taken at the hit, before anything winds the song down.
    if (auto* score = Floatwell::Core::ScoreManager::Instance())
        score->crashProgress = RunProgress();
    if (parts_.floatAnimator) parts_.floatAnimator->SetTrigger(jelbo_animator::kDeadTrigger);
    FeelTheHit();

    engine::Transform& tr = transform();
    const glm::quat identity{1, 0, 0, 0};
    const glm::quat playerStart = tr.localRotation();
    const glm::vec3 startPos = tr.position();
    // Back on the slide's centre line, where x = 0 cuts the plane facing world right.
    const glm::vec3 endPos = startPos - glm::vec3(1, 0, 0) * glm::dot(startPos, glm::vec3(1, 0, 0));
    engine::Transform* floatParent =
        parts_.floatAnimator ? parts_.floatAnimator->transform().parent() : nullptr;
    const glm::quat floatStart = floatParent ? floatParent->localRotation() : identity;
    engine::Transform* low = parts_.lowAnimator ? &parts_.lowAnimator->transform() : nullptr;
    engine::Transform* lowParent = low ? low->parent() : nullptr;
    const glm::quat lowStart = lowParent ? lowParent->localRotation() : identity;
    engine::Transform* lowSecond = low && low->childCount() > 1 ? low->GetChild(1) : nullptr;
    const glm::quat lowSecondStart = lowSecond ? lowSecond->localRotation() : identity;
    if (parts_.lowAnimator) parts_.lowAnimator->SetEnabled(false);

    engine::Ref<engine::GameObject> self = &gameObject();
    engine::Ref<engine::GameObject> floatRef = floatParent ? &floatParent->gameObject() : nullptr;
    engine::Ref<engine::GameObject> lowRef = low ? &low->gameObject() : nullptr;
    engine::Ref<engine::GameObject> secondRef = lowSecond ? &lowSecond->gameObject() : nullptr;
    StartRoutine(ShortTween::Play(kHitBlendSeconds, [=](float v) {
        if (engine::GameObject* o = self.Get()) {
            o->transform().SetLocalRotation(Nlerp(playerStart, identity, v));
            o->transform().SetPosition(glm::mix(startPos, endPos, std::clamp(v, 0.f, 1.f)));
        }
        if (engine::GameObject* o = floatRef.Get())
            o->transform().SetLocalRotation(Nlerp(floatStart, identity, v));
        if (engine::GameObject* o = lowRef.Get())
            o->transform().SetLocalRotation(Nlerp(lowStart, identity, v));
        if (engine::GameObject* o = secondRef.Get())
            o->transform().SetLocalRotation(Nlerp(lowSecondStart, identity, v));
    }));
    StartRoutine(ShortTween::Play(kHitToFinishSeconds, [](float v) {
        if (v < 1.f) return;
        if (StateManager* sm = States(); sm && sm->stateFinish) sm->Request(*sm->stateFinish);
    }));
}

void PlayerController::FeelTheHit() {
    AudioManager::PlaySound(SoundID::CRASH, false);
    AudioManager::WindDownMusic();
    if (CameraController* cam = run_().camera.Get())
        cam->Shake(kHitShakeSeconds, kHitShakeAmplitude);
    if (showHitFlash) showHitFlash();
    engine::Handheld::Rumble(kHitRumbleStrength, kHitRumbleSeconds);
}

// --- the power-up -----------------------------------------------------------------------------

void PlayerController::ApplyPowerUpEffect() {
    if (powerUpApplied_) return;
    powerUpApplied_ = true;
    PlayInKey(SoundID::POWER_UP, 0);
    defaultFloatMaterial_ = parts_.floatRenderer ? parts_.floatRenderer->sharedMaterial() : nullptr;
    if (StateManager* sm = States();
        sm && sm->statePowerUp && sm->currentState != sm->statePowerUp.get())
        sm->MakeCurrent(sm->statePowerUp.get());
    if (scaleSequence_) scaleSequence_->Kill();
    engine::Ref<engine::MeshRenderer> floatRenderer = parts_.floatRenderer;
    engine::MaterialPtr powered = parts_.powerUpFloatMaterial;
    scaleSequence_ = engine::tween::Sequence();
    scaleSequence_->Insert(0.f, engine::tween::Scale(transform(), glm::vec3(tuning_.maxPowerScale),
                                                     kPowerUpScaleSeconds));
    scaleSequence_->OnStart([floatRenderer, powered] {
        if (floatRenderer && powered) floatRenderer->SetSharedMaterial(powered);
    });
    scaleSequence_->SetLink(&gameObject());
    radiusSphereCast_ *= kPowerUpRadiusFactor;
}

void PlayerController::DisablePowerUpEffect() {
    // Both the timer and the pool arrival end a power-up; only the first undoes it.
    if (!powerUpApplied_) return;
    powerUpApplied_ = false;
    if (scaleSequence_) scaleSequence_->Kill();
    engine::Ref<engine::MeshRenderer> floatRenderer = parts_.floatRenderer;
    engine::MaterialPtr normal = defaultFloatMaterial_;
    auto restore = [floatRenderer, normal] {
        if (floatRenderer && normal) floatRenderer->SetSharedMaterial(normal);
    };
    scaleSequence_ = engine::tween::Sequence();
    scaleSequence_->Insert(
        0.f, engine::tween::Scale(transform(), glm::vec3(kNormalScale), kPowerUpScaleSeconds));
    scaleSequence_->OnComplete(restore);
    scaleSequence_->OnKill(restore);
    scaleSequence_->SetLink(&gameObject());
    radiusSphereCast_ /= kPowerUpRadiusFactor;
}

// --- triggers ---------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (poolReached_) return;
    engine::GameObject& volume = other.gameObject();
    if (lastTrigger_.Get() == &volume) return;
    lastTrigger_ = &volume;

    // One handler per kind of volume, in the order of the kinds; other volumes are not ours.
    using Handler = void (PlayerController::*)(engine::Collider&);
    static constexpr std::array<Handler, kBlockTriggerCount> kHandlers{
        &PlayerController::TriggerToEnter,     &PlayerController::TriggerToMove,
        &PlayerController::TriggerToEnd,       &PlayerController::TriggerToLoop,
        &PlayerController::TriggerToExitLoop,  &PlayerController::TriggerToJump,
        &PlayerController::TriggerJumpExit,    &PlayerController::OnVerticalLoopEnter,
        &PlayerController::OnVerticalLoopExit,
    };
    static_assert(static_cast<int>(BlockTrigger::EXIT_VERTICAL_LOOP) == kBlockTriggerCount - 1);
    if (const std::optional<BlockTrigger> kind = ParseBlockTrigger(volume.name()))
        (this->*kHandlers[static_cast<size_t>(*kind)])(other);
    ReportFlags();
}

void PlayerController::TriggerToEnter(engine::Collider& trigger) {
    if (poolReached_) return;
    if (Spawner* s = run_().spawner.Get()) s->counting = true;
    if (spawner_) spawner_->SetCurrentJelboBlock(trigger);
    Block* block = BlockOfTrigger(trigger);
    if (!block) return;
    lastBlockType_ = block->blockType;
    if (lastBlockType_ == BlockType::POOL) PoolArrival();
}

void PlayerController::TriggerToEnd(engine::Collider&) {
    if (spawner_) spawner_->PrintTime();
}

void PlayerController::TriggerToMove(engine::Collider& trigger) {
    CheckToTurnUpsideDownAnim();
    if (BlockOfTrigger(trigger) && spawner_) spawner_->MoveBlockToPool();
}

void PlayerController::CheckToTurnUpsideDownAnim() {
    if (++blocksCounter_ < 2) return;
    if (parts_.floatAnimator)
        parts_.floatAnimator->SetTrigger(downSide_ ? jelbo_animator::kUpsideTrigger
                                                   : jelbo_animator::kDownsideTrigger);
    downSide_ = !downSide_;
    blocksCounter_ = 0;
}

void PlayerController::TriggerToLoop(engine::Collider& trigger) {
    if (phase_ == PlayerPhase::Looping) return;
    Block* block = BlockOfTrigger(trigger);
    LoopSkywalker* walker = block ? block->GetComponent<LoopSkywalker>() : nullptr;
    if (!walker) {
        engine::Log::Error("PlayerController: the loop trigger of " +
                           trigger.transform().parent()->gameObject().name() +
                           " has no block with a LoopSkywalker; ridden as a straight block");
        return;
    }
    loopBlockSky_ = walker;
    walker->isActive = true;
    walker->SetEnabled(true);
    walker->loopObjectTransform = &transform();
    walker->playerPreviousPosition = transform().position();
    walker->speed = LoopSkywalker::kRideSpeed;
    if (block->isAnimatedBlock) {
        PickUpsBeforeLoop(trigger);
        if (CameraController* cam = run_().camera.Get()) {
            cam->cameraLoopingChangeCounter = 0.f;
            if (!cam->playerPositionBeforeLoop) {
                // A look-at anchor above the player at the height where the camera's view
                // meets the player's z; made once, it then rides along with the player.
                const engine::Transform& ct = cam->transform();
                const glm::vec3 cp = ct.position(), pp = transform().position();
                const glm::vec3 fwd = ct.forward();
                const float h =
                    std::abs(cp.y - pp.y) +
                    (std::abs(fwd.z) > 1e-6f ? fwd.y * (std::abs(cp.z - pp.z) / fwd.z) : 0.f);
                engine::GameObject* anchor = loopAnchor_ ? loopAnchor_.Get() : MakeLoopAnchor();
                loopAnchor_ = anchor;
                anchor->transform().SetPosition(pp + glm::vec3(0.f, 1.f, 0.f) * h);
                cam->playerPositionBeforeLoop = &anchor->transform();
            }
        }
        phase_ = PlayerPhase::Looping;
    }
    if (spawner_) spawner_->CurrentJelboBlock(block);
}

void PlayerController::TriggerToExitLoop(engine::Collider& trigger) {
    if (phase_ != PlayerPhase::Looping) return;
    if (CameraController* cam = run_().camera.Get()) {
        cam->cameraLoopingChangeCounter = 0.f;
        cam->actualQuaternion = cam->transform().rotation();
        cam->exitLoopPosition = cam->transform().position() - transform().position();
        cam->cameraCounterOutOfLoop = 0.f;
    }
    Block* block = BlockOfTrigger(trigger);
    LoopSkywalker* walker = block ? block->GetComponent<LoopSkywalker>() : loopBlockSky_;
    if (walker) {
        walker->isActive = false;
        walker->SetEnabled(false);
        loopBlockSky_ = walker;
    }
    // Back to the lane the run started in, while the player keeps moving forward. Steering comes
    // back at once, its target the centre line: the first release suspended it for the glide and
    // lifted the suspension in the same breath, and the run has always felt that way.
    playerPosX_ = 0.f;
    engine::Transform* tr = &transform();
    const auto axis = [tr](int i, float end) {
        return engine::tween::To([tr, i] { return tr->position()[i]; },
                                 [tr, i](const float& v) {
                                     glm::vec3 p = tr->position();
                                     p[i] = v;
                                     tr->SetPosition(p);
                                 },
                                 end, kGlideBackSeconds);
    };
    if (glideBack_) glideBack_->Kill();
    glideBack_ = engine::tween::Sequence();
    glideBack_->Insert(0.f, axis(0, originalPos_.x));
    glideBack_->Insert(0.f, axis(1, originalPos_.y));
    glideBack_->SetLink(&gameObject());
    phase_ = PlayerPhase::Sliding;
}

void PlayerController::OnVerticalLoopEnter(engine::Collider& trigger) {
    if (phase_ == PlayerPhase::VerticalLooping) return;
    VerticalLoopSkywalker* walker = VerticalWalkerAbove(trigger);
    if (!walker) {
        engine::Log::Error("PlayerController: the vertical loop trigger " +
                           trigger.gameObject().name() +
                           " has no VerticalLoopSkywalker above it; ridden as a straight block");
        return;
    }
    PickUpsBeforeLoop(trigger);
    phase_ = PlayerPhase::VerticalLooping;
    if (CameraController* cam = run_().camera.Get()) {
        cam->SetParent(&transform());
        cam->verticalLoopRadius = walker->LoopRadius();
    }
    walker->isActive = true;
    walker->SetEnabled(true);
    walker->loopObjectTransform = &transform();
    walker->playerPreviousPosition = transform().position();
    walker->Init();
}

void PlayerController::OnVerticalLoopExit(engine::Collider& trigger) {
    if (phase_ != PlayerPhase::VerticalLooping) return;
    phase_ = PlayerPhase::Sliding;
    if (CameraController* cam = run_().camera.Get()) {
        cam->verticalLoopCounter = 0.f;
        cam->comingBackFromVerticalLoop = true;
    }
    if (VerticalLoopSkywalker* walker = VerticalWalkerAbove(trigger)) {
        walker->isActive = false;
        walker->SetEnabled(false);
    }
    if (CameraController* cam = run_().camera.Get()) cam->SetParent(nullptr);
    playerPosX_ = transform().position().x;
}

void PlayerController::TriggerToJump(engine::Collider& trigger) {
    if (phase_ == PlayerPhase::Jumping) return;
    Block* block = BlockOfTrigger(trigger);
    if (!block || !block->isAnimatedBlock) return;
    if (block->blockType == BlockType::JUMP) {
        if (parts_.animatedParent) {
            parts_.animatedParent->SetTrigger(jelbo_animator::kJumpTrigger);
            TimeTheFlight(*block);
        }
        phase_ = PlayerPhase::Jumping;
    } else {
        // The jump into the pool.
        if (parts_.animatedParent)
            parts_.animatedParent->SetTrigger(jelbo_animator::kJumpPoolTrigger);
        AudioManager::PlaySound(SoundID::UI_BACK, false);
        if (spawner_) StartRoutine(spawner_->StopMovingAfterSwimmingPool());
        phase_ = PlayerPhase::DivingIntoPool;
    }
    // The character is centred and levelled before it flies.
    const float startX = playerPosX_;
    const glm::quat startRotation = transform().rotation();
    engine::Ref<PlayerController> self = this;
    StartRoutine(ShortTween::Play(kJumpCentringSeconds, [self, startX, startRotation](float v) {
        PlayerController* p = self.Get();
        if (!p) return;
        p->playerPosX_ = glm::mix(startX, 0.f, v);
        engine::Transform& tr = p->transform();
        glm::vec3 pos = tr.position();
        pos.x = p->playerPosX_;
        tr.SetPosition(pos);
        tr.SetRotation(glm::slerp(startRotation, glm::quat(1, 0, 0, 0), v));
    }));
}

void PlayerController::TimeTheFlight(const Block& block) {
    // The jump lasts as long as the block keeps the player in the air: the animation plays at the
    // speed that lands it where steering comes back, and the first coins after it lie there.
    double flight = 0;
    for (int i = 0; i < block.ride.StretchCount(); ++i)
        if (block.ride.Stretch(i).phase == RidePhase::Flight)
            flight += block.ride.Stretch(i).seconds;
    const auto& controller = parts_.animatedParent->controller();
    const engine::AnimatorStateDef* jump =
        controller && !controller->layers.empty()
            ? controller->layers[0].Find(jelbo_animator::kJumpState)
            : nullptr;
    if (jump && flight > 0)
        parts_.animatedParent->speed = static_cast<float>(jump->length / flight);
}

void PlayerController::TriggerJumpExit(engine::Collider&) {
    if (phase_ != PlayerPhase::Jumping) return;
    phase_ = PlayerPhase::Sliding;
    if (parts_.animatedParent) parts_.animatedParent->speed = 1.f;
    const BlockLevel* level = CurrentLevel();
    engine::Time::SetTimeScale(
        SpeedOf(level ? level->blockDifficulty : BlockDifficulty::EASY).timeScale);
    engine::Log::Info("Exit jump");
}

// --- the end in the pool ----------------------------------------------------------------------

void PlayerController::PoolArrival() {
    poolReached_ = true;
    StartRoutine(WaitToStopAtTheEnd());
    if (InPowerUpState()) States()->statePowerUp->DisableState();
}

void PlayerController::LandInPool() {
    if (parts_.lowAnimator && parts_.lowAnimator->enabled())
        parts_.lowAnimator->Play(jelbo_animator::kHappyState, 0, 0.f);
}

engine::Routine PlayerController::WaitToStopAtTheEnd() {
    const auto inDive = [this] {
        return parts_.animatedParent &&
               parts_.animatedParent->GetCurrentAnimatorStateInfo(0).IsName(
                   jelbo_animator::kPoolDiveState);
    };
    // The dive only comes after the pool's jump trigger; a block that lacks one must not leave
    // the run waiting in the water for ever.
    float waited = 0.f;
    bool diving = inDive();
    while (!diving && waited < kPoolAnimationTimeout) {
        co_await engine::NextFrame{};
        waited += engine::Time::deltaTime();
        diving = inDive();
    }
    float remaining = 0.f;
    if (diving) {
        const engine::AnimatorStateInfo dive =
            parts_.animatedParent->GetCurrentAnimatorStateInfo(0);
        remaining = std::max(0.f, dive.length - dive.length * dive.normalizedTime);
    } else {
        engine::Log::Error(kPoolDiveMissing);
    }
    AudioManager::PlaySound(SoundID::CHEERING, false);
    co_await engine::Seconds{kDiveShareBeforeBrake * remaining};

    SendRunEvent("END_LEVEL");
    const float startSpeed = movementSpeed_;
    engine::Ref<PlayerController> self = this;
    StartRoutine(ShortTween::Play(kEndBrakeSeconds, [self, startSpeed](float v) {
        PlayerController* p = self.Get();
        if (!p) return;
        p->movementSpeed_ = glm::mix(startSpeed, 0.f, v);
        if (v >= 1.f) p->canMove_ = false;
    }));
    co_await engine::Until{[this] { return !canMove_; }};
    co_await engine::Seconds{kEndPauseSeconds};
    if (StateManager* sm = States(); sm && sm->stateFinish) sm->Request(*sm->stateFinish);
}

// --- the event log ----------------------------------------------------------------------------

void PlayerController::EmitPickup(const char* tag, const glm::vec3& at) const {
    if (!engine::events::Enabled()) return;
    auto* score = Floatwell::Core::ScoreManager::Instance();
    engine::events::Event(engine::events::EventKind::PICKUP)
        .Field("tag", tag)
        .Field("x", at.x)
        .Field("z", at.z)
        .Field("combo", comboNumber_)
        .Field("coins", score ? score->CurrentCoins : 0)
        .Emit();
}

void PlayerController::ReportFlags() {
    const Reported now{canMove_, phase_, poolReached_};
    if (now == reported_) return;
    // The log speaks of one flag per phase, as the scripts and tools that read it wait on them.
    const auto report = [](bool was, bool is, const char* flag) {
        if (was == is) return;
        engine::events::Event(engine::events::EventKind::PLAYER)
            .Field("flag", flag)
            .Field("value", is)
            .Emit();
    };
    const auto phaseFlag = [&](PlayerPhase phase, const char* flag) {
        report(reported_.phase == phase, now.phase == phase, flag);
    };
    report(reported_.canMove, now.canMove, "canMove");
    phaseFlag(PlayerPhase::Looping, "onLoopingBlock");
    phaseFlag(PlayerPhase::VerticalLooping, "onVerticalLoopBlock");
    phaseFlag(PlayerPhase::Jumping, "onJumpingBlock");
    phaseFlag(PlayerPhase::DivingIntoPool, "onJumpingPool");
    report(reported_.poolReached, now.poolReached, "poolReached");
    reported_ = now;
}
