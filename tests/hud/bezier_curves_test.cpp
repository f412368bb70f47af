// The coins' flight paths: the samples of the curve and the follower along them.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/ui/bezier_curves.hpp"

namespace {

// Builds a path with four control points, two anchors and an object to move. The pointers are
// plain references to objects the fixture never deletes; rt is constructed before SetUp creates
// them.
class BezierCurvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        auto* object = engine::GameObject::Create("Path");
        curve = object->AddComponent<BezierCurves>();
        // The outer points differ from the anchors set below, so a curve that still ran through
        // them would fail the checks on the ends.
        const glm::vec3 at[4] = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* p = engine::GameObject::Create("P" + std::to_string(i), object);
            p->transform().SetPosition(at[i]);
            curve->controlPoints[static_cast<size_t>(i)] = p;
        }
        start = engine::GameObject::Create("Start");
        start->transform().SetPosition({-10, -10, 0});
        end = engine::GameObject::Create("End");
        end->transform().SetPosition({110, -10, 0});
        curve->startAnchor = start;
        curve->endAnchor = end;
        curve->objectToMove = engine::GameObject::Create("Coin");
        rt.Frame(1 / 60.f);
    }
    glm::vec3 CoinAt() const { return curve->objectToMove->transform().position(); }

    engine::Runtime rt;
    BezierCurves* curve = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* end = nullptr;
};

TEST_F(BezierCurvesTest, InitPutsTheEndsOnTheAnchorsAndSamplesThroughThem) {
    curve->controlPointsAmount = 5;
    curve->Init();
    // Stops the test here on a wrong size, since the lines below index into the vector.
    ASSERT_EQ(curve->positions.size(), 5u);
    EXPECT_EQ(curve->positions.front(), glm::vec3(-10, -10, 0));
    EXPECT_EQ(curve->positions.back(), glm::vec3(110, -10, 0));
    // The middle sample: (P0 + 3 P1 + 3 P2 + P3) / 8.
    const glm::vec3 mid = (glm::vec3(-10, -10, 0) + 3.f * glm::vec3(0, 100, 0) +
                           3.f * glm::vec3(100, 100, 0) + glm::vec3(110, -10, 0)) /
                          8.f;
    // Five samples put index 2 at t = 0.5, where x is (-10 + 0 + 300 + 110) / 8 = 50 and y is (-10
    // + 300 + 300 - 10) / 8 = 72.5.
    EXPECT_NEAR(curve->positions[2].x, mid.x, 1e-4f);
    EXPECT_NEAR(curve->positions[2].y, mid.y, 1e-4f);
}

TEST_F(BezierCurvesTest, TwoSamplesMoveTheObjectInAStraightLine) {
    curve->controlPointsAmount = 2;
    curve->Init();
    ASSERT_EQ(curve->positions.size(), 2u);
    curve->FollowPath(1.f);
    // No frame has run yet: FollowPath itself must put the object on the start.
    EXPECT_EQ(CoinAt(), start->transform().position());
    for (int i = 0; i < 30; ++i) rt.Frame(1 / 60.f);
    const glm::vec3 p = CoinAt();
    EXPECT_NEAR(p.y, -10.f, 1e-4f) << "on the line between the ends, never pulled by P1 and P2";
    // Half of the 1 s flight from -10 to 110 is x = 50. One frame covers about 2 units, so the
    // tolerance of 3 allows for being a frame off.
    EXPECT_NEAR(p.x, 50.f, 3.f);
}

TEST_F(BezierCurvesTest, FollowPathEndsOnTheLastSampleAndSucceedsOnce) {
    curve->Init();
    int started = 0, succeeded = 0;
    glm::vec3 atSuccess{0};
    curve->FollowPath(
        0.5f, [&] { ++started; },
        [&] {
            ++succeeded;
            // Read inside the callback, because the object must already be on the last sample when
            // success is reported.
            atSuccess = CoinAt();
        });
    EXPECT_EQ(started, 1);
    // Twice the 0.5 s flight, so a second success would be counted.
    for (int i = 0; i < 60; ++i) rt.Frame(1 / 60.f);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(atSuccess, curve->positions.back());
    EXPECT_EQ(CoinAt(), curve->positions.back());
}

// Each gap between samples takes the same share of t, whatever its length. With two gaps, 0.75 is
// halfway through the second: 1 + 0.5 * 10 = 6, where going by distance would give 8.25.
TEST(BezierSample, IsUniformInSamples) {
    const std::vector<glm::vec3> samples = {{0, 0, 0}, {1, 0, 0}, {11, 0, 0}};
    EXPECT_FLOAT_EQ(BezierCurves::Sample(samples, 0.25f).x, 0.5f);
    EXPECT_FLOAT_EQ(BezierCurves::Sample(samples, 0.5f).x, 1.f);
    EXPECT_FLOAT_EQ(BezierCurves::Sample(samples, 0.75f).x, 6.f);
    EXPECT_FLOAT_EQ(BezierCurves::Sample(samples, 1.f).x, 11.f);
}

}  // namespace
