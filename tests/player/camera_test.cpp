// The follow camera: its countdown hold, the swing into the running pose, the coin nudge, the
// rules for single loops, jumps and vertical loops, the glide back after each of them, and the
// shake of a hit.

#include <cmath>

#include "game/content/block_designs_file.hpp"
#include "game/content/json_file.hpp"
#include "game/core/run_owner.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
#include "tests/player/camera_fixture.hpp"

namespace camera_test {
namespace {

constexpr float kRunningPitch = 17.3f;

TEST_F(CameraFixture, CreatedBehindThePlayerAndHeldThroughTheCountdown) {
    EXPECT_EQ(Floatwell::Core::CurrentRun().camera.Get(), camera);
    EXPECT_EQ(camera->player, player);
    EXPECT_EQ(camera->thisCamera, main.camera);
    ASSERT_TRUE(camera->skyRenderer);
    EXPECT_EQ(camera->gameObject().name(), "Main Camera");
    EXPECT_FLOAT_EQ(main.camera->fieldOfView, 65.f);
    EXPECT_NEAR(Offset().y, camera->yOffset, 1e-3);
    EXPECT_NEAR(Offset().z, camera->zOffset, 1e-3);
    EXPECT_NEAR(camera->exitLoopPosition.y, camera->yOffset, 1e-3);
    EXPECT_NEAR(camera->exitLoopPosition.z, camera->zOffset, 1e-3);
    EXPECT_FLOAT_EQ(camera->endRot.x, kRunningPitch);
    EXPECT_TRUE(camera->cameraAnimation);

    // Twice the pitch by which the vertical-loop pose looks further down than the normal one.
    auto pitchOf = [](const Transform& t) { return glm::degrees(std::asin(-t.forward().y)); };
    EXPECT_NEAR(camera->verticalLoopRotationOffset,
                2.f * (pitchOf(*jelbo.verticalLoopPos) - pitchOf(*jelbo.normalPos)), 1e-3);
    EXPECT_GT(camera->verticalLoopRotationOffset, 0.f);

    // While the countdown runs the camera stays where it is, whatever the player does.
    const glm::vec3 held = Cam().position();
    player->transform().Translate({5.f, 0.f, 40.f});
    Frame(30);
    EXPECT_EQ(Cam().position(), held);
}

TEST_F(CameraFixture, ReturnToOriginalRotationSwingsIntoTheRunningPoseOverAboutThreeSeconds) {
    const float countdownPitch = Pitch();
    ASSERT_GT(countdownPitch, kRunningPitch + 5.f) << "the countdown looks down at Jelbo";
    StartRun();
    RunFor(1.f / 0.3f * 0.5f);
    EXPECT_LT(Pitch(), countdownPitch - 3.f);
    EXPECT_GT(Pitch(), kRunningPitch + 3.f) << "halfway there";
    EXPECT_NEAR(Offset().y, camera->yOffset, 1e-2)
        << "the offset follows the moving player all along";
    EXPECT_NEAR(Offset().z, camera->zOffset, 1e-2);
    RunFor(1.8f);
    EXPECT_NEAR(Pitch(), kRunningPitch, 0.05f);
    EXPECT_NEAR(Cam().eulerAngles().y, 0.f, 1e-3);
    EXPECT_GT(player->transform().position().z, 150.f) << "the player ran meanwhile";
}

TEST_F(CameraFixture, ACoinNudgesTheOffsetForATenthOfASecond) {
    StartRun();
    RunFor(4.f);
    ASSERT_NEAR(Offset().z, camera->zOffset, 1e-3);
    camera->fovCounter = 0.f;  // what the player controller does on each coin
    Frame();
    EXPECT_NEAR(Offset().y, camera->yOffset + camera->yOffsetStarWhenCollectStar, 1e-3);
    EXPECT_NEAR(Offset().z, camera->zOffset + camera->zOffsetStarWhenCollectStar, 1e-3);
    EXPECT_NE(camera->zOffsetStarWhenCollectStar, 0.f) << "authored";
    Frame(3);
    EXPECT_NEAR(Offset().z, camera->zOffset + camera->zOffsetStarWhenCollectStar * 0.5f, 1e-2)
        << "decaying";
    Frame(3);
    EXPECT_NEAR(Offset().y, camera->yOffset, 1e-3) << "gone within 0.1 s";
    EXPECT_NEAR(Offset().z, camera->zOffset, 1e-3);
    EXPECT_NEAR(camera->fovCounter, 7.f * kFrame * 10.f, 1e-4) << "fovSpeed per second";
}

TEST_F(CameraFixture, RunningNeverMovesTheCameraSideways) {
    StartRun();
    for (int i = 0; i < 240; ++i) {
        // The player weaves across the whole slide.
        glm::vec3 p = player->transform().position();
        player->transform().SetPosition({20.f * std::sin(i * 0.1f), p.y, p.z});
        Frame();
        ASSERT_FLOAT_EQ(Cam().position().x, 0.f) << "frame " << i;
    }
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    Frame(30);
    EXPECT_FLOAT_EQ(Cam().position().x, 0.f) << "nor in a jump";
}

TEST_F(CameraFixture, LeavingASingleLoopGlidesBackToTheOffsetAndPitch) {
    StartRun();
    RunFor(4.f);
    // Entering the loop: the camera stops climbing and turns to look into it.
    GameObject* anchor = GameObject::Create("playerPositionBeforeLoop", &player->gameObject());
    anchor->transform().SetPosition(player->transform().position() + glm::vec3(0, 60, 0));
    camera->playerPositionBeforeLoop = &anchor->transform();
    camera->cameraLoopingChangeCounter = 0.f;
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Looping);
    PlayerControllerTestApi::Stop(*player);  // the loop walker moves the player instead
    const float heldY = Cam().position().y;
    for (int i = 0; i < 90; ++i) {
        player->transform().Translate({0.f, 1.5f, 3.f});
        Frame();
    }
    EXPECT_FLOAT_EQ(Cam().position().y, heldY);
    EXPECT_NEAR(Cam().position().z, player->transform().position().z + camera->zOffset, 1e-3);
    EXPECT_GT(std::fabs(Pitch() - kRunningPitch), 5.f) << "looking into the loop";

