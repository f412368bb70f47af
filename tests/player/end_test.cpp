// How a run ends: the hit sequence, what the player hears, sees and feels of it, and its finish
// 2.3 s later, the power-up on the player, and the pool arrival with its routine that never
// waits for ever.

#include "engine/audio/audio_clip.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/audio_manager.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

// Brings runs to an end by an obstacle hit or by the pool, and checks what happens up to the
// finish. The tests wire the character parts they need, start the run and advance frames; the
// finish records the time of each entry in finish->entries, which is compared with the moment of
// the hit or the arrival. A derived fixture adds the pool block and the animated parent for the
// dive. The power-up is tested here too, both by itself and when the pool cuts it short.
class EndTest : public PlayerFixture {
protected:
    // The lower body: an animator whose object has a parent and two children, as the
    // character's hierarchy has.
    void AddLowerBody() {
        auto* pivot = GameObject::Create("LowPivot", &player->gameObject());
        low = MakeAnimator(pivot, "JelboLow", {"Idle", "Jelbo_Shock", "Jelbo_Shock_2"});
        // Hips is created before Torso, so the torso is child 1, the index the hit test looks it
        // up by.
        GameObject::Create("Hips", &low->gameObject());
        GameObject::Create("Torso", &low->gameObject());
        PlayerControllerTestApi::Parts(*player).lowAnimator = low;
    }
    Animator* low = nullptr;
};

TEST_F(EndTest, AHitStopsTheRunLevelsTheCharacterAndFinishesAfterTwoPointThreeSeconds) {
    AddLowerBody();
    GameObject* torso =
        low->transform().GetChild(1) ? &low->transform().GetChild(1)->gameObject() : nullptr;
    ASSERT_NE(torso, nullptr);
    // The torso and, below, the player are tilted so that the levelling has something to undo.
    torso->transform().SetLocalRotation(EulerToQuat({0, 0, 30}));
    Obstacle({10, 0, 40});
    Start();
    // Target and position are both set to 10, so steering does not pull the player away from the
    // obstacle at x = 10.
    PlayerControllerTestApi::TargetX(*player) = 10.f;
    player->transform().SetPosition({10, 0, 0});
    player->transform().SetRotation(EulerToQuat({0, 0, 20}));
    // The obstacle's centre is at z = 40, so the run has to be stopped by z = 38, before the
    // player gets there.
    RunTo(38.f);
    ASSERT_FALSE(player->CanMove());
    const float hitAt = Time::time();
    EXPECT_FALSE(low->enabled());
    EXPECT_TRUE(log.Contains("AnalyticsManager is null")) << "the DIE_LEVEL event was asked for";

    // By 0.45 s the levelling is done while the finish is still well ahead.
    RunFor(0.45f);
    EXPECT_NEAR(player->transform().position().x, 0.f, 1e-4f);
    // The dot product of two unit quaternions is 1 when they are the same rotation, here the
    // identity.
    EXPECT_NEAR(glm::dot(player->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(torso->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1.f, 1e-5f);
    EXPECT_TRUE(finish->entries.empty());

    // This brings the total to 2.45 s, just past the finish at 2.3 s.
    RunFor(2.f);
    ASSERT_EQ(finish->entries.size(), 1u);
    EXPECT_NEAR(finish->entries[0] - hitAt, 2.3f, 2 * kFrame);
}

TEST_F(EndTest, AHitIsHeardSeenAndFelt) {
    // The capture opens before the run, so the counts below cover the whole of it.
    engine::events::Capture events;
    auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    auto sounds = std::make_shared<ScriptableSounds>();
    sounds->sounds = std::vector<std::optional<SoundInfo>>{
        SoundInfo{SoundID::CRASH,
                  std::make_shared<AudioClip>("crash", 1, 100, std::vector<int16_t>(100, 0))}};
    audio->soundsAsset = sounds;
    audio->musicAsset = std::make_shared<ScriptableMusic>();
    audio->Init();
    int flashes = 0;
    PlayerController::showHitFlash = [&] { ++flashes; };
    Obstacle({0, 0, 40});
    Start();
    RunTo(38.f);
    ASSERT_FALSE(player->CanMove());
    // The hook is static and its lambda refers to the local counter, so it is taken off before
    // that counter goes out of scope.
    PlayerController::showHitFlash = nullptr;
    EXPECT_EQ(flashes, 1);
    const auto played = events.OfKind(engine::events::EventKind::SOUND);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["id"], "CRASH");
    const auto rumbles = events.OfKind(engine::events::EventKind::RUMBLE);
    ASSERT_EQ(rumbles.size(), 1u) << "headless, the rumble is only written down";
    EXPECT_FLOAT_EQ(rumbles[0]["strength"].get<float>(), PlayerController::kHitRumbleStrength);
    EXPECT_FLOAT_EQ(rumbles[0]["seconds"].get<float>(), PlayerController::kHitRumbleSeconds);
    audio->Clear();
}

TEST_F(EndTest, TwoObstaclesInOneCastEndTheRunOnce) {
    Obstacle({0, 0, 40});
    // The second obstacle is one unit aside and one further on, close enough for the same cast to
    // meet both.
    Obstacle({1, 0, 41});
    Start();
    RunFor(3.f);
    EXPECT_EQ(finish->entries.size(), 1u);
}

TEST_F(EndTest, PowerUpGrowsThePlayerWidensTheCastAndComesBack) {
    auto* ring = GameObject::Create("FloatRing", &player->gameObject());
    auto* renderer = ring->AddComponent<MeshRenderer>();
    auto normal = std::make_shared<Material>("lit", "float_red");
    auto powered = std::make_shared<Material>("unlit", "powerup");
    renderer->SetSharedMaterial(normal);
    PlayerControllerTestApi::Parts(*player).floatRenderer = renderer;
    PlayerControllerTestApi::Parts(*player).powerUpFloatMaterial = powered;

    player->ApplyPowerUpEffect();
    EXPECT_EQ(states->currentState, states->statePowerUp.get());
    // The wider pick-up radius applies at once, while the growth is given a little over a second
    // to reach its full scale.
    EXPECT_EQ(PlayerControllerTestApi::PickUpRadius(*player), 20.f);
    RunFor(1.1f);
    EXPECT_NEAR(player->transform().localScale().x, 50.f, 1e-3f);
    EXPECT_EQ(renderer->sharedMaterial(), powered);

    player->DisablePowerUpEffect();
    player->DisablePowerUpEffect();  // the timer and the pool both end it: undone once
    EXPECT_EQ(PlayerControllerTestApi::PickUpRadius(*player), 2.f);
    RunFor(1.1f);
    EXPECT_NEAR(player->transform().localScale().x, 4.5f, 1e-3f);
    // The very material worn before the power-up is put back.
    EXPECT_EQ(renderer->sharedMaterial(), normal);
}

class PoolTest : public EndTest {
protected:
    // A pool block with its entering volume, and the animated parent of the character.
    Collider* PoolEntry() {
        // The entering volume is a child of the block, as the block's type sits on the parent and
        // not on the collider.
        auto* block = GameObject::Create("POOL");
        block->AddComponent<Block>()->blockType = BlockType::POOL;
        auto* entering = GameObject::Create("EnteringTrigger", block)->AddComponent<BoxCollider>();
        entering->isTrigger = true;
        return entering;
    }
    void AddAnimatedParent() {
        // The last argument makes the clips two seconds long, the length the dive timing below is
        // worked out from.
        parent = MakeAnimator(&player->gameObject(), "JelboAnimatedParent",
                              {"Idle", "Jelbo_jump_Piscina"}, 2.f);
        PlayerControllerTestApi::Parts(*player).animatedParent = parent;
    }
    Animator* parent = nullptr;
};

TEST_F(PoolTest, ThePoolEndsTheRunAfterTheDiveAndIgnoresLaterVolumes) {
    AddAnimatedParent();
    Start();
    // The trigger is called directly, so the arrival does not depend on the player running into
    // the volume.
    player->OnTriggerEnter(*PoolEntry());
    EXPECT_TRUE(player->PoolReached());
    const float arrivedAt = Time::time();
    auto* later = GameObject::Create("MoveTrigger")->AddComponent<BoxCollider>();
    player->OnTriggerEnter(*later);
    // A volume met after the arrival must not count as another block passed.
    EXPECT_EQ(PlayerControllerTestApi::BlocksSinceFlip(*player), 0);

    parent->Play("Jelbo_jump_Piscina");  // what the pool's jump trigger brings about
    RunFor(4.f);
    ASSERT_EQ(finish->entries.size(), 1u);
    // 90 % of the 2 s dive, then 0.2 s of braking and 1.2 s of rest.
    EXPECT_NEAR(finish->entries[0] - arrivedAt, 0.9f * 2.f + 0.2f + 1.2f, 4 * kFrame);
    EXPECT_FALSE(player->CanMove());
    EXPECT_EQ(player->MovementSpeed(), 0.f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, PlayerController::kPoolDiveMissing));
}

