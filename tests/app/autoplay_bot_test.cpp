// The autoplay bot in a run of its own: a stand-in rider that reacts to the pointer the way the
// run's gate and steering do (a quarter second of moving drag, a 3.34 s countdown, then
// x += pointer dx / (0.6 x screen width) x 100 within +-20), on a slide of tagged items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autoplay.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace {

class StandInRider : public engine::Component {
public:
    float dragTime = 0, countdown = 0;
    bool gatePassed = false, canMove = false, tracking = false;
    float previousX = 0, currentX = 0, posX = 0;
    // Steering is ignored while the rider is in [noSteerFrom, noSteerTo) (a jump).
    float noSteerFrom = -1, noSteerTo = -1;
    int coins = 0, hits = 0, presses = 0;
    std::vector<engine::GameObject*> items;

    void Update() override {
        const auto& in = engine::Input::State();
        const float dt = engine::Time::deltaTime();
        const float pointerX = in.mousePosition().x;
        if (in.GetMouseButtonDown(0)) ++presses;
        if (!gatePassed) {
            if (in.GetMouseButtonDown(0)) previousX = currentX = pointerX;
            if (in.GetMouseButton(0) && !in.GetMouseButtonDown(0)) {
                previousX = currentX;
                currentX = pointerX;
                if (std::abs(currentX - previousX) > 1e-5f) dragTime += dt;
                if (dragTime > 0.25f) gatePassed = true;
            }
            if (in.GetMouseButtonUp(0) && dragTime < 0.25f) dragTime = 0;
            return;
        }
        if (!canMove) {
            countdown += dt;
            canMove = countdown >= 3.34f;
            return;
        }
        glm::vec3 p = transform().position();
        p.z += 230.f * dt;
        const bool steering = !(p.z >= noSteerFrom && p.z < noSteerTo);
        if (in.GetMouseButtonDown(0)) {
            tracking = true;
            previousX = currentX = pointerX;
        } else if (in.GetMouseButton(0) && tracking && steering) {
            previousX = currentX;
            currentX = pointerX;
            posX = std::clamp(posX + (currentX - previousX) / (0.6f * 540.f) * 100.f, -20.f, 20.f);
            p.x = posX;
        } else if (in.GetMouseButton(0) && tracking) {
            currentX = pointerX;  // the finger moves, the rider does not
        }
        if (in.GetMouseButtonUp(0)) tracking = false;
        transform().SetPosition(p);
        // Touching: the pickup sphere (2) against an item of radius 1.5.
        for (engine::GameObject* item : items) {
            if (!item->activeSelf()) continue;
            const glm::vec3 q = item->transform().position();
            if (std::hypot(q.x - p.x, q.z - p.z) >= 3.5f) continue;
            (item->CompareTag("damageItem") ? hits : coins) += 1;
            item->SetActive(false);
        }
    }
};

class AutoplayBotTest : public ::testing::Test {
protected:
    AutoplayBotTest() {
        rt.app().screenWidth = 540;
        rt.app().screenHeight = 960;
        scene = rt.scenes().CreateScene("GamePruebaLoop");
        rt.scenes().SetActiveScene(scene);
        player = engine::GameObject::Create("Player");
        rider = player->AddComponent<StandInRider>();
        slide = engine::GameObject::Create("Slide");
    }

    void Add(const char* tag, float x, float z) {
        engine::GameObject* item =
            engine::GameObject::Create(tag[0] == 'd' ? "Obstacle" : "COIN", slide);
        item->SetTag(tag);
        item->transform().SetPosition({x, 0, z});
        rider->items.push_back(item);
        if (tag[0] == 'c') ++coinsLaid;
    }

    // Lines 8 units apart from z = 200: coins along a corridor that wanders across the lanes,
    // obstacles on every cell more than one lane away from it (as the hard levels lay them).
    void LayHardStretch(int lines) {
        const float lanes[] = {-12, -6, 0, 6, 12};
        const int path[] = {2, 2, 1, 1, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 3, 3};
        for (int line = 0; line < lines; ++line) {
            const int coinLane = path[(line / 3) % 16];
            const float z = 200.f + 8.f * static_cast<float>(line);
            for (int lane = 0; lane < 5; ++lane) {
                if (lane == coinLane) {
                    Add("collectableItem", lanes[lane], z);
                } else if (std::abs(lane - coinLane) > 1) {
                    Add("damageItem", lanes[lane], z);
                }
            }
        }
    }