    // The exit trigger's writes (the loop exit handler).
    camera->cameraLoopingChangeCounter = 0.f;
    camera->actualQuaternion = Cam().rotation();
    camera->exitLoopPosition = Cam().position() - player->transform().position();
    camera->cameraCounterOutOfLoop = 0.f;
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Sliding);
    player->StartMoving();
    const glm::vec3 exitOffset = camera->exitLoopPosition;
    const float exitPitch = Pitch();
    RunFor(1.65f);
    EXPECT_NEAR(Offset().y, (exitOffset.y + camera->yOffset) * 0.5f, 2.f) << "halfway back";
    EXPECT_GT(std::fabs(Pitch() - kRunningPitch), 1.f);
    EXPECT_LT(std::fabs(Pitch() - kRunningPitch), std::fabs(exitPitch - kRunningPitch));
    RunFor(1.7f);
    EXPECT_NEAR(Offset().y, camera->yOffset, 1e-3);
    EXPECT_NEAR(Offset().z, camera->zOffset, 1e-3);
    EXPECT_NEAR(Pitch(), kRunningPitch, 0.05f);
}

TEST_F(CameraFixture, AJumpFollowsTheFlyingBodyWithoutTurning) {
    StartRun();
    RunFor(4.f);
    const glm::quat rotation = Cam().rotation();
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    jelbo.animatedParent->SetTrigger("Jump");
    float highest = 0.f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        EXPECT_NEAR(Cam().position().y, jelbo.flyingBody->position().y + camera->yOffset, 1e-3);
        EXPECT_NEAR(Cam().position().z, jelbo.flyingBody->position().z + camera->zOffset, 1e-3);
        highest = std::max(highest, Cam().position().y - player->transform().position().y);
    }
    EXPECT_GT(highest, camera->yOffset + 30.f) << "up with the jump";
    EXPECT_EQ(Cam().rotation(), rotation);
}

