#include <cmath>

#include "engine/core/log.hpp"
#include "tests/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

using SphereCastTest = PhysicsFixture;

TEST_F(SphereCastTest, OverlapsComeFirstThenHitsByDistance) {
    Sphere("far", {0, 0, 10}, 0.5f);
    Sphere("near", {0, 0, 3}, 0.5f);
    Sphere("middle", {0, 0, 6}, 0.5f, /*trigger=*/true);
    Sphere("inside", {0, 0, 0.5f}, 0.5f);
    Sphere("beside", {4, 0, 5}, 0.5f);  // off the path
    Sphere("beyond", {0, 0, 30}, 0.5f);

    auto hits = Physics::SphereCastAll({0, 0, 0}, 1.f, {0, 0, 1}, 20.f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject().name(), "inside");
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, glm::vec3(0.f));
    const char* order[] = {"near", "middle", "far"};
    const float distance[] = {1.5f, 4.5f, 8.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i + 1].gameObject().name(), order[i]);
        EXPECT_NEAR(hits[i + 1].distance, distance[i], 0.01f);
    }
    // Where the cast sphere first touches the near one: on its surface facing the cast.
    EXPECT_NEAR(hits[1].point.z, 2.5f, 0.01f);
}

TEST_F(SphereCastTest, EqualDistancesGoInTheOrderTheCollidersWereEnabled) {
    auto* left = Sphere("left", {-1, 0, 5}, 0.5f);
    Sphere("right", {1, 0, 5}, 0.5f);
    Sphere("a", {-1, 0, 0}, 0.5f);
    Sphere("b", {1, 0, 0}, 0.5f);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), (Names{"a", "b", "left", "right"}));
    // Enabled again: now the later one.
    left->SetEnabled(false);
    left->SetEnabled(true);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), (Names{"a", "b", "right", "left"}));
}

TEST_F(SphereCastTest, NoDistanceFindsOnlyWhatTheSphereStartsIn) {
    Sphere("inside", {0, 0, 1}, 0.5f);
    Sphere("ahead", {0, 0, 3}, 0.5f);
    for (float distance : {0.f, -5.f}) {
        EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, distance), Names{"inside"}) << distance;
    }
    // No direction: no way to go either.
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 0}, 10.f), Names{"inside"});
}

TEST_F(SphereCastTest, TheCastDirectionNeedNotBeUnitLength) {
    Sphere("ahead", {0, 0, 5}, 0.5f);
    auto hits = Physics::SphereCastAll({0, 0, 0}, 1.f, {0, 0, 7}, 10.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 3.5f, 0.01f);
}

// A box that only a rotation or a scale brings onto the cast path (from x = 3 along +z).
struct BoxCase {
    const char* name;
    glm::vec3 euler;  // of the box object
    glm::vec3 parentScale;
    glm::vec3 scale;
    bool hit;
    float distance;
};

