#pragma once
// Jelbo dressed as in a run, its controller, the main camera and the world bender, in a fresh
// runtime. The cases move the player and switch its phase themselves, as the special
// blocks' handlers would.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/curved_changer.hpp"
#include "game/player/player_controller.hpp"
#include "game/world/jelbo.hpp"
#include "game/world/main_camera.hpp"
#include "tests/support/player_controller_test_api.hpp"

namespace camera_test {

using namespace engine;

inline constexpr float kFrame = 1.f / 60.f;

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        rt.app().screenWidth = 1000;
        GameObject* object = GameObject::Create("Player");
        object->SetActive(false);
        object->transform().SetPosition({0.f, 10.f, 100.f});
        jelbo = world::BuildJelbo(*object);
        PlayerController::Parts parts;
        parts.normalPos = jelbo.normalPos;
        parts.verticalLoopPos = jelbo.verticalLoopPos;
        parts.animatedParent = jelbo.animatedParent;
        player = object->AddComponent<PlayerController>(parts, PlayerController::Tuning{});
        object->SetActive(true);
        main = world::BuildMainCamera();
        camera = main.controller;
        Frame();
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) rt.Frame(kFrame);
    }
    void RunFor(float seconds) { Frame(static_cast<int>(std::lround(seconds / kFrame))); }

    Transform& Cam() { return main.object->transform(); }
    glm::vec3 Offset() { return Cam().position() - player->transform().position(); }
    float Pitch() {
        glm::vec3 f = Cam().forward();
        return glm::degrees(std::asin(-f.y));
    }
    // The countdown is over: the run moves and the camera follows.
    void StartRun() {
        player->StartMoving();
        camera->ReturnToOriginalRotation();
    }

    Runtime rt;
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    LogCapture log;
    world::JelboParts jelbo;
    PlayerController* player = nullptr;
    world::MainCameraParts main;
    CameraController* camera = nullptr;
};

}  // namespace camera_test