TEST_F(CameraFixture, AVerticalLoopWidensTheViewAndTheWayBackEndsCentred) {
    StartRun();
    RunFor(4.f);
    // Entry: the camera rides along under the player.
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::VerticalLooping);
    PlayerControllerTestApi::Stop(*player);
    camera->SetParent(&player->transform());
    EXPECT_EQ(Cam().parent(), &player->transform());
    RunFor(0.5f);
    EXPECT_NEAR(main.camera->fieldOfView, 75.f, 0.5f);
    EXPECT_NEAR(Pitch(), kRunningPitch + camera->verticalLoopRotationOffset * 0.5f, 0.5f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(main.camera->fieldOfView, 85.f);
    EXPECT_NEAR(glm::distance(Cam().position(), jelbo.verticalLoopPos->position()), 0.f, 1e-3);
    EXPECT_NEAR(Pitch(), kRunningPitch + camera->verticalLoopRotationOffset, 0.5f);

    // Exit, the loop having left the player off to one side.
    player->transform().Translate({8.f, 0.f, 30.f});
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Sliding);
    camera->verticalLoopCounter = 0.f;
    camera->comingBackFromVerticalLoop = true;
    camera->SetParent(nullptr);
    EXPECT_EQ(Cam().parent(), nullptr);
    player->StartMoving();
    RunFor(0.5f);
    EXPECT_NEAR(main.camera->fieldOfView, 75.f, 0.5f);
    RunFor(0.6f);
    EXPECT_FALSE(camera->comingBackFromVerticalLoop);
    EXPECT_FLOAT_EQ(camera->verticalLoopCounter, 0.f);
    EXPECT_FLOAT_EQ(main.camera->fieldOfView, 65.f);
    EXPECT_FLOAT_EQ(Cam().position().x, 0.f) << "back on the centre line, not behind the player";
    EXPECT_NEAR(Pitch(), kRunningPitch, 0.05f);
    Frame(30);
    EXPECT_NEAR(Offset().y, camera->yOffset, 1e-3);
    EXPECT_NEAR(Offset().z, camera->zOffset, 1e-3);
}

TEST(CameraInsideTheLoop, AnOffsetThatFitsIsKeptAndOneThatDoesNotIsPulledIn) {
    const glm::vec3 up{0.f, 1.f, 0.f};
    const glm::vec3 ride{0.f, 30.f, -45.f};  // the ride pose at Jelbo's normal size
    EXPECT_EQ(CameraController::OffsetInsideLoop(ride, up, 90.f), ride);
    EXPECT_EQ(CameraController::OffsetInsideLoop(ride * 10.f, up, 0.f), ride * 10.f)
        << "no loop known";
    struct Case {
        float scale;  // of the pose
        float radius;
    };
    for (Case c : {Case{2.2f, 90.f}, Case{11.f, 90.f}, Case{1.f, 40.f}, Case{1.f, 10.f}}) {
        const glm::vec3 o = CameraController::OffsetInsideLoop(ride * c.scale, up, c.radius);
        // Shortened along its own direction, and inside the loop wherever it can be.
        EXPECT_NEAR(glm::dot(glm::normalize(o), glm::normalize(ride)), 1.f, 1e-5f);
        const float fromCentre = glm::length(glm::vec2(c.radius - o.y, o.z));
        // Where the pose's line passes closest to the centre, when no share of it fits.
        const float closest = c.radius * std::abs(ride.z) / glm::length(ride);
        EXPECT_LE(fromCentre,
                  std::max(CameraController::kLoopInsideShare * c.radius, closest) + 1e-3f)
            << "scale " << c.scale << ", radius " << c.radius;
    }
}

// Rides Jelbo at `scale` round the vertical loop of the game's own block design and checks, on
// every frame of the turn, that the camera stays inside the loop (so the slide never stands
// between it and the rider) and that Jelbo is in its view.
class VerticalLoopView : public CameraFixture, public ::testing::WithParamInterface<float> {};

