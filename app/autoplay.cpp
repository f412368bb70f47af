#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_scene.hpp"
#include "game/core/player_settings.hpp"
#include "game/scenes/scene_loading_config.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"

namespace {

constexpr const char* kPlayerName = "Player";
constexpr const char* kCoinTag = "collectableItem";
constexpr const char* kObstacleTag = "damageItem";
constexpr const char* kPowerUpTag = "powerup";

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
constexpr int kFramesPerPlan = 2;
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

void AutoplayBot::Collect(engine::GameObject& object, glm::vec3 playerPos) {
    if (!object.activeInHierarchy()) return;
    SeenItem::Kind kind;
    if (object.CompareTag(kCoinTag)) {
        kind = SeenItem::Kind::Coin;
    } else if (object.CompareTag(kObstacleTag)) {
        kind = SeenItem::Kind::Obstacle;
    } else if (object.CompareTag(kPowerUpTag)) {
        kind = SeenItem::Kind::PowerUp;
    } else {
        for (const auto& child : object.children()) Collect(*child, playerPos);
        return;
    }
    const glm::vec3 p = object.transform().position();
    // The slide runs along world +z.
    const float ahead = p.z - playerPos.z;
    // A coin at the player's side is taken already or out of reach.
    if (ahead > planner_.settings().lookAhead ||
        ahead < (kind == SeenItem::Kind::Obstacle ? -8.f : 1.f))
        return;
    // Extents as the steering settings assume them: the run's colliders are not the bot's to read.
    const SteeringSettings& settings = planner_.settings();
    seen_.push_back({kind, p.x, ahead, settings.itemHalfWidth, settings.itemHalfDepth});
}

void AutoplayBot::SeeItemsAhead(engine::Runtime& runtime, glm::vec3 playerPos) {
    seen_.clear();
    // The items are pooled pieces that may live with the objects kept across scene changes, not
    // in the run's scene: both are looked at.
    for (const engine::Scene* scene :
         {runtime.scenes().GetActiveScene(), runtime.scenes().SurvivorScene()}) {
        if (!scene) continue;
        for (int i = 0; i < scene->rootCount(); ++i) Collect(*scene->GetRoot(i), playerPos);
    }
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
                framesSincePlan_ = kFramesPerPlan;  // plan at once
            } else if (phaseTime_ > kCountdownPatience) {
                phase_ = Phase::Gate;
                phaseTime_ = 0;
            }
            break;
        case Phase::Running: {
            const float advance = pos.z - lastZ_;
            lastZ_ = pos.z;
            if (advance > 0) lastAdvance_ = advance;
            if (!held_) {
                Press(runtime, FreePressPoint(runtime));
                break;
            }
            // Stopped (hit, or at the pool): nothing to steer for.
            if (advance <= 1e-4f) break;
            // A plan looks 120 units ahead and the player covers about 4 a frame: every other
            // frame is soon enough to see what came into view.
            if (++framesSincePlan_ >= kFramesPerPlan) {
                SeeItemsAhead(runtime, pos);
                planner_.Plan(pos.x, seen_);
                framesSincePlan_ = 0;
                plannedFromZ_ = pos.z;
            }
            // This frame's move is applied as the player goes about as far as it went last frame.
            const float targetX = planner_.XAt(pos.z - plannedFromZ_ + lastAdvance_);
            const float width = static_cast<float>(runtime.app().screenWidth);
            const float pixels = (targetX - pos.x) * kScreenFactor * width / kUnitsPerSwing /
                                 PlayerSettings::SteeringSensitivity();
            const float next = pointer_.x + pixels;
            if (next < kEdgeFraction * width || next > (1 - kEdgeFraction) * width) {
                Release(runtime);  // put down again in the middle next frame
                break;
            }
            if (std::abs(pixels) > 0.01f) {
                pointer_.x = next;
                runtime.input().PointerMove(pointer_);
            }
            break;
        }
    }
}