    void Play(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            bot.BeforeFrame(rt);
            rt.Frame(1 / 60.f);
        }
    }

    engine::Runtime rt;
    engine::Scene* scene = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* slide = nullptr;
    StandInRider* rider = nullptr;
    AutoplayBot bot;
    int coinsLaid = 0;
};

TEST_F(AutoplayBotTest, DragsToStartThenTakesTheCoinsOfAHardStretchWithoutAHit) {
    LayHardStretch(150);  // 1200 units: over five seconds of sliding
    Play(4.f);
    EXPECT_TRUE(rider->gatePassed);
    Play(8.f);
    EXPECT_TRUE(rider->canMove);
    EXPECT_GT(player->transform().position().z, 200.f + 8.f * 150.f);
    EXPECT_EQ(rider->hits, 0);
    EXPECT_GE(rider->coins, coinsLaid * 9 / 10) << "of " << coinsLaid;
}

TEST_F(AutoplayBotTest, AtTheHardTimeScaleTheSameStretchIsClearedToo) {
    // Everything runs 1.326 times faster; the finger keeps up because it moves by the distance
    // the rider travels, not by the clock.
    engine::Time::SetTimeScale(1.326f);
    LayHardStretch(150);
    Play(10.f);
    engine::Time::SetTimeScale(1.f);
    EXPECT_GT(player->transform().position().z, 200.f + 8.f * 150.f);
    EXPECT_EQ(rider->hits, 0);
    EXPECT_GE(rider->coins, coinsLaid * 9 / 10) << "of " << coinsLaid;
}

TEST_F(AutoplayBotTest, SwervesAroundObstaclesThatStandInTheCoinLane) {
    // Coins down one lane with an obstacle halfway between each two, and the outer lanes barred
    // on those lines: following the coins alone hits every obstacle.
    // Pooled pieces may be kept across scene changes, outside the run's scene.
    engine::DontDestroyOnLoad(slide);
    const float lanes[] = {-6, 0, 6};
    for (int k = 0; k < 40; ++k) {
        const float z = 200.f + 40.f * static_cast<float>(k);
        const float lane = lanes[(k / 8) % 3];
        Add("damageItem", lane, z);
        Add("damageItem", -18.f, z);
        Add("damageItem", 18.f, z);
        Add("collectableItem", lane, z + 20.f);
    }
    Play(12.f);
    EXPECT_GT(player->transform().position().z, 200.f + 40.f * 40.f);
    EXPECT_EQ(rider->hits, 0);
    EXPECT_GE(rider->coins, coinsLaid * 8 / 10) << "of " << coinsLaid;
}

TEST_F(AutoplayBotTest, NothingHappensOutsideTheRunScene) {
    engine::Scene* menu = rt.scenes().CreateScene("MainMenu");
    rt.scenes().SetActiveScene(menu);
    Play(2.f);
    EXPECT_EQ(rider->presses, 0);
    EXPECT_FALSE(rider->gatePassed);
}

TEST_F(AutoplayBotTest, WhileTheRiderCannotSteerTheFingerStaysOnScreenThenSteersAgain) {
    // The coins lie far to one side of a stretch where steering does nothing (a jump): the
    // finger's moves are not followed, so it must not wander after them off the screen, and
    // once steering is back it takes the coins.
    rider->noSteerFrom = 0;
    rider->noSteerTo = 1000;
    for (int line = 0; line < 200; ++line)
        Add("collectableItem", 18.f, 150.f + 8.f * static_cast<float>(line));
    float lowest = 540, highest = 0;
    for (int f = 0; f < 12 * 60; ++f) {
        bot.BeforeFrame(rt);
        rt.Frame(1 / 60.f);
        if (!engine::Input::State().GetMouseButton(0)) continue;
        const float x = engine::Input::State().mousePosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GT(lowest, 0.08f * 540.f);
    EXPECT_LT(highest, 0.92f * 540.f);
    EXPECT_GE(rider->coins, 10);
    EXPECT_NEAR(player->transform().position().x, 18.f, 3.5f);
}

}  // namespace
