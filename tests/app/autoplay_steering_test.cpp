// The autoplay bot's steering plan: toward the coins ahead, clear of the obstacles, using only
// what lies within its look-ahead.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/autoplay_steering.hpp"

namespace {

using Kind = SeenItem::Kind;

SeenItem Coin(float x, float ahead) {
    return {Kind::Coin, x, ahead, 1.5f, 1.5f};
}
SeenItem Obstacle(float x, float ahead) {
    return {Kind::Obstacle, x, ahead, 1.5f, 1.5f};
}

// With the default settings: the pickup sphere (2) plus an item's half width (1.5).
constexpr float kTouch = 3.5f;
// Touching an obstacle plus the margin kept from it.
constexpr float kClear = kTouch + 0.75f;

struct Case {
    const char* name;
    float playerX;
    std::vector<SeenItem> items;
    // The aim must lie within `near` of `towards` (ignored when `near` is 0)...
    float towards;
    float near;
    // ... and at least kClear from each of these x.
    std::vector<float> avoid;
};

TEST(AutoplaySteering, AimsForCoinsAndClearsObstacles) {
    const std::vector<Case> cases = {
        {"nothing ahead: the finger stays", 7.3f, {}, 7.3f, 0.01f, {}},
        {"a coin ahead in a lane", 0, {Coin(6, 50)}, 6, kTouch, {}},
        {"a coin in the far lane", -12, {Coin(12, 70)}, 12, kTouch, {}},
        {"an obstacle in the path", 0, {Obstacle(0, 40)}, 0, 0, {0}},
        {"an obstacle and a coin on one line", 0, {Obstacle(0, 40), Coin(-6, 40)}, -6, kTouch, {0}},
        {"a wall with one gap",
         -12,
         {Obstacle(-18, 60), Obstacle(-12, 60), Obstacle(-6, 60), Obstacle(0, 60), Obstacle(12, 60),
          Obstacle(18, 60)},
         6,
         1.f,
         {-18, -12, -6, 0, 12, 18}},
        {"a coin beside an obstacle is not worth touching it",
         0,
         {Obstacle(0, 30), Coin(2, 30)},
         0,
         0,
         {0}},
        {"a coin past the look-ahead is not seen", 0, {Coin(12, 150)}, 0, 0.01f, {}},
        {"an obstacle already passed does not matter",
         0,
         {Obstacle(0, -12), Coin(0, 40)},
         0,
         kTouch,
         {}},
    };
    for (const Case& c : cases) {
        SteeringPlanner planner;
        planner.Plan(c.playerX, c.items);
        const float aim = planner.AimX();
        if (c.near > 0) {
            EXPECT_NEAR(aim, c.towards, c.near) << c.name;
        }
        for (float x : c.avoid)
            EXPECT_GE(std::abs(aim - x), kClear) << c.name << " (obstacle at " << x << ")";
        EXPECT_TRUE(planner.Clear()) << c.name;
        EXPECT_FLOAT_EQ(aim, ChooseTargetX(c.playerX, c.items)) << c.name;
    }
}

TEST(AutoplaySteering, WithTheRunsItemsACoinBesideAnObstacleIsTakenWithoutTouchingIt) {
    // The run's items reach 3 from their origin; lanes are 6 apart, so the coin's lane passes
    // 6 from the obstacle: 1 clear of touching it (2 + 3), a quarter more than the margin.
    const SteeringSettings settings;
    const std::vector<SeenItem> items = {{Kind::Obstacle, 0, 40, 3, 3}, {Kind::Coin, -6, 40, 3, 3}};
    SteeringPlanner planner(settings);
    planner.Plan(0, items);
    EXPECT_TRUE(planner.Clear());
    // Anywhere the coin is touched will do; the farther from the obstacle the better.
    EXPECT_LT(std::abs(planner.AimX() + 6), settings.pickupRadius + 3);
    EXPECT_LE(planner.AimX(), -6);
}

TEST(AutoplaySteering, ThePathSwervesInTimeAndComesBackForTheCoinBehind) {
    SteeringPlanner planner;
    const std::vector<SeenItem> items = {Obstacle(6, 30), Coin(6, 70)};
    planner.Plan(6, items);
    EXPECT_TRUE(planner.Clear());
    // Clear of the obstacle while passing it, in its lane again for the coin.
    for (float d = 30 - kTouch; d <= 30 + kTouch; d += 0.5f)
        EXPECT_GE(std::abs(planner.XAt(d) - 6), kClear) << d;
    EXPECT_NEAR(planner.XAt(70), 6, kTouch);
}

TEST(AutoplaySteering, TheShiftPerStepNeverExceedsWhatAFingerGives) {
    const SteeringSettings settings;
    SteeringPlanner planner(settings);
    planner.Plan(-20, std::vector<SeenItem>{Coin(20, 40), Obstacle(-20, 10)});
    for (float d = 0; d + settings.forwardStep <= settings.lookAhead; d += settings.forwardStep) {
        const float shift = std::abs(planner.XAt(d + settings.forwardStep) - planner.XAt(d));
        EXPECT_LE(shift, settings.lateralPerForward * settings.forwardStep + 1e-4f) << d;
        EXPECT_LE(std::abs(planner.XAt(d)), settings.lateralLimit) << d;
    }
}

TEST(AutoplaySteering, WhenEveryPathTouchesAnObstacleItTouchesTheFewest) {
    // A full wall right in front: no way round it, but the second wall behind has a gap.
    std::vector<SeenItem> items;
    for (float x = -20; x <= 20; x += 4) items.push_back(Obstacle(x, 4));
    for (float x = -20; x <= 20; x += 4)
        if (std::abs(x) > 6) items.push_back(Obstacle(x, 60));
    SteeringPlanner planner;
    planner.Plan(0, items);
    EXPECT_FALSE(planner.Clear());
    EXPECT_LT(std::abs(planner.XAt(60)), 4.f);
}

// The playtest's verdict on a hit: a wall no finger gets round is the level's; a gap that the
// bot's own start could reach, or one reachable from elsewhere on the slide, is the bot's.
TEST(AutoplaySteering, AHitIsTheLevelsOnlyWhenNoStartAcrossTheSlideKeepsClear) {
    std::vector<SeenItem> wall;
    for (float x = -20; x <= 20; x += 4) wall.push_back(Obstacle(x, 30));
    EXPECT_EQ(JudgeHit(0, wall), HitBlame::LEVEL);

    std::vector<SeenItem> gap;
    for (float x = -20; x <= 20; x += 4)
        if (x < 10) gap.push_back(Obstacle(x, 30));
    EXPECT_EQ(JudgeHit(16, gap), HitBlame::BOT);
    // Too far from the gap to reach it in 30 units, but a player who stood nearer could have.
    EXPECT_EQ(JudgeHit(-20, gap), HitBlame::BOT);
}

}  // namespace
