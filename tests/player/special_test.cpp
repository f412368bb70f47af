// The special blocks ridden by the player: the loop riders' motion, the entry and exit handlers
// of loops and vertical loops, and the loop makers.

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/anim/tween.hpp"
#include "engine/render/camera.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/loop_maker.hpp"
#include "game/player/loop_skywalker.hpp"
#include "game/player/vertical_loop_skywalker.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

// A loop block at the origin with its trigger volumes and its "Path" laid out from `points`.
struct LoopBlock {
    Block* block = nullptr;
    Collider* enter = nullptr;
    // Leaving is also reported through OnTriggerEnter, with this volume as the argument; the
    // handler tells the two apart by the volume, not by a separate exit callback.
    Collider* exit = nullptr;
};

// Out of the player's way: the cases enter the volumes themselves.
Collider* TriggerOn(GameObject* block, const std::string& name) {
    // The volume is a child of the block, because the player's handlers look for the rider above
    // the trigger they are given.
    GameObject* volume = GameObject::Create(name, block);
    volume->transform().SetPosition({0.f, -1000.f, 0.f});
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    return box;
}

// Points are created in path order under "Path" and placed in world space, so the block's own
// position does not shift the coordinates a case passes.
void LayPath(GameObject* block, const std::vector<glm::vec3>& points) {
    GameObject* path = GameObject::Create("Path", block);
    for (const glm::vec3& p : points) GameObject::Create("Point", path)->transform().SetPosition(p);
}

class SpecialTest : public PlayerFixture {
protected:
    // The path is laid before the rider is added, so the points are there whenever the rider first
    // looks for them. With `animated` false the rider is still present, which lets a case tell a
    // block without animation from one without a rider.
    LoopBlock SingleLoop(bool animated, const std::vector<glm::vec3>& points) {
        auto* object = GameObject::Create("LOOP_SIMPLE");
        LayPath(object, points);
        LoopBlock b;
        b.block = object->AddComponent<Block>();
        b.block->blockType = BlockType::LOOP_SINGLE;
        b.block->isAnimatedBlock = animated;
        object->AddComponent<LoopSkywalker>();
        b.enter = TriggerOn(object, "EnterLoopTrigger");
        b.exit = TriggerOn(object, "ExitLoopTrigger");
        return b;
    }
    // The speed is given by the case, so that distances can be worked out from it; a single loop's
    // speed is left to the entry handler.
    LoopBlock VerticalLoop(const std::vector<glm::vec3>& points, float speed) {
        auto* object = GameObject::Create("LOOP_VERTICAL");
        LayPath(object, points);
        LoopBlock b;
        b.block = object->AddComponent<Block>();
        b.block->blockType = BlockType::LOOP_VERTICAL;
        b.block->isAnimatedBlock = true;
        object->AddComponent<VerticalLoopSkywalker>()->speed = speed;
        b.enter = TriggerOn(object, "EnterVerticalLoopTrigger");
        b.exit = TriggerOn(object, "ExitVerticalLoopTrigger");
        return b;
    }
    LoopSkywalker* Walker(const LoopBlock& b) {
        return b.block->gameObject().GetComponent<LoopSkywalker>();
    }
    VerticalLoopSkywalker* VerticalWalker(const LoopBlock& b) {
        return b.block->gameObject().GetComponent<VerticalLoopSkywalker>();
    }
    // A camera behind and above the player, as the run places it.
    CameraController* Camera() {
        auto* object = GameObject::Create("Main Camera");
        object->AddComponent<engine::Camera>();
        object->transform().SetPosition({0.f, 85.f, -74.f});
        object->transform().SetEulerAngles({17.3f, 0.f, 0.f});
        return object->AddComponent<CameraController>();
    }
    Transform& Tr() { return player->transform(); }
};

// A corkscrew of radius 10 round (0, 10), one point a quarter turn, from z 100 to z 140.
const std::vector<glm::vec3> kCorkscrew{
    {0, 0, 100}, {-10, 10, 110}, {0, 20, 120}, {10, 10, 130}, {0, 0, 140}};

