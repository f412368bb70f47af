// The slide's scenery motions: a line follower taking its corners and a leap between markers.

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/player/line_follower.hpp"

namespace {

using namespace engine;

// Steps LineFollower and JumpToObject through a real Runtime at a fixed 60 frames a second, so
// where an object stands follows from its speed or journey time and the frames run. The fixture
// builds lines and followers; the leap case places its own markers. The cases advance frames, then
// read the component's fields and transform.
constexpr float kFrame = 1.f / 60.f;

class SceneryMotionTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void Frame(int n = 1) {
        for (int k = 0; k < n; ++k) rt.Frame(kFrame);
    }
    LineRenderer* Line(const std::vector<glm::vec3>& points) {
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositionCount(static_cast<int>(points.size()));
        for (size_t k = 0; k < points.size(); ++k)
            line->SetPosition(static_cast<int>(k), points[k]);
        return line;
    }
    // The object is inactive while the component is added and filled in, so the follower is first
    // enabled with its line, modes and speed already set.
    LineFollower* Follower(LineRenderer* line, bool smooth, bool justOnce, float speed) {
        auto* object = GameObject::Create("Seagull");
        object->SetActive(false);
        auto* f = object->AddComponent<LineFollower>();
        f->lineToFollow = line;
        f->smooth = smooth;
        f->justOnce = justOnce;
        f->speed = speed;
        object->SetActive(true);
        return f;
    }
    Runtime rt;
};

TEST_F(SceneryMotionTest, ALineOfOnePointIsReachedFacedAndCompleted) {
    LineFollower* f = Follower(Line({{0, 0, 10}}), false, true, 60.f);
    // At 60 a second the follower covers one unit a frame: five frames leave it about halfway
    // along the 10 units, and thirteen in all are enough to arrive.
    Frame(5);
    EXPECT_FALSE(f->completed);
    EXPECT_GT(f->transform().forward().z, 0.99f);
    Frame(8);
    EXPECT_TRUE(f->completed);
    EXPECT_NEAR(glm::distance(f->transform().position(), glm::vec3(0, 0, 10)), 0.f, 1e-3f);
}

TEST_F(SceneryMotionTest, ALoopingSmoothFollowerTurnsFromTheLastPointBackToTheFirst) {
    const std::vector<glm::vec3> square{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    LineFollower* f = Follower(Line(square), true, false, 120.f);
    int wraps = 0, previous = f->currentPoint;
    // Twelve seconds at 120 is 1440 units, over three times the square's 400-unit outline, so
    // there is time to come round to the first point.
    for (int k = 0; k < 60 * 12; ++k) {
        Frame();
        if (f->currentPoint < previous) ++wraps;
        previous = f->currentPoint;
        // On a curve between the legs' middles, never out at a corner.
        const glm::vec3 p = f->transform().position();
        // A corner is about 70.7 from the centre, so a follower that swings outside the circle
        // through the corners fails.
        EXPECT_LE(glm::distance(p, glm::vec3(50, 0, 50)), 71.f) << k;
    }
    EXPECT_FALSE(f->completed);
    EXPECT_GE(wraps, 1);
}

TEST_F(SceneryMotionTest, ALineGivenAfterTheFollowerWasEnabledIsWalked) {
    LineFollower* f = Follower(nullptr, false, true, 60.f);
    Frame(3);
    f->lineToFollow = Line({{0, 0, 10}});
    Frame(15);
    EXPECT_TRUE(f->completed);
    EXPECT_NEAR(glm::distance(f->transform().position(), glm::vec3(0, 0, 10)), 0.f, 1e-3f);
}

TEST_F(SceneryMotionTest, ALeapEndsExactlyOnItsSunsetAndStops) {
    auto* from = GameObject::Create("Sunrise");
    from->transform().SetPosition({0, 0, 0});
    auto* to = GameObject::Create("Sunset");
    to->transform().SetPosition({40, 0, 0});
    auto* fish = GameObject::Create("Fish")->AddComponent<JumpToObject>();
    fish->sunrise = &from->transform();
    fish->sunset = &to->transform();
    fish->journeyTime = 0.5f;
    fish->vertValue = 10.f;
    Frame();
    fish->StartJumpMove();
    // The journey of 0.5 s is 30 frames: 15 reach the middle of the arc, and the 16 after them run
    // one frame past the landing.
    Frame(15);
    EXPECT_TRUE(fish->startMove);
    EXPECT_GT(fish->transform().position().y, 5.f);  // the arc rises between the markers
    Frame(16);
    EXPECT_FALSE(fish->startMove);
    EXPECT_NEAR(glm::distance(fish->transform().position(), glm::vec3(40, 0, 0)), 0.f, 1e-3f);
    // Moving the marker after the landing shows that the fish no longer follows it.
    to->transform().SetPosition({80, 0, 0});
    Frame(5);
    EXPECT_NEAR(fish->transform().position().x, 40.f, 1e-4f);
}

}  // namespace
