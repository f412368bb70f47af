#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_scene.hpp"
#include "game/core/player_settings.hpp"
#include "game/core/scene_loading_config.hpp"
#include "game/level/block_trigger.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/spawning/block_item_type.hpp"

namespace {

constexpr const char* kPlayerName = "Player";

// The gate wants a quarter second of moving drag; a person drags a little longer to be sure.
constexpr float kGateDragSeconds = 0.6f;
constexpr float kGateWigglePixels = 4.f;
// The countdown lasts 3.34 s of game time; after this long without the player moving, the drag
// did not count (it began on a widget, or the gate was not there yet) and is tried again.
constexpr float kCountdownPatience = 6.f;
// The steering the player controller applies: one full swing of the finger, 0.6 of the screen
// width, moves the player 100 units times the player's steering setting.
constexpr float kScreenFactor = 0.6f;
constexpr float kUnitsPerSwing = 100.f;
constexpr float kLateralLimit = 20.f;
// A plan looks 120 units ahead; a new one every 12 units sees what came into view soon enough,
// and no frame, at 30 frames a second on the hardest level (10 units), passes two plan points.
constexpr float kPlanEvery = 12.f;
// The player follows the finger to within rounding.
constexpr float kFollowTolerance = 0.05f;
// How near its height at the start the player stands when it is back on the slide: a loop may
// leave it a few millionths above.
constexpr float kOnTheFloor = 1e-4f;
// While the player cannot be steered, a finger this far from where it was put down is lifted
// and put down there again, so it never runs out of screen later.
constexpr float kStrayPixels = 40.f;
// The finger is lifted before it would leave this part of the screen.
constexpr float kEdgeFraction = 0.08f;

engine::GameObject* FindActiveByName(engine::GameObject& object, const char* name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (auto* found = FindActiveByName(*child, name)) return found;
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(SteeringSettings settings) : planner_(settings) {
    seen_.reserve(512);
}

void AutoplayBot::Press(engine::Runtime& runtime, glm::vec2 at) {
    runtime.input().PointerDown(at);
    pointer_ = at;
    held_ = true;
}

void AutoplayBot::Release(engine::Runtime& runtime) {
    if (!held_) return;
    runtime.input().PointerUp(pointer_);
    held_ = false;
}

glm::vec2 AutoplayBot::FreePressPoint(engine::Runtime& runtime) const {
    const float w = static_cast<float>(runtime.app().screenWidth);
    const float h = static_cast<float>(runtime.app().screenHeight);
    // Low in the middle first, where a thumb rests; a press on a widget would never count.
    const glm::vec2 candidates[] = {{0.5f * w, 0.3f * h},  {0.5f * w, 0.45f * h},
                                    {0.5f * w, 0.2f * h},  {0.5f * w, 0.6f * h},
                                    {0.4f * w, 0.35f * h}, {0.6f * w, 0.35f * h}};
    for (glm::vec2 p : candidates)
        if (!engine::RaycastTop(p).graphic) return p;
    return candidates[0];
}

void AutoplayBot::MovePointer(engine::Runtime& runtime, float x) {
    if (x == pointer_.x) return;
    pointer_.x = x;
    runtime.input().PointerMove(pointer_);
}

void AutoplayBot::Collect(engine::GameObject& object, float fromZ) {
    if (!object.activeInHierarchy()) return;
    SeenItem::Kind kind;
    if (object.CompareTag(kCollectableTag)) {
        kind = SeenItem::Kind::Coin;
    } else if (object.CompareTag(kDamageTag)) {
        kind = SeenItem::Kind::Obstacle;
    } else if (object.CompareTag(kPowerUpTag)) {
        kind = SeenItem::Kind::PowerUp;
    } else {
        // Nothing is taken inside a loop: what lies past its entry is no aim for the path.
        const std::string& name = object.name();
        if (name == EnumName(BlockTrigger::ENTER_LOOP) ||
            name == EnumName(BlockTrigger::ENTER_VERTICAL_LOOP)) {
            const float ahead = object.transform().position().z - fromZ;
            if (ahead > 0) loopAhead_ = std::min(loopAhead_, ahead);
        }
        for (const auto& child : object.children()) Collect(*child, fromZ);
        return;
    }
    const glm::vec3 p = object.transform().position();
    // The slide runs along world +z.
    const float ahead = p.z - fromZ;
    // A coin at the player's side is taken already or out of reach.
    if (ahead > planner_.settings().lookAhead ||
        ahead < (kind == SeenItem::Kind::Obstacle ? -8.f : 1.f))
        return;
    // Extents as the steering settings assume them: the run's colliders are not the bot's to read.
    const SteeringSettings& settings = planner_.settings();
    seen_.push_back({kind, p.x, ahead, settings.itemHalfWidth, settings.itemHalfDepth});
}

void AutoplayBot::SeeItemsAhead(engine::Runtime& runtime, float fromZ) {
    seen_.clear();
    loopAhead_ = std::numeric_limits<float>::max();
    // The items are pooled pieces that may live with the objects kept across scene changes, not
    // in the run's scene: both are looked at.
    for (const engine::Scene* scene :
         {runtime.scenes().GetActiveScene(), runtime.scenes().SurvivorScene()}) {
        if (!scene) continue;
        for (int i = 0; i < scene->rootCount(); ++i) Collect(*scene->GetRoot(i), fromZ);
    }
    std::erase_if(seen_, [this](const SeenItem& item) { return item.ahead > loopAhead_; });
}

void AutoplayBot::BeforeFrame(engine::Runtime& runtime) {
    const float dt = runtime.time().unscaledDeltaTime;
    engine::Scene* scene = runtime.scenes().GetActiveScene();
    auto* transitions = Floatwell::Core::ScenesTransitionsManager::Instance();
    const bool inRun = scene && scene->name() == Floatwell::Core::SceneNames::GamePruebaLoop &&
                       !(transitions && transitions->IsLoading());
    if (!inRun) {
        Release(runtime);
        phase_ = Phase::Waiting;
        player_.Reset();
        return;
    }
    if (!player_) {
        for (int i = 0; i < scene->rootCount() && !player_; ++i)
            player_ = FindActiveByName(*scene->GetRoot(i), kPlayerName);
        if (!player_) return;
    }
    const glm::vec3 pos = player_->transform().position();
    phaseTime_ += dt;

    switch (phase_) {
        case Phase::Waiting:
            phase_ = Phase::Gate;
            phaseTime_ = 0;
            break;
        case Phase::Gate:
            if (!held_) {
                Press(runtime, FreePressPoint(runtime));
                wiggle_ = 0;
                break;
            }
            if (phaseTime_ < kGateDragSeconds) {
                // Side to side, a few pixels each frame: every frame of the press is a moving one.
                pointer_.x += (++wiggle_ % 2 ? 1.f : -1.f) * kGateWigglePixels;
                runtime.input().PointerMove(pointer_);
                break;
            }
            Release(runtime);
            phase_ = Phase::Countdown;
            phaseTime_ = 0;
            startZ_ = pos.z;
            break;
        case Phase::Countdown:
            if (pos.z - startZ_ > 0.5f) {
                phase_ = Phase::Running;
                phaseTime_ = 0;
                lastZ_ = pos.z;
                lastAdvance_ = 0;
                planned_ = -1;
                following_ = false;
                lastSeenX_ = pos.x;
                floorY_ = pos.y;
            } else if (phaseTime_ > kCountdownPatience) {
                phase_ = Phase::Gate;
                phaseTime_ = 0;
            }
            break;
        case Phase::Running:
            Steer(runtime, pos);
            break;
    }
}

void AutoplayBot::Steer(engine::Runtime& runtime, glm::vec3 pos) {
    const float advance = pos.z - lastZ_;
    lastZ_ = pos.z;
    if (advance > 0) lastAdvance_ = advance;
    const float seenBefore = lastSeenX_;
    lastSeenX_ = pos.x;
    if (!held_) {
        Press(runtime, FreePressPoint(runtime));
        following_ = false;
        return;
    }
    // Stopped (hit, or at the pool): nothing to steer for.
    if (advance <= 1e-4f) return;
    if (following_ && std::abs(pos.x - commandedX_) > kFollowTolerance) following_ = false;

    // A plan as of each plan point, made before the finger is put anywhere past it: from where
    // the last plan puts the player there (the player then stands on it), else from where the
    // player is. This frame's move is for where the player will be after it, about as far as
    // the last one went.
    const float moveZ = pos.z + lastAdvance_;
    const int point = static_cast<int>(std::floor((moveZ - startZ_) / kPlanEvery));
    if (point > planned_) {
        const float pointZ = startZ_ + static_cast<float>(point) * kPlanEvery;
        const float fromX = following_ && planned_ >= 0 ? planner_.XAt(pointZ - planZ_) : pos.x;
        SeeItemsAhead(runtime, pointZ);
        planner_.Plan(fromX, seen_);
        planned_ = point;
        planZ_ = pointZ;
    }

    const float width = static_cast<float>(runtime.app().screenWidth);
    // The player's steering setting scales what a pixel of drag does: the finger moves the more.
    const float pixelsPerUnit =
        kScreenFactor * width / kUnitsPerSwing / PlayerSettings::SteeringSensitivity();
    const float targetX = std::clamp(planner_.XAt(moveZ - planZ_), -kLateralLimit, kLateralLimit);
    if (!following_) {
        // While the player cannot be steered, a finger that has strayed is put down again where
        // it began: that costs nothing now, and it would run out of screen later.
        const glm::vec2 home = FreePressPoint(runtime);
        if (std::abs(pointer_.x - home.x) > kStrayPixels) {
            Release(runtime);
            return;
        }
        // The player moves on its own (off the slide's floor in a loop or the glide back after
        // one, or being centred for a jump): keep still, or the moves would be lost or, in the
        // glide, add up to a jump sideways once it ends.
        if (std::abs(pos.y - floorY_) > kOnTheFloor || pos.x != seenBefore) return;
        // Try the move the plan asks for: followed, the finger leads again from here.
        anchorPointer_ = pointer_.x;
        anchorX_ = pos.x;
        following_ = true;
    }
    const float next = anchorPointer_ + (targetX - anchorX_) * pixelsPerUnit;
    if (next < kEdgeFraction * width || next > (1 - kEdgeFraction) * width) {
        Release(runtime);  // put down again in the middle next frame
        following_ = false;
        return;
    }
    commandedX_ = targetX;
    MovePointer(runtime, next);
}