// Point i stands for the stretch from point i to point i + 1, with the far end included: z 110
// still gives 0 and 110.01 gives 1. A z before the path gives 0, and one beyond the last point
// gives the last index, 4.
TEST_F(SpecialTest, ACorkscrewPointOnTheSegmentEndingAtItsZ) {
    LoopBlock b = SingleLoop(true, kCorkscrew);
    Frame();
    LoopSkywalker* w = Walker(b);
    EXPECT_EQ(w->GetLoopCenter(), glm::vec2(0.f, 10.f));
    // Set by hand because no entry handler runs in this case, and the lookup reads its z from this
    // transform.
    w->loopObjectTransform = &Tr();
    struct Case {
        float z;
        int point;
    };
    for (const Case& c : {Case{50.f, 0}, Case{100.f, 0}, Case{100.5f, 0}, Case{110.f, 0},
                          Case{110.01f, 1}, Case{140.f, 3}, Case{141.f, 4}}) {
        Tr().SetPosition({0, 0, c.z});
        EXPECT_EQ(w->GetCurrentPoint(), c.point) << "z " << c.z;
    }
}

// The roll is the anticlockwise angle from straight up to the direction of the centre. At the top
// of a loop the centre lies below, (0, -1), which gives 180 and puts the player upside down with
// the feet outwards.
TEST_F(SpecialTest, TheRollTurnsTheFeetAwayFromTheCentre) {
    struct Case {
        glm::vec2 toCentre;
        float roll;
    };
    for (const Case& c : {Case{{0, 1}, 0.f}, Case{{-1, 0}, 90.f}, Case{{0, -1}, 180.f},
                          Case{{1, 0}, 270.f}, Case{{1, 1e-6f}, 270.f}})
        EXPECT_NEAR(LoopSkywalker::RollTowards(c.toCentre), c.roll, 1e-3f);
    // This direction lies about 0.000006 degrees short of a full turn, less than a float can
    // resolve near 360, so plain arithmetic would round up to 360 itself. The result has to stay
    // below it.
    EXPECT_LT(LoopSkywalker::RollTowards({1e-7f, 1.f}), 360.f);
}

// The entry is 60 units ahead of the first point and 15 to the side. At 180 units a second that
// leaves a third of a second for the sideways error to shrink below one unit.
TEST_F(SpecialTest, ASingleLoopEnteredOffToOneSideIsOnThePathByItsFirstPoint) {
    LoopBlock b = SingleLoop(true, kCorkscrew);
    Start();
    Tr().SetPosition({15.f, 0.f, 40.f});
    player->OnTriggerEnter(*b.enter);
    ASSERT_EQ(player->Phase(), PlayerPhase::Looping);
    LoopSkywalker* w = Walker(b);
    // The rider goes at its own 180, not at the 230 the fixture tunes the player to.
    EXPECT_EQ(w->speed, 180.f);
    const float startZ = Tr().position().z;
    RunTo(100.f);
    // The player moves at the rider's speed and has converged on x; its height aims at point 1.
    EXPECT_NEAR(Tr().position().x, 0.f, 1.f);
    EXPECT_GT(Tr().position().z, startZ);
    // Each frame places the rider by the z it had before that frame's move.
    RunTo(120.f + 180.f * kFrame);
    // At 3 units a frame from z 40 the run stops near 124, so this pose was made for about z 121,
    // a tenth of a segment past the top at 120. The tolerances of 1 unit and 12 degrees cover that
    // offset.
    EXPECT_NEAR(Tr().position().y, 20.f, 1.f);
    EXPECT_NEAR(Tr().eulerAngles().z, 180.f, 12.f);
    // Past the last point it goes straight along z at its speed and nothing else.
    RunTo(150.f);
    const glm::vec3 before = Tr().position();
    // Stepped directly rather than through a frame, so nothing but the rider can have moved the
    // player. A tenth of a second at 180 makes the 18 units expected below.
    w->Step(0.1f);
    EXPECT_EQ(Tr().position().x, before.x);
    EXPECT_EQ(Tr().position().y, before.y);
    EXPECT_NEAR(Tr().position().z, before.z + 18.f, 1e-3f);
}

