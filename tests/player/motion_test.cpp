// The player's own motion: the clock, the forward run, steering with its limits and roll, and
// the trigger dispatch.

#include "game/core/save_data_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

// Drives the player frame by frame with a simulated pointer, and sets phases or reads inner state
// through PlayerControllerTestApi where input alone would not reach them. Start from the fixture
// sets the run going; Drag then presses and moves, leaving the finger down, so a test can change
// phase in the middle of a press. The trigger tests skip physics and hand volumes straight to
// OnTriggerEnter, which makes the order of meetings exact. The last test calls the spawner's
// subscribers itself to check the speed a level gives the run.
class MotionTest : public PlayerFixture {
protected:
    // A press at the screen's centre, then moves of `stepPixels` each frame.
    void Drag(float stepPixels, int frames) {
        // The press gets a frame of its own before any movement. The first steering frame only
        // takes the pointer's position, so every later move counts in full.
        glm::vec2 at{kScreenWidth / 2.f, 500.f};
        rt.input().PointerDown(at);
        Frame();
        for (int i = 0; i < frames; ++i) {
            at.x += stepPixels;
            rt.input().PointerMove(at);
            Frame();
        }
    }
    float RollDegrees() const {
        glm::vec3 e = player->transform().eulerAngles();
        // Euler angles come back as 0 to 360, so a roll to the negative side is folded: 325
        // becomes -35.
        return e.z > 180.f ? e.z - 360.f : e.z;
    }
};

TEST_F(MotionTest, StandsStillUntilItMayMove) {
    Frame(30);
    EXPECT_EQ(player->transform().position().z, 0.f);
    EXPECT_EQ(player->TimeRunning(), 0.f);
    // 400 px would be far past the edge if steering were on, so a position still at exactly 0
    // shows that the drag was ignored.
    Drag(40.f, 10);
    EXPECT_EQ(player->transform().position().x, 0.f);
}

TEST_F(MotionTest, RunsAtItsSpeedOnTheGameClock) {
    Start();
    const float z0 = player->transform().position().z, t0 = player->TimeRunning();
    Frame(60);
    EXPECT_NEAR(player->transform().position().z - z0, 230.f, 0.5f);
    EXPECT_NEAR(player->TimeRunning() - t0, 1.f, 1e-3f);
}

TEST_F(MotionTest, DragMovesSidewaysByTheScreenShareRule) {
    Start();
    // 0.6 x 1000 px span 100 units: 30 px is 5 units.
    Drag(10.f, 3);
    EXPECT_NEAR(player->transform().position().x, 5.f, 1e-3f);
    // Target and position agree right after the drag: the player follows the finger within the
    // same frame.
    EXPECT_NEAR(PlayerControllerTestApi::TargetX(*player), 5.f, 1e-3f);
}

TEST_F(MotionTest, TheSteeringSettingScalesEveryPixelOfTheDrag) {
    auto* save = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    save->Init();
    Start();
    struct Case {
        int percent;
        float units;  // for 30 px: 5 units at the default
    };
    for (const Case c : {Case{50, 2.5f}, Case{100, 5.f}, Case{200, 10.f}}) {
        SCOPED_TRACE(c.percent);
        SaveDataManager::SetData(INT_Data::STEERING_SENSITIVITY_PERCENT, c.percent);
        // The cases build on one another, so each measures from where the last one ended. The
        // targets run 0, 2.5, 7.5, 17.5, which stays inside the limit of 20; a larger or
        // additional case could be cut off there and read short.
        const float x0 = PlayerControllerTestApi::TargetX(*player);
        Drag(10.f, 3);
        EXPECT_NEAR(PlayerControllerTestApi::TargetX(*player) - x0, c.units, 1e-3f);
        // Lifting the finger makes the next Drag a new press. The jump to 0,0 cannot spoil the
        // next result, since x0 is read after this frame.
        rt.input().PointerUp({0, 0});
        Frame();
    }
    save->Clear();
}

TEST_F(MotionTest, DragPastTheEdgeStopsExactlyThereAndRollsTowardTheLimit) {
    struct Case {
        float step;
        float edge;
    };
    for (const Case c : {Case{40.f, 20.f}, Case{-40.f, -20.f}}) {
        SCOPED_TRACE(c.step);
        // Both cases use one player, so target, position and roll all go back to the centre;
        // otherwise the second would begin at the first one's edge. Only z is kept.
        PlayerControllerTestApi::TargetX(*player) = 0;
        player->transform().SetPosition({0, 0, player->transform().position().z});
        player->transform().SetRotation(glm::quat(1, 0, 0, 0));
        player->StartMoving();
        Drag(c.step, 12);  // 480 px: far more than the 120 px to the edge
        // Compared exactly, because the limit itself must be stored, not a value close to it.
        // Unlimited, 480 px would give 80 units.
        EXPECT_EQ(PlayerControllerTestApi::TargetX(*player), c.edge);
        EXPECT_EQ(player->transform().position().x, c.edge);
        Frame(120);  // held still: the roll settles on the limit
        EXPECT_NEAR(RollDegrees(), c.edge > 0 ? 35.f : -35.f, 0.5f);
        rt.input().PointerUp({0, 0});
        Frame();
    }
}