class BoxPoseTest : public PhysicsFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxPoseTest, CastsSeeTheWorldPose) {
    const BoxCase& bc = GetParam();
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale(bc.parentScale);
    auto* box = Box("box", {0, 0, 10}, {1, 1, 8}, false, parent);
    box->transform().SetPosition({0, 0, 10});
    box->transform().SetEulerAngles(bc.euler);
    box->transform().SetLocalScale(bc.scale);
    auto hits = Physics::SphereCastAll({3, 0, 0}, 0.5f, {0, 0, 1}, 20.f);
    ASSERT_EQ(hits.size(), bc.hit ? 1u : 0u) << bc.name;
    if (bc.hit) {
        EXPECT_NEAR(hits[0].distance, bc.distance, 0.02f) << bc.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, BoxPoseTest,
    ::testing::Values(
        // 1 wide, 8 long along z: x = 3 passes beside it.
        BoxCase{"upright", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, false, 0},
        // Turned a quarter about y it lies across the path, 1 deep: front face at z = 9.5.
        BoxCase{"turned", {0, 90, 0}, {1, 1, 1}, {1, 1, 1}, true, 9.f},
        // Eight wide: reaches x = 4; front face at z = 6.
        BoxCase{"scaled", {0, 0, 0}, {1, 1, 1}, {8, 1, 1}, true, 5.5f},
        // The parent's scale counts too: 6 wide and 16 long around z = 10, front face at z = 2.
        BoxCase{"parent scaled", {0, 0, 0}, {6, 1, 2}, {1, 1, 1}, true, 1.5f},
        // Negative scale mirrors: same extent.
        BoxCase{"mirrored", {0, 0, 0}, {1, 1, 1}, {-8, 1, 1}, true, 5.5f}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(SphereCastTest, TheCentreOffsetTurnsAndScalesWithTheObject) {
    // Offset 2 along local x, on an object turned a quarter about y (local x is world -z) and
    // scaled 3: the sphere sits 6 units behind the object's origin, with radius 1.5.
    auto* s = Sphere("ball", {0, 0, 16}, 0.5f);
    s->center = {2, 0, 0};
    s->transform().SetEulerAngles({0, 90, 0});
    s->transform().SetLocalScale(glm::vec3(3.f));
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 10.f - 1.5f - 0.5f, 0.02f);
}

TEST_F(SphereCastTest, ScaledSpheresTakeTheirLargestAxis) {
    auto* s = Sphere("ball", {3, 0, 10}, 0.5f);
    EXPECT_TRUE(CastNames({0, 0, 0}, 0.5f, {0, 0, 1}, 20.f).empty());
    s->transform().SetLocalScale({1, 6, 2});  // radius 3: now it reaches into the path
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20.f);
    ASSERT_EQ(hits.size(), 1u);
    // Touches where the centres are 3.5 apart: z = 10 - sqrt(3.5^2 - 3^2).
    EXPECT_NEAR(hits[0].distance, 10.f - std::sqrt(3.5f * 3.5f - 9.f), 0.02f);
    // A new size counts from the next cast.
    s->SetRadius(0.1f);
    EXPECT_TRUE(CastNames({0, 0, 0}, 0.5f, {0, 0, 1}, 20.f).empty());
}

TEST_F(SphereCastTest, AnObjectScaledToNothingIsAPointAndGrowsBack) {
    // Items pop in with a scale tween that starts at zero.
    auto* box = Box("obstacle", {0, 0, 10}, {4, 4, 4});
    auto* ball = Sphere("coin", {0, 0, 20}, 2.f);
    box->transform().SetLocalScale(glm::vec3(0.f));
    ball->transform().SetLocalScale(glm::vec3(0.f));
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 30.f);
    ASSERT_EQ(hits.size(), 2u);
    // Sweeps meet a shape thinner than Bullet's usual margin (0.04) up to that much early.
    EXPECT_NEAR(hits[0].distance, 9.5f, 0.1f);
    EXPECT_NEAR(hits[1].distance, 19.5f, 0.1f);
    box->transform().SetLocalScale(glm::vec3(1.f));
    ball->transform().SetLocalScale(glm::vec3(1.f));
    hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 30.f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 7.5f, 0.02f);
    EXPECT_NEAR(hits[1].distance, 17.5f, 0.02f);
}

TEST_F(SphereCastTest, CollidersOnInactiveObjectsOrDisabledAreNotInTheWorld) {
    auto* item = Sphere("item", {0, 0, 5}, 0.5f);
    auto* block = GameObject::Create("block");
    Sphere("child", {0, 0, 7}, 0.5f, false, block);
    EXPECT_EQ(physics.ColliderCount(), 2);

    block->SetActive(false);
    item->SetEnabled(false);
    EXPECT_TRUE(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f).empty());
    EXPECT_EQ(physics.ColliderCount(), 0);

    block->SetActive(true);
    item->SetEnabled(true);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), (Names{"item", "child"}));

    Destroy(item);
    Step();
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), Names{"child"});
}

TEST_F(SphereCastTest, PooledPiecesAreFoundWhereTheyAreNow) {
    // A pooled block waits parked far behind the slide, then is placed ahead and moved again.
    auto* block = GameObject::Create("block");
    block->transform().SetPosition({0, 0, -100000});
    Sphere("coin", {0, 0, 0}, 0.5f, false, block)->transform().SetLocalPosition({0, 0, 8});
    block->SetActive(false);
    EXPECT_TRUE(CastNames({0, 0, -100000}, 20.f, {0, 0, 1}, 20.f).empty());

    block->SetActive(true);
    EXPECT_EQ(CastNames({0, 0, -100000}, 1.f, {0, 0, 1}, 20.f), Names{"coin"});
    block->transform().SetPosition({0, 0, 300});
    EXPECT_TRUE(CastNames({0, 0, -100000}, 1.f, {0, 0, 1}, 20.f).empty());
    auto hits = Physics::SphereCastAll({0, 0, 300}, 1.f, {0, 0, 1}, 20.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 6.5f, 0.01f);
    EXPECT_EQ(hits[0].transform().position(), glm::vec3(0, 0, 308));
}