// The same loop is ridden at three frame rates. The first part checks that no frame stands still,
// the second that the rates trace the same curve, which would fail if the motion depended on the
// number of steps instead of on z.
TEST_F(SpecialTest, ASingleLoopMovesOnEveryFrameAlongOnePathAtAnyFrameRate) {
    Start();
    // Per frame rate, where each frame put the rider, by the z it was placed for: the z it had
    // before that frame's move.
    struct Sample {
        float z;
        glm::vec2 at;
    };
    std::map<int, std::vector<Sample>> rides;
    for (int fps : {60, 30, 144}) {
        LoopBlock b = SingleLoop(true, kCorkscrew);
        Frame();
        // All rides begin at the same place and upright, because the previous one left the player
        // near z 138 and rolled.
        Tr().SetPosition({0.f, 0.f, 90.f});
        Tr().SetEulerAngles({0.f, 0.f, 0.f});
        player->OnTriggerEnter(*b.enter);
        ASSERT_EQ(player->Phase(), PlayerPhase::Looping);
        // The distance one frame must cover: 3 units at 60 fps, 6 at 30 and 1.25 at 144.
        const float travel = 180.f / static_cast<float>(fps);
        // Stops short of the last point at z 140, so the samples stay on the path and off the
        // straight run beyond it.
        while (Tr().position().z < 138.f) {
            const glm::vec3 last = Tr().position();
            const float lastRoll = Tr().eulerAngles().z;
            rt.Frame(1.f / static_cast<float>(fps));
            const glm::vec3 now = Tr().position();
            ASSERT_NEAR(now.z - last.z, travel, 1e-3f) << fps << " fps at z " << now.z;
            // At the loop's bottom the feet point straight down: the roll turns from there.
            if (last.z > kCorkscrew.front().z + travel) {
                ASSERT_NE(Tr().eulerAngles().z, lastRoll)
                    << fps << " fps: the roll stood still at z " << now.z;
            }
            // Stored under the z before the move, since that is the z the pose was computed from;
            // using now.z would shift each rate by its own step and the curves would no longer
            // match.
            rides[fps].push_back({last.z, {now.x, now.y}});
        }
        // The exit puts the player back to sliding; without it the next entry would be ignored as
        // a second loop.
        player->OnTriggerEnter(*b.exit);
        engine::Destroy(&b.block->gameObject());
        RunFor(0.7f);  // the glide back after the loop is over
    }
    // The other rates' places lie on the 60 fps ride, wherever the path runs straight between
    // two of its samples.
    const std::vector<Sample>& reference = rides[60];
    // True when a path point lies strictly between the two z values. Interpolating across such a
    // corner would cut it and report a difference that is not there.
    const auto bends = [](float from, float to) {
        for (const glm::vec3& p : kCorkscrew)
            if (p.z > from && p.z < to) return true;
        return false;
    };
    for (int fps : {30, 144}) {
        int compared = 0;
        for (const Sample& s : rides[fps]) {
            for (size_t i = 1; i < reference.size(); ++i) {
                const Sample& a = reference[i - 1];
                const Sample& b = reference[i];
                if (s.z < a.z || s.z > b.z || bends(a.z, b.z)) continue;
                // A 144 fps sample at z 91.25 falls between the reference samples at 90 and 93, so
                // it is compared with the place 1.25 / 3 of the way between them.
                const glm::vec2 expected = glm::mix(a.at, b.at, (s.z - a.z) / (b.z - a.z));
                EXPECT_NEAR(s.at.x, expected.x, 1e-3f) << fps << " fps at z " << s.z;
                EXPECT_NEAR(s.at.y, expected.y, 1e-3f) << fps << " fps at z " << s.z;
                ++compared;
            }
        }
        // Guards against passing on nothing: if the filters above skipped all samples, no
        // comparison would have run.
        EXPECT_GT(compared, 4) << fps << " fps";
    }
}

// The exit comes first, while no loop is ridden, and must leave the player sliding. The second
// entry must neither activate its rider nor take over from the first, or the walker in charge
// would change halfway round.
TEST_F(SpecialTest, ALoopEntryWhileRidingOneAndAnExitWithoutOneDoNothing) {
    LoopBlock first = SingleLoop(true, kCorkscrew);
    LoopBlock second = SingleLoop(true, kCorkscrew);
    Start();
    player->OnTriggerEnter(*second.exit);
    EXPECT_EQ(player->Phase(), PlayerPhase::Sliding);
    player->OnTriggerEnter(*first.enter);
    ASSERT_EQ(player->Phase(), PlayerPhase::Looping);
    player->OnTriggerEnter(*second.enter);
    EXPECT_FALSE(Walker(second)->isActive);
    EXPECT_EQ(PlayerControllerTestApi::LoopWalker(*player), Walker(first));
}

