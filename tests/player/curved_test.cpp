// The world's sway: frozen while the player stands still, a slow cos/sin circle while it runs,
// and the fades of its amplitudes.

#include <cmath>

#include "engine/render/render_settings.hpp"
#include "engine/render/world_bend.hpp"
#include "game/core/run_owner.hpp"
#include "tests/player/camera_fixture.hpp"

namespace camera_test {
namespace {

// Follows the bend of the world as the player starts, runs and stops. On top of the camera scene
// the fixture builds a CurvedChanger, whose clock and amplitudes decide the bend that its
// controller holds. The bend is an ellipse: x is maximumX times the cosine and y is maximumY times
// the sine of speed times time, in degrees. Tests move the player or flip the changer's switches,
// run frames, and read the bend back.
class CurvedFixture : public CameraFixture {
protected:
    void SetUp() override {
        // The base scene comes first because the changer is expected to hold this fixture's camera
        // controller.
        CameraFixture::SetUp();
        changer = world::BuildWorldBender();
        bend = changer->curvedController;
        Frame();
    }
    CurvedChanger* changer = nullptr;
    WorldBendController* bend = nullptr;
};

TEST_F(CurvedFixture, CreatedBentSidewaysAndCurvingFromTheFirstFrame) {
    EXPECT_EQ(Floatwell::Core::CurrentRun().curvedChanger.Get(), changer);
    ASSERT_TRUE(bend);
    EXPECT_EQ(changer->cameraController, camera);
    EXPECT_GT(changer->maximumX, 0.f);
    EXPECT_GT(changer->maximumY, 0.f);
    EXPECT_FLOAT_EQ(changer->cachedMaximumX, changer->maximumX);
    EXPECT_TRUE(changer->curvedOn) << "authored off, flipped on by the first frame";
    // At time zero the cosine is 1 and the sine 0, hence the full sideways bend and no vertical
    // one.
    EXPECT_EQ(bend->bend(), glm::vec3(changer->maximumX, 0.f, 0.f));
    EXPECT_EQ(RenderSettings::Current().worldBend, bend->bend()) << "what the shaders read";
}

TEST_F(CurvedFixture, FrozenWhileThePlayerStandsStill) {
    const glm::vec3 before = bend->bend();
    RunFor(5.f);
    EXPECT_EQ(bend->bend(), before) << "before the start";
    EXPECT_FLOAT_EQ(changer->time, 0.f);

    player->StartMoving();
    RunFor(10.f);
    const glm::vec3 moving = bend->bend();
    EXPECT_NE(moving, before);
    PlayerControllerTestApi::Stop(*player);  // a hit, or the end in the pool
    RunFor(5.f);
    // A stop holds the bend at the value it had reached; it does not go back to the starting one.
    EXPECT_EQ(bend->bend(), moving);

    player->StartMoving();
    changer->stopCurving = true;
    RunFor(2.f);
    EXPECT_EQ(bend->bend(), moving) << "stopped on purpose";
}

TEST_F(CurvedFixture, RunningSwingsTheBendAroundACircle) {
    player->StartMoving();
    const float mx = changer->maximumX, my = changer->maximumY, speed = changer->speed;
    for (float at : {10.f, 45.f, 90.f}) {
        while (changer->time < at - 1e-4f) Frame();
        // The phase uses the time actually reached, which can lie slightly past the target.
        float phase = glm::radians(speed * changer->time);
        glm::vec3 b = bend->bend();
        EXPECT_NEAR(b.x, mx * std::cos(phase), 1e-3) << at;
        EXPECT_NEAR(b.y, my * std::sin(phase), 1e-3) << at;
        EXPECT_FLOAT_EQ(b.z, 0.f);
        EXPECT_NEAR(b.x * b.x / (mx * mx) + b.y * b.y / (my * my), 1.f, 1e-3);
    }
    EXPECT_LT(bend->bend().x, 0.f) << "past a quarter turn the slide curves the other way";
}

TEST_F(CurvedFixture, SwitchingOffStraightensTheWorldWhileRunning) {
    player->StartMoving();
    RunFor(3.f);
    changer->TurnOnOffCurved();
    EXPECT_FALSE(changer->curvedOn);
    // The flip is followed by a frame because the changer updates the bend as frames run.
    Frame();
    EXPECT_EQ(bend->bend(), glm::vec3(0.f));
    changer->TurnOnOffCurved();
    Frame();
    EXPECT_NE(bend->bend(), glm::vec3(0.f));
}

TEST_F(CurvedFixture, FadingTheAmplitudesOutAndInSmoothSteps) {
    const float mx = changer->cachedMaximumX, my = changer->cachedMaximumY;
    changer->TurnOnOffCurved(true);
    RunFor(0.25f);
    // The fade lasts one second, so v is 0.25 here and s = 0.0625 * 2.5 = 0.156, leaving about 84
    // % of the amplitude.
    const float v = 0.25f, s = v * v * (3.f - 2.f * v);
    EXPECT_NEAR(changer->maximumX, mx * (1.f - s), 0.02f * mx);
    RunFor(0.25f);
    EXPECT_NEAR(changer->maximumY, my * 0.5f, 0.02f * my);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(changer->maximumX, 0.f);
    EXPECT_FLOAT_EQ(changer->maximumY, 0.f);

    changer->TurnOnOffCurved(false);
    RunFor(0.5f);
    changer->TurnOnOffCurved(true);  // turned back before the fade in ended: the new fade wins
    RunFor(1.2f);
    EXPECT_FLOAT_EQ(changer->maximumX, 0.f);
    changer->TurnOnOffCurved(false);
    RunFor(1.2f);
    // The cached amplitudes survive the fades and are what a fade in returns to.
    EXPECT_FLOAT_EQ(changer->maximumX, mx);
    EXPECT_FLOAT_EQ(changer->maximumY, my);
}

}  // namespace
}  // namespace camera_test