TEST_F(MotionTest, NoSteeringDuringAJumpAndAgainAfterIt) {
    Start();
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    Drag(10.f, 6);
    EXPECT_EQ(player->transform().position().x, 0.f);
    // The clock runs twice while jumping.
    const float t0 = player->TimeRunning();
    Frame();
    EXPECT_NEAR(player->TimeRunning() - t0, 2 * kFrame, 1e-5f);

    // The finger is still down from the drag above, so the moves below continue the same press.
    PlayerControllerTestApi::SetPhase(*player,
                                      PlayerPhase::Sliding);  // what the jump's end trigger does
    glm::vec2 at = rt.input().mousePosition();
    for (int i = 0; i < 3; ++i) {
        at.x += 10.f;
        rt.input().PointerMove(at);
        Frame();
    }
    // The press began while steering was off: its first steering frame only takes the pointer.
    EXPECT_NEAR(player->transform().position().x, 10.f / 600.f * 100.f * 2, 1e-3f);
}

TEST_F(MotionTest, AFingerMovedDuringAJumpDoesNotJerkThePlayerAfterIt) {
    Start();
    Drag(10.f, 3);  // steering: 5 units
    ASSERT_NEAR(player->transform().position().x, 5.f, 1e-3f);
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    glm::vec2 at = rt.input().mousePosition();
    for (int i = 0; i < 10; ++i) {
        at.x += 30.f;
        rt.input().PointerMove(at);
        Frame();
    }
    // The finger has moved 300 px, worth 50 units. If steering resumed from the position it held
    // before the jump, that whole distance would land in one frame and throw the player to the
    // edge.
    const float afterJump = player->transform().position().x;
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Sliding);
    Frame(3);  // held still
    EXPECT_EQ(player->transform().position().x, afterJump);
}

TEST_F(MotionTest, InsideALoopOnlyTheClockRuns) {
    Start();
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Looping);
    const float z0 = player->transform().position().z;
    Frame(10);
    EXPECT_EQ(player->transform().position().z, z0);
    // Eleven frames: one from Start and ten in the loop, each counted once, unlike the doubled
    // clock of a jump.
    EXPECT_NEAR(player->TimeRunning(), 11 * kFrame, 1e-4f);
}

// The dispatch by volume name, and a volume met twice in a row.
class TriggerTest : public PlayerFixture {
protected:
    // The name is what the dispatch goes by; the volume needs no position because the tests call
    // OnTriggerEnter themselves.
    Collider* Volume(const std::string& name) {
        auto* object = GameObject::Create(name);
        auto* box = object->AddComponent<BoxCollider>();
        box->isTrigger = true;
        return box;
    }
};

TEST_F(TriggerTest, TheSameVolumeTwiceInARowCountsOnce) {
    Collider* move = Volume("MoveTrigger");
    Collider* other = Volume("MoveTrigger");
    player->OnTriggerEnter(*move);
    // A repeat is recognised by the volume, not by its name: `other` has the same name and still
    // counts. Only the latest volume is remembered, so `move` counts again once `other` has been
    // met.
    player->OnTriggerEnter(*move);
    EXPECT_EQ(PlayerControllerTestApi::BlocksSinceFlip(*player), 1);
    player->OnTriggerEnter(*other);  // the flip comes on the second move trigger
    EXPECT_EQ(PlayerControllerTestApi::BlocksSinceFlip(*player), 0);
    EXPECT_FALSE(PlayerControllerTestApi::DownSide(*player));
    player->OnTriggerEnter(*move);  // after another volume, the first counts again
    EXPECT_EQ(PlayerControllerTestApi::BlocksSinceFlip(*player), 1);
}

TEST_F(TriggerTest, FloatFlipsUpsideFirstThenDownsideEverySecondMoveTrigger) {
    std::vector<Collider*> volumes;
    // Four separate volumes, since one met twice in a row would count once. The first pair makes
    // the upside flip, the second pair the downside flip.
    for (int i = 0; i < 4; ++i) volumes.push_back(Volume("MoveTrigger"));
    player->OnTriggerEnter(*volumes[0]);
    player->OnTriggerEnter(*volumes[1]);
    EXPECT_FALSE(PlayerControllerTestApi::DownSide(*player));
    player->OnTriggerEnter(*volumes[2]);
    player->OnTriggerEnter(*volumes[3]);
    EXPECT_TRUE(PlayerControllerTestApi::DownSide(*player));
}