// The rider is marked active, yet the phase, the height and the camera stay as they were.
TEST_F(SpecialTest, ALoopBlockThatIsNotAnimatedIsRiddenStraight) {
    CameraController* camera = Camera();
    LoopBlock b = SingleLoop(false, kCorkscrew);
    Start();
    const glm::vec3 cameraAt = camera->transform().position();
    player->OnTriggerEnter(*b.enter);
    EXPECT_TRUE(Walker(b)->isActive);
    EXPECT_NE(player->Phase(), PlayerPhase::Looping);
    EXPECT_EQ(camera->playerPositionBeforeLoop, nullptr);
    const float z = Tr().position().z;
    Frame(10);
    // Ten frames at the player's own 230 come to 38.3 units; at the rider's 180 they would be 30,
    // far outside the tolerance.
    EXPECT_NEAR(Tr().position().z, z + 10 * kFrame * 230.f, 0.5f);
    EXPECT_EQ(Tr().position().y, 0.f);
    EXPECT_EQ(camera->transform().position(), cameraAt);
}

// The anchor is a child of the player, so it follows without being updated. Comparing pointers
// after a second loop shows that it is reused, where a new one per loop would pile up children on
// the player.
TEST_F(SpecialTest, TheLookAtAnchorIsMadeOnceAndRidesWithThePlayer) {
    CameraController* camera = Camera();
    LoopBlock a = SingleLoop(true, kCorkscrew);
    LoopBlock b = SingleLoop(true, kCorkscrew);
    Start();
    player->OnTriggerEnter(*a.enter);
    Transform* anchor = camera->playerPositionBeforeLoop;
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->parent(), &Tr());
    EXPECT_GT(anchor->position().y, Tr().position().y);
    player->OnTriggerEnter(*a.exit);
    player->OnTriggerEnter(*b.enter);
    EXPECT_EQ(camera->playerPositionBeforeLoop, anchor);
}

TEST_F(SpecialTest, AfterALoopThePlayerGlidesBackOverSixTenthsOfASecond) {
    CameraController* camera = Camera();
    LoopBlock b = SingleLoop(true, kCorkscrew);
    Start();
    const glm::vec3 home = player->OriginalPosition();
    player->OnTriggerEnter(*b.enter);
    // Moved well off the slide's line in x and y, so the glide has a distance to cover that can be
    // measured.
    Tr().SetPosition({8.f, 12.f, 150.f});
    player->OnTriggerEnter(*b.exit);
    EXPECT_EQ(player->Phase(), PlayerPhase::Sliding);
    EXPECT_FALSE(Walker(b)->isActive);
    EXPECT_FALSE(Walker(b)->enabled());
    // The steering target returns to the centre line although the player leaves the loop at x 8. A
    // vertical loop's exit keeps the player's x instead.
    EXPECT_EQ(PlayerControllerTestApi::TargetX(*player), 0.f);
    EXPECT_EQ(camera->cameraCounterOutOfLoop, 0.f);
    RunFor(0.3f);
    // Halfway through the glide the player must be strictly between the two ends, which rules out
    // both a jump home and a late start.
    EXPECT_GT(Tr().position().x, home.x + 0.5f);
    EXPECT_LT(Tr().position().x, 8.f);
    // Forward motion goes on during the glide: 0.3 s at 230 is 69 units, and the check asks for
    // 57.5 to allow for a few frames.
    EXPECT_GT(Tr().position().z, 150.f + 0.25f * 230.f);
    RunFor(0.35f);
    // By now 0.65 s have passed, just over the glide's length, so the player must be home and not
    // merely close.
    EXPECT_NEAR(Tr().position().x, home.x, 1e-3f);
    EXPECT_NEAR(Tr().position().y, home.y, 1e-3f);
}