// A collider moved by something other than its own transform: a parent, a new parent, its
// centre, or a move made while it was out of the world. Each is found where it is now.
struct MoveFromAbove {
    const char* name;
    void (*move)(GameObject& grand, GameObject& parent, GameObject& elsewhere, SphereCollider& c);
    float z;  // where the coin is after the move
};

class MoveFromAboveTest : public PhysicsFixture,
                          public ::testing::WithParamInterface<MoveFromAbove> {};

TEST_P(MoveFromAboveTest, TheColliderIsFoundWhereItIsNow) {
    const MoveFromAbove& mc = GetParam();
    auto* grand = GameObject::Create("grand");
    auto* parent = GameObject::Create("parent", grand);
    auto* elsewhere = GameObject::Create("elsewhere");
    elsewhere->transform().SetPosition({0, 0, 50});
    auto* coin = Sphere("coin", {0, 0, 10}, 0.5f, false, parent);
    // Posed once where it starts, as on every step before the move.
    ASSERT_EQ(CastNames({0, 0, 10}, 1.f, {0, 0, 1}, 0.f), Names{"coin"});
    mc.move(*grand, *parent, *elsewhere, *coin);
    EXPECT_TRUE(CastNames({0, 0, 10}, 1.f, {0, 0, 1}, 0.f).empty()) << mc.name;
    EXPECT_EQ(CastNames({0, 0, mc.z}, 1.f, {0, 0, 1}, 0.f), Names{"coin"}) << mc.name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveFromAboveTest,
    ::testing::Values(MoveFromAbove{"grandparent_moved",
                                    [](GameObject& g, GameObject&, GameObject&, SphereCollider&) {
                                        g.transform().SetPosition({0, 0, 40});
                                    },
                                    50.f},
                      MoveFromAbove{"parent_turned",
                                    [](GameObject&, GameObject& p, GameObject&, SphereCollider&) {
                                        p.transform().SetLocalEulerAngles({0, 180, 0});
                                    },
                                    -10.f},
                      MoveFromAbove{"new_parent_local_pose_kept",
                                    [](GameObject&, GameObject&, GameObject& e, SphereCollider& c) {
                                        c.gameObject().SetParent(&e, false);
                                    },
                                    60.f},
                      MoveFromAbove{"centre_moved",
                                    [](GameObject&, GameObject&, GameObject&, SphereCollider& c) {
                                        c.center = {0, 0, 30};
                                    },
                                    40.f},
                      MoveFromAbove{"moved_while_out_of_the_world",
                                    [](GameObject& g, GameObject& p, GameObject&, SphereCollider&) {
                                        p.SetActive(false);
                                        g.transform().SetPosition({0, 0, 70});
                                        p.SetActive(true);
                                    },
                                    80.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SphereCastTest, AColliderGoneBeforeTheWorldSyncedLeavesItsSlotToANewOne) {
    auto* old = Sphere("old", {0, 0, 5}, 0.5f);
    ASSERT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), Names{"old"});
    // Switched off, it leaves Bullet's world at the next sync; it is destroyed before that (too
    // short a frame for a fixed step), and its slot serves the next collider made.
    old->SetEnabled(false);
    Destroy(&old->gameObject());
    rt.Frame(0.001f);
    Sphere("new", {0, 0, 7}, 0.5f);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), Names{"new"});
    EXPECT_EQ(physics.ColliderCount(), 1);
}

TEST_F(SphereCastTest, CopiedCollidersGetTheirOwnEntry) {
    auto* original = Sphere("coin", {0, 0, 5}, 0.5f);
    GameObject* copy = Instantiate(original->gameObject());
    copy->transform().SetPosition({0, 0, 8});
    EXPECT_EQ(physics.ColliderCount(), 2);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f).size(), 2u);
    copy->SetActive(false);
    EXPECT_EQ(CastNames({0, 0, 0}, 1.f, {0, 0, 1}, 10.f), Names{"coin"});
}

TEST(SphereCastWithoutPhysics, WarnsOncePerRuntimeAndFindsNothing) {
    LogCapture log;
    for (int run = 0; run < 2; ++run) {
        Runtime rt;
        auto* go = GameObject::Create("coin");
        go->AddComponent<SphereCollider>();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 1.f, {0, 0, 1}, 1.f).empty());
    }
    EXPECT_EQ(log.Count("A sphere cast finds nothing: the runtime has no physics system"), 2);
}

}  // namespace
}  // namespace physics_test