TEST_F(PoolTest, WithoutTheDiveTheRoutineGivesUpAfterFiveSeconds) {
    AddAnimatedParent();  // stays in "Idle": the pool's jump trigger was never met
    Start();
    player->OnTriggerEnter(*PoolEntry());
    const float arrivedAt = Time::time();
    // Stops 0.1 s short of the five-second limit, when the error must not be there yet.
    RunFor(4.9f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, PlayerController::kPoolDiveMissing));
    RunFor(3.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, PlayerController::kPoolDiveMissing));
    ASSERT_EQ(finish->entries.size(), 1u);
    // The wait of 5 s takes the place of the dive, and braking and rest follow as usual: 6.4 s in
    // all, within the 7.9 s run.
    EXPECT_NEAR(finish->entries[0] - arrivedAt, 5.f + 0.2f + 1.2f, 4 * kFrame);
}

TEST_F(PoolTest, APowerUpActiveAtThePoolEndsAtOnce) {
    AddAnimatedParent();
    player->ApplyPowerUpEffect();
    Start();
    // While the power-up lasts the return has not begun, so the check after the trigger can only
    // be met by the pool's arrival.
    ASSERT_FALSE(states->returnToGame.IsRunning());
    player->OnTriggerEnter(*PoolEntry());
    // The power-up state is left, and its second back to the game state begins.
    EXPECT_TRUE(states->returnToGame.IsRunning());
}

}  // namespace
}  // namespace player_test
