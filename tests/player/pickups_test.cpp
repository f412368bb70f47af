// What the pickup cast finds: coins and the combo they build, the plus-coins frame, obstacles
// with and without the power-up, and nothing skipped at a low frame rate.

#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

class PickupsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        PlayerController::showPlusCoinsFrame = [this] { ++plusCoinsFrames; };
    }
    void TearDown() override {
        PlayerController::showPlusCoinsFrame = nullptr;
        PlayerFixture::TearDown();
    }
    int plusCoinsFrames = 0;
};

TEST_F(PickupsTest, ComboRulesByCoinLine) {
    // Lines at z = 100, 108, 116, 124; the coins at x = 12 lie off the player's way.
    CollectableItem* first = Coin({0, 0, 100});
    CollectableItem* sameLine = Coin({1.5f, 0, 100});
    CollectableItem* nextLine = Coin({0, 0, 108});
    Coin({12, 0, 116});
    CollectableItem* twoLinesOn = Coin({0, 0, 124});
    Start();

    RunTo(100.5f);
    EXPECT_TRUE(first->hasBeenCollected);
    EXPECT_TRUE(sameLine->hasBeenCollected);
    EXPECT_EQ(player->ComboNumber(), 1) << "a first coin starts at 1; the same line leaves it";
    RunTo(108.5f);
    EXPECT_TRUE(nextLine->hasBeenCollected);
    EXPECT_EQ(player->ComboNumber(), 2) << "the next line raises it by one";
    RunTo(124.5f);
    EXPECT_TRUE(twoLinesOn->hasBeenCollected);
    EXPECT_EQ(player->ComboNumber(), 1) << "a line missed in between starts over";
    EXPECT_EQ(score->CurrentCoins, 4);
}

TEST_F(PickupsTest, ComboBreaksOnlyOnEveryFifthFrameOnceTwoLinesWentBy) {
    Coin({0, 0, 20});
    Coin({0, 0, 28});
    Coin({12, 0, 36});
    Coin({12, 0, 44});
    Start();
    RunTo(28.5f);
    ASSERT_EQ(player->ComboNumber(), 2);
    RunTo(43.f);  // one line missed is not yet a break
    EXPECT_EQ(player->ComboNumber(), 2);
    // Past the line at 44 too: one of the next five frames resets the combo.
    int frames = 0;
    while (player->ComboNumber() != 1 && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(player->ComboNumber(), 1);
    EXPECT_LE(frames, 5);
}

TEST_F(PickupsTest, CoinLinesPassedBeforeTheFirstCoinMakeNoCombo) {
    Coin({12, 0, 20});
    Coin({12, 0, 28});
    Coin({12, 0, 36});
    Start();
    RunTo(40.f);
    EXPECT_EQ(player->ComboNumber(), 0);
}

TEST_F(PickupsTest, PickupsAreLoggedWithComboAndCoins) {
    events::Capture capture;
    Coin({0, 0, 50});
    Start();
    RunTo(51.f);
    const auto pickups = capture.OfKind(events::EventKind::PICKUP);
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]["tag"], "collectableItem");
    EXPECT_EQ(pickups[0]["z"], 50.f);
    EXPECT_EQ(pickups[0]["combo"], 1);
    EXPECT_EQ(pickups[0]["coins"], 1);
}

TEST_F(PickupsTest, EveryTwentyFifthCoinShowsThePlusCoinsFrame) {
    score->CurrentCoins = 23;
    for (float z : {40.f, 48.f, 56.f}) Coin({0, 0, z});  // 24, 25, 26
    Start();
    RunTo(57.f);
    EXPECT_EQ(plusCoinsFrames, 1);
    score->CurrentCoins = 49;
    Coin({0, 0, 200});
    RunTo(201.f);
    EXPECT_EQ(score->CurrentCoins, 50);
    EXPECT_EQ(plusCoinsFrames, 2);
}

TEST_F(PickupsTest, ACoinTouchedTwiceCountsOnce) {
    Coin({0, 0, 30});
    Start();
    RunTo(31.f);
    EXPECT_EQ(score->CurrentCoins, 1);
    player->transform().SetPosition({0, 0, 29.f});  // back onto it
    Frame(3);
    EXPECT_EQ(score->CurrentCoins, 1);
}

TEST_F(PickupsTest, NoItemIsSkippedAtALowFrameRate) {
    // At 5 frames a second the player covers 46 units a frame, far more than the cast's reach.
    std::vector<CollectableItem*> coins;
    for (float z = 20.f; z < 300.f; z += 8.f) coins.push_back(Coin({0, 0, z}));
    Start();
    while (player->transform().position().z < 310.f) rt.Frame(0.2f);
    for (const CollectableItem* c : coins)
        EXPECT_TRUE(c->hasBeenCollected) << c->transform().position().z;
}

TEST_F(PickupsTest, WithThePowerUpAnObstacleIsSmashedAndTheRunGoesOn) {
    DamagingItem* obstacle = Obstacle({0, 0, 40});
    states->MakeCurrent(states->statePowerUp.get());
    Start();
    RunTo(45.f);
    EXPECT_TRUE(player->CanMove());
    EXPECT_FALSE(obstacle->visibleBody->activeSelf());
    RunFor(3.f);
    EXPECT_TRUE(finish->entries.empty());
}

TEST_F(PickupsTest, AnObstacleWhoseOriginLiesBeyondTwentyUnitsNeverHits) {
    // Its collider sits 30 units before its origin: the cast touches it from 26 units away.
    Obstacle({0, 0, 65}, {0, 0, -30});
    Start();
    RunTo(50.f);
    EXPECT_TRUE(player->CanMove());
}

TEST_F(PickupsTest, AnInvinciblePlayerRidesThroughObstacles) {
    Obstacle({0, 0, 40});
    PlayerControllerTestApi::Tuning(*player).invincible = true;
    Start();
    RunTo(50.f);
    EXPECT_TRUE(player->CanMove());
}

TEST_F(PickupsTest, APowerUpWithinReachStartsThePowerUpState) {
    auto* object = GameObject::Create("Power_Up");
    object->SetTag("powerup");
    object->transform().SetPosition({0, 0, 40});
    object->AddComponent<SphereCollider>()->SetRadius(1.f);
    object->AddComponent<PowerUpItem>();
    GameObject* shown = GameObject::Create("Body", object);
    Start();
    RunTo(42.f);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(states->currentState, states->statePowerUp.get());
}

}  // namespace
}  // namespace player_test