// A vertical loop of n points a leg of 10 units apart along z.
std::vector<glm::vec3> StraightLegs(int n) {
    std::vector<glm::vec3> points;
    // Counting starts at 1, so a player at z 0 has a full leg before the first point, and the last
    // point lies at z 10 * n.
    for (int i = 1; i <= n; ++i) points.push_back({0.f, 0.f, 10.f * i});
    return points;
}

// The pitch holds at -0.001 up to point 7, then drops 12 degrees a point: point 22 gives -12 * 15
// = -180, and point 37 gives -12 * 30 = -360. Beyond that it stays at one full turn.
TEST_F(SpecialTest, TheVerticalLoopPitchRule) {
    struct Case {
        int point;
        float pitch;
    };
    for (const Case& c : {Case{0, -0.001f}, Case{7, -0.001f}, Case{8, -12.f}, Case{22, -180.f},
                          Case{37, -360.f}, Case{60, -360.f}})
        EXPECT_NEAR(VerticalLoopSkywalker::PitchAt(c.point), c.pitch, 1e-4f) << c.point;
}

// The turn follows the index of the point, not the share of the path covered. With 20 points the
// last index is 19, so the pitch ends at -12 * 12 = -144; 45 points have already reached -360 at
// index 37.
TEST_F(SpecialTest, ThirtyEightPointsTurnOnceAndFewerTurnPartWay) {
    struct Case {
        int points;
        float pitch;  // on arriving at the last point
    };
    for (const Case& c : {Case{38, -360.f}, Case{45, -360.f}, Case{20, -144.f}}) {
        LoopBlock b = VerticalLoop(StraightLegs(c.points), 100.f);
        b.block->gameObject().transform().SetPosition({0, 0, 0});
        Start();
        // Start runs a frame and the previous ride ended far along z, so the player goes back to
        // the origin to have the same first leg each time.
        Tr().SetPosition({0, 0, 0});
        PlayerControllerTestApi::SetPhase(*player, PlayerPhase::Sliding);
        player->OnTriggerEnter(*b.enter);
        VerticalLoopSkywalker* w = VerticalWalker(b);
        ASSERT_EQ(player->Phase(), PlayerPhase::VerticalLooping);
        // Reaching the last index means the final leg has begun; the next loop waits until that
        // leg's counter has passed its time. Both are capped, so a stuck rider fails the checks
        // below instead of hanging.
        for (int i = 0; i < 2000 && w->index < c.points - 1; ++i) Frame();
        for (int i = 0; i < 2000 && w->counter <= w->time; ++i) Frame();
        EXPECT_NEAR(w->nextAngle, c.pitch, 1e-3f) << c.points;
        // At 100 units a second one frame covers 1.67 units, so a tolerance of 2 allows for
        // stopping a frame late.
        EXPECT_NEAR(Tr().position().z, 10.f * c.points, 2.f) << c.points;
        // Past its last point it carries on along z at its speed.
        Frame(3);
        const float z = Tr().position().z;
        Frame(6);
        EXPECT_NEAR(Tr().position().z, z + 6 * kFrame * 100.f, 0.1f) << c.points;
        player->OnTriggerEnter(*b.exit);
        engine::Destroy(&b.block->gameObject());
        Frame();
    }
}

// Six legs fit into the second, and twelve keep the player on the path throughout. Time left over
// at a joint has to carry into the next leg: a frame lost at each would leave the player about 5
// units short, well beyond the tolerance of 1.1.
TEST_F(SpecialTest, TheVerticalLoopKeepsItsSpeedAcrossTheJoints) {
    LoopBlock b = VerticalLoop(StraightLegs(12), 60.f);
    Start();
    Tr().SetPosition({0, 0, 0});
    player->OnTriggerEnter(*b.enter);
    RunFor(1.f);
    // 60 units in a second whatever the legs, give or take a frame.
    EXPECT_NEAR(Tr().position().z, 60.f, 60.f * kFrame + 0.1f);
}