TEST_P(VerticalLoopView, JelboAndTheLoopStayInViewAllTheWayRound) {
    const BlockDesignDescription design = content::ReadBlockDesign(
        content::LoadJsonFile(FLOATWELL_SOURCE_DIR "/content/blocks/loop_vertical.json"),
        "loop_vertical.json");
    GameObject* block = GameObject::Create("LOOP_VERTICAL");
    GameObject* path = GameObject::Create("Path", block);
    for (const glm::vec3& p : design.path)
        GameObject::Create("Point", path)->transform().SetPosition(p);
    auto* walker = block->AddComponent<VerticalLoopSkywalker>();
    walker->speed = design.riderSpeed;
    GameObject* enter = GameObject::Create("EnterVerticalLoopTrigger", block);
    enter->transform().SetPosition({0.f, -1000.f, 0.f});
    auto* volume = enter->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // The turn's centre, between its lowest and highest points.
    glm::vec2 low{1e9f}, high{-1e9f};
    for (size_t i = 7; i <= 37; ++i) {
        low = glm::min(low, glm::vec2(design.path[i].y, design.path[i].z));
        high = glm::max(high, glm::vec2(design.path[i].y, design.path[i].z));
    }
    const glm::vec2 centre = 0.5f * (low + high);
    const float radius = 0.5f * (high.x - low.x);

    player->transform().SetLocalScale(glm::vec3(GetParam()));
    StartRun();
    RunFor(4.f);
    player->transform().SetPosition({0.f, 0.f, 20.f});
    player->OnTriggerEnter(*volume);
    ASSERT_EQ(player->Phase(), PlayerPhase::VerticalLooping);
    const float halfHeight = glm::radians(main.camera->fieldOfView) / 2.f;
    int turning = 0;
    for (int i = 0; i < 1200 && walker->index <= 37; ++i) {
        Frame();
        if (walker->index < 8) continue;
        ++turning;
        const glm::vec3 cam = Cam().position();
        EXPECT_LE(glm::distance(glm::vec2(cam.y, cam.z), centre), radius)
            << "frame " << i << ", point " << walker->index << ": the camera left the loop";
        const glm::vec3 toJelbo =
            glm::inverse(Cam().rotation()) *
            (player->transform().position() + player->transform().up() * GetParam() - cam);
        ASSERT_GT(toJelbo.z, 0.f) << "frame " << i << ": Jelbo is behind the camera";
        EXPECT_LT(std::atan2(std::abs(toJelbo.y), toJelbo.z), halfHeight)
            << "frame " << i << ", point " << walker->index << ": Jelbo out of view";
        EXPECT_LT(std::atan2(std::abs(toJelbo.x), toJelbo.z), 0.2f) << "frame " << i;
    }
    EXPECT_GT(turning, 100) << "the turn takes about three seconds";
}

// Jelbo's normal size and the power-up's, which doubles the pose the camera rides at.
INSTANTIATE_TEST_SUITE_P(Sizes, VerticalLoopView,
                         ::testing::Values(world::jelbo::kNormalScale,
                                           world::jelbo::kPowerUpScale));

TEST_F(CameraFixture, AShakeDiesAwayAndLeavesTheCameraWhereItFollows) {
    StartRun();
    RunFor(4.f);
    const glm::vec3 offset = Offset();
    camera->Shake(0.45f, 3.f);
    float furthest = 0.f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        furthest = std::max(furthest, glm::distance(Offset(), offset));
    }
    EXPECT_GT(furthest, 1.f) << "felt";
    EXPECT_LE(furthest, 3.f + 1e-3f);
    Frame();
    EXPECT_NEAR(glm::distance(Offset(), offset), 0.f, 1e-3f) << "and gone without a drift";
    // The jolt itself: strongest at once, nothing once it is over.
    EXPECT_EQ(CameraController::ShakeOffset(0.45f, 0.45f, 3.f), glm::vec3(0.f));
    EXPECT_GT(glm::length(CameraController::ShakeOffset(0.02f, 0.45f, 3.f)),
              glm::length(CameraController::ShakeOffset(0.32f, 0.45f, 3.f)));
}

TEST_F(CameraFixture, CameraAnimationStopsTheFollowWhereItIs) {
    StartRun();
    RunFor(2.f);
    camera->cameraAnimation = true;  // the spawner, after the jump into the pool
    const glm::vec3 stopped = Cam().position();
    RunFor(1.f);
    EXPECT_EQ(Cam().position(), stopped);
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

// A scene without a player: one clear error, and a camera that stays put instead of crashing.
TEST(CameraWithoutPlayer, LogsOnceAndHoldsStill) {
    engine::Runtime rt;
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    world::MainCameraParts parts = world::BuildMainCamera();
    parts.controller->ReturnToOriginalRotation();
    const glm::vec3 at = parts.object->transform().position();
    for (int i = 0; i < 10; ++i) rt.Frame(kFrame);
    EXPECT_EQ(parts.object->transform().position(), at);
    EXPECT_EQ(log.Count("CameraController: no PlayerController on an object named \"Player\""), 1);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace camera_test