TEST_F(TriggerTest, EndTriggerRestartsTheBlockTimerAndUnknownNamesDoNothing) {
    // Set away from zero so that a restart can be told from a timer nobody touched.
    spawner->time = 5.f;
    player->OnTriggerEnter(*Volume("Decoration"));
    EXPECT_EQ(spawner->time, 5.f);
    player->OnTriggerEnter(*Volume("EndTrigger"));
    EXPECT_EQ(spawner->time, 0.f);
    EXPECT_TRUE(spawner->counting);
}

TEST_F(TriggerTest, JumpExitRestoresTheDifficultysTimeScaleOnlyAfterAJump) {
    Collider* exit = Volume("EndJumpTrigger");
    Time::SetTimeScale(0.5f);
    player->OnTriggerEnter(*exit);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(log.Contains("Exit jump"));
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    // A new volume is needed: `exit` was the last one met, so meeting it again would be ignored as
    // a repeat.
    player->OnTriggerEnter(*Volume("EndJumpTrigger"));
    EXPECT_NE(player->Phase(), PlayerPhase::Jumping);
    EXPECT_EQ(Time::timeScale(), 1.f);  // no level: the easy speed
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Exit jump"));
}

TEST_F(TriggerTest, JumpOnAnAnimatedJumpBlockCentresTheCharacter) {
    auto* block = GameObject::Create("JUMP");
    auto* b = block->AddComponent<Block>();
    b->blockType = BlockType::JUMP;
    b->isAnimatedBlock = true;
    // The trigger is a child of the block, which ties it to the block type and the animated flag
    // set above.
    auto* jump = GameObject::Create("JumpTrigger", block)->AddComponent<BoxCollider>();
    jump->isTrigger = true;
    PlayerControllerTestApi::Parts(*player).animatedParent =
        MakeAnimator(&player->gameObject(), "Parent", {"Idle"});
    Start();
    // Target and position both start off centre. The target has to reach 0 as well, or steering
    // after the jump would begin from the old 12.
    PlayerControllerTestApi::TargetX(*player) = 12.f;
    player->transform().SetPosition({12.f, 0, 0});
    player->OnTriggerEnter(*jump);
    EXPECT_EQ(player->Phase(), PlayerPhase::Jumping);
    RunFor(0.35f);
    EXPECT_NEAR(player->transform().position().x, 0.f, 1e-4f);
    EXPECT_EQ(PlayerControllerTestApi::TargetX(*player), 0.f);
}

TEST_F(TriggerTest, PhaseFlagChangesAreLogged) {
    // Capturing begins before Start, so the change to canMove is in the list.
    events::Capture capture;
    Start();
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Jumping);
    Frame();
    PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Sliding);
    Frame();
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& e : capture.OfKind(events::EventKind::PLAYER))
        seen.push_back({e["flag"], e["value"]});
    // The whole list is compared, so a repeated, extra or reordered flag change fails too.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"canMove", true}, {"onJumpingBlock", true}, {"onJumpingBlock", false}}));
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// When the spawner has laid out the first blocks, the run takes its level's speed.
TEST_F(MotionTest, TheRunStartsAtTheLevelsTimeScale) {
    auto* levels = GameObject::Create("Levels")->AddComponent<BlockLevelsManager>();
    levels->Init();
    struct Case {
        BlockDifficulty difficulty;
        float timeScale;
    };
    // The level's pace comes from the time scale alone, with the movement speed the same in each
    // case: 230 x 1.1087 is about 255 units a real second, and 230 x 1.326 about 305.
    for (const Case c : {Case{BlockDifficulty::EASY, 1.f}, Case{BlockDifficulty::MEDIUM, 1.1087f},
                         Case{BlockDifficulty::HARD, 1.326f}}) {
        SCOPED_TRACE(EnumName(c.difficulty));
        auto level = std::make_shared<BlockLevel>();
        level->blockDifficulty = c.difficulty;
        levels->blockLevels = {level};
        levels->currentLevelIndex = 0;
        // A speed other than 230 is set first, so the last check shows that the start of the run
        // puts it back.
        player->SetMovementSpeed(250.f);
        for (auto& subscriber : Spawner::OnBlocksInitiated) subscriber();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_EQ(player->MovementSpeed(), 230.f);
    }
}

}  // namespace
}  // namespace player_test
