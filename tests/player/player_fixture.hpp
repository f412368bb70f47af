/*
 * Builds the small world a player case runs in and drives it in fixed frames of a sixtieth of a
 * second, so that results repeat exactly. SetUp goes from the managers to the player to the
 * spawner, since the later objects pick up the earlier ones. A case then usually calls Start,
 * places coins or obstacles, and advances with Frame, RunFor or RunTo, which all end in
 * Runtime::Frame. The end of a run is read from the finish recorder's entries, and controller
 * internals are reached through PlayerControllerTestApi.
 */
#pragma once
// A fresh runtime with a physics world, the score and state managers, a spawner and a player on
// the slide's centre line, and the few item objects a case lays in its way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/scene_run.hpp"
#include "tests/support/player_controller_test_api.hpp"

namespace player_test {

using namespace engine;
using Floatwell::Core::ScoreManager;
using Floatwell::Core::StateManager;

inline constexpr float kFrame = 1.f / 60.f;
inline constexpr int kScreenWidth = 1000;

// The finish state as the cases see it: entering it is only written down.
class RecordingFinish : public Floatwell::Core::StateFinish {
public:
    using StateFinish::StateFinish;
    // Replaces the base behaviour instead of extending it, so entering the state leaves just a
    // timestamp; the size of the list tells how often the finish was entered.
    void SetState() override { entries.push_back(Time::time()); }
    std::vector<float> entries;
};

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        rt.app().screenWidth = kScreenWidth;
        world::UseSceneRun(rt);

        auto* managers = GameObject::Create("Managers");
        score = managers->AddComponent<ScoreManager>();
        score->coinsData = {{"COIN", 1}};
        score->Init();
        score->AfterManagersInit();
        states = managers->AddComponent<StateManager>();
        states->Init();
        states->AfterManagersInit();
        auto finishState = std::make_unique<RecordingFinish>(*states);
        finish = finishState.get();
        // The raw pointer is taken before the move, because the state manager owns the recorder
        // from here on.
        states->stateFinish = std::move(finishState);
        states->MakeCurrent(states->stateGame.get());

        // The player first: the spawner takes it when it wakes.
        auto* object = GameObject::Create("Player");
        // Kept inactive while its parts are added, so the controller first goes active with its
        // rigidbody, trigger and animator already in place.
        object->SetActive(false);
        object->transform().SetLocalScale(glm::vec3(PlayerController::kNormalScale));
        object->AddComponent<Rigidbody>();
        auto* trigger = object->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        floatAnimator = MakeAnimator(object, "Float", {"Idle"});
        PlayerController::Parts parts;
        parts.floatAnimator = floatAnimator;
        PlayerController::Tuning tuning;
        tuning.movementSpeed = 230.f;
        player = object->AddComponent<PlayerController>(parts, tuning);
        object->SetActive(true);
        spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
        PlayerControllerTestApi::SetSpawner(*player, spawner);
    }
    // The time scale is static and outlives the fixture; a case that slowed or stopped time would
    // otherwise pass that on to the next one.
    void TearDown() override { Time::SetTimeScale(1.f); }

    // The first name becomes the default state, so the list must not be empty. All states get the
    // same length in seconds.
    static Animator* MakeAnimator(GameObject* parent, const std::string& name,
                                  std::vector<std::string> stateNames, float length = 1.f) {
        auto* object = GameObject::Create(name, parent);
        auto controller = std::make_shared<AnimatorController>();
        AnimatorLayerDef layer;
        layer.defaultState = stateNames.front();
        for (auto& n : stateNames) {
            AnimatorStateDef s;
            s.name = n;
            s.length = length;
            layer.states.push_back(s);
        }
        controller->layers.push_back(layer);
        auto* animator = object->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) rt.Frame(kFrame);
    }
    void RunFor(float gameSeconds) {
        // The tolerance absorbs rounding in the summed frame times: 0.3 s is 18 frames, and a sum
        // a hair short of the end would otherwise cost a nineteenth.
        const float end = Time::time() + gameSeconds;
        while (Time::time() < end - 1e-4f) Frame();
    }
    void Start() {
        player->StartMoving();
        Frame();
    }

    // A coin at `at`, recorded where the spawner records the coins it lays out.
    CollectableItem* Coin(const glm::vec3& at) {
        auto* object = GameObject::Create("COIN");
        object->SetTag("collectableItem");
        object->transform().SetPosition(at);
        object->AddComponent<SphereCollider>()->SetRadius(1.f);
        auto* coin = object->AddComponent<CollectableItem>();
        coin->spawnId = "COIN";
        coin->visibleBody = GameObject::Create("Globo", object);
        spawner->coinPositions.push_back(at);
        return coin;
    }
    DamagingItem* Obstacle(const glm::vec3& at, const glm::vec3& colliderCentre = glm::vec3(0.f)) {
        auto* object = GameObject::Create("Obstacle");
        object->SetTag("damageItem");
        object->transform().SetPosition(at);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->center = colliderCentre;
        auto* obstacle = object->AddComponent<DamagingItem>();
        obstacle->visibleBody = GameObject::Create("Globo", object);
        return obstacle;
    }

    // Runs until the player's z passes `z` (at most ten seconds of game time).
    void RunTo(float z) {
        // Gives up silently after 600 frames, so a case has to check for itself that the player
        // got there.
        for (int i = 0; i < 600 && player->transform().position().z < z; ++i) Frame();
    }

    // Declared first because the physics reference below is initialised from it; members are built
    // in this order and destroyed in reverse.
    Runtime rt;
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    LogCapture log;
    ScoreManager* score = nullptr;
    StateManager* states = nullptr;
    RecordingFinish* finish = nullptr;
    PlayerController* player = nullptr;
    Animator* floatAnimator = nullptr;
    Spawner* spawner = nullptr;
};

}  // namespace player_test