TEST_F(SpecialTest, TheCameraRidesUnderThePlayerOnlyBetweenTheVerticalLoopsTriggers) {
    CameraController* camera = Camera();
    LoopBlock b = VerticalLoop(StraightLegs(40), 180.f);
    Start();
    EXPECT_EQ(camera->transform().parent(), nullptr);
    player->OnTriggerEnter(*b.exit);  // no loop yet
    EXPECT_EQ(camera->transform().parent(), nullptr);
    player->OnTriggerEnter(*b.enter);
    EXPECT_EQ(camera->transform().parent(), &Tr());
    EXPECT_EQ(player->Phase(), PlayerPhase::VerticalLooping);
    Frame(20);
    EXPECT_EQ(camera->transform().parent(), &Tr());
    // Put off the centre line so that the target checked below can be told from zero: the exit
    // takes the player's current x as the one to steer to.
    Tr().SetPosition({7.f, 0.f, Tr().position().z});
    player->OnTriggerEnter(*b.exit);
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(camera->comingBackFromVerticalLoop);
    EXPECT_FALSE(VerticalWalker(b)->isActive);
    EXPECT_EQ(PlayerControllerTestApi::TargetX(*player), 7.f);
    EXPECT_EQ(player->Phase(), PlayerPhase::Sliding);
}

// The block lacks the rider component its trigger calls for. The entry must then log the error and
// leave the player sliding, not enter a phase with nothing to move the player.
TEST_F(SpecialTest, AVerticalLoopTriggerWithoutARiderIsRiddenStraight) {
    auto* object = GameObject::Create("LOOP_VERTICAL");
    object->AddComponent<Block>()->blockType = BlockType::LOOP_VERTICAL;
    Collider* enter = TriggerOn(object, "EnterVerticalLoopTrigger");
    Start();
    player->OnTriggerEnter(*enter);
    EXPECT_EQ(player->Phase(), PlayerPhase::Sliding);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "PlayerController: the vertical loop trigger EnterVerticalLoopTrigger "
                             "has no VerticalLoopSkywalker above it; ridden as a straight block"));
}

TEST(LoopMakers, LayOutTheirCircles) {
    LoopMakerSettings s;
    // Zero samples must give an empty path; the spacing is a division by the sample count.
    s.samples = 0;
    s.radius = 10.f;
    EXPECT_TRUE(LoopMaker::CreatePath(s).empty());
    EXPECT_TRUE(VerticalLoopMaker::CreatePath(s).empty());
    s.samples = 4;
    s.Offset = -90.f;
    s.yAngle = 10.f;
    s.start = {0, 0, 100};
    s.end = {0, 0, 500};
    // The height runs on a circle of radius 10 about yAngle, beginning at the bottom because
    // Offset is -90. Along z the points are (500 - 100) / 4 = 100 apart, from 2 * 100 = 200.
    const auto loop = LoopMaker::CreatePath(s);
    ASSERT_EQ(loop.size(), 4u);
    // Bottom, left, top, right; the start's z counted twice.
    EXPECT_NEAR(glm::distance(loop[0], glm::vec3(0, 0, 200)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(loop[1], glm::vec3(-10, 10, 300)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(loop[2], glm::vec3(0, 20, 400)), 0.f, 1e-3f);
    s.start = {5, 0, 0};
    s.end = {-5, 0, 0};
    s.xAngle = 50.f;
    // Here the circle lies in y and z, centred on z 50 from xAngle, while x drifts from start to
    // end: 2 * 5 = 10 first, then -10 / 4 = -2.5 a point, which gives 7.5.
    const auto vertical = VerticalLoopMaker::CreatePath(s);
    EXPECT_NEAR(glm::distance(vertical[0], glm::vec3(10, 0, 50)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(vertical[1], glm::vec3(7.5f, 10, 40)), 0.f, 1e-3f);
    const auto lines = VerticalLoopMaker::CalculateAngleBetweenPoints(vertical);
    // One line for each neighbouring pair, so four points give three.
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 can match nowhere but at the beginning, so this is a prefix check and
    // leaves the rest of the line open.
    EXPECT_EQ(lines[0].rfind("Angle between pos[0]=(10.00, 0.00, 50.00) y pos[1] = (7.50, 10.00, "
                             "40.00) is -135. Direction is (-0.71, 0.71)",
                             0),
              0u)
        << lines[0];
}

}  // namespace
}  // namespace player_test
