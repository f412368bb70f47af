#include "tests/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A trigger volume across the slide, `depth` thick along z, logging its entries.
    BoxCollider* Volume(const std::string& name, float z, float depth = 2.f) {
        auto* v = Box(name, {0, 0, z}, {40, 10, depth}, /*trigger=*/true);
        Listen(&v->gameObject());
        return v;
    }
    void MoveTo(GameObject* go, float z) { go->transform().SetPosition({0, 0, z}); }
};

TEST_F(TriggerTest, BothSidesHearOfEachBeginOverlapOnce) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    auto* off = player->AddComponent<EnterLog>();  // a disabled component hears nothing
    off->log = &enters;
    off->SetEnabled(false);
    Volume("MoveTrigger", 10.f);
    Step();
    EXPECT_TRUE(enters.empty());
    for (float z : {5.f, 9.5f, 10.f, 10.5f}) {  // into the volume and on within it
        MoveTo(player, z);
        Step();
    }
    EXPECT_EQ(enters, (Names{"Player<-MoveTrigger", "MoveTrigger<-Player"}));
}

TEST_F(TriggerTest, LeavingAndComingBackEntersAgain) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Volume("EnteringTrigger", 10.f);
    for (float z : {10.f, 10.f, 20.f, 20.f, 10.f, 10.f}) {
        MoveTo(player, z);
        Step();
    }
    EXPECT_EQ(enters, (Names{"Player<-EnteringTrigger", "EnteringTrigger<-Player",
                             "Player<-EnteringTrigger", "EnteringTrigger<-Player"}));
}

TEST_F(TriggerTest, AFastBodyAtALowFrameRateEntersAThinVolume) {
    // Hard difficulty speed and more, at 10 frames a second: 60 units a frame, 5 fixed steps.
    struct Mover : Component {
        void Update() override { transform().Translate({0, 0, 600.f * 0.1f}); }
    };
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    player->AddComponent<Mover>();
    Volume("EndTrigger", 90.f, 0.1f);
    for (int i = 0; i < 4; ++i) rt.Frame(0.1f);
    ASSERT_GT(player->transform().position().z, 150.f);
    EXPECT_EQ(enters, (Names{"Player<-EndTrigger", "EndTrigger<-Player"}));
}

TEST_F(TriggerTest, VolumesPassedInOneStepAreEnteredInTheOrderOfTheWay) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Volume("far", 40.f, 0.5f);  // enabled first, met second
    Volume("near", 20.f, 0.5f);
    Step();
    MoveTo(player, 60.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-near", "near<-Player", "Player<-far", "far<-Player"}));
    // Going back passes them the other way round.
    enters.clear();
    MoveTo(player, 0.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-far", "far<-Player", "Player<-near", "near<-Player"}));
}

TEST_F(TriggerTest, AHandlerThatDeactivatesTheOtherObjectStopsItsDeliveries) {
    // The reveal volume's kind of handler: it switches off what it touches.
    struct Deactivator : Component {
        void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
    };
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    player->AddComponent<Deactivator>();
    Volume("first", 10.f, 0.5f);
    Volume("second", 20.f, 0.5f);
    Step();
    MoveTo(player, 30.f);
    Step();
    // Each volume is switched off by the player's second component, before it hears of the
    // player itself.
    EXPECT_EQ(enters, (Names{"Player<-first", "Player<-second"}));
    EXPECT_FALSE(GameObject::Find("first"));
    EXPECT_EQ(physics.ColliderCount(), 1);
}

TEST_F(TriggerTest, AHandlerThatDisablesALaterColliderSkipsItsEntry) {
    struct DisableOther : Component {
        Collider* target = nullptr;
        void OnTriggerEnter(Collider&) override {
            if (target) target->SetEnabled(false);
        }
    };
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Volume("first", 10.f, 0.5f);
    auto* second = Volume("second", 20.f, 0.5f);
    player->AddComponent<DisableOther>()->target = second;
    Step();
    MoveTo(player, 30.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-first", "first<-Player"}));
}

TEST_F(TriggerTest, AHandlerThatRecyclesABlockSkipsTheEntriesOfItsOldPlace) {
    // The move trigger's handler parks the block ahead and lays it out again further on, while
    // entries of that block's volume from the same step are still to be delivered.
    struct Recycler : Component {
        GameObject* block = nullptr;
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject().name() != "MoveTrigger") return;
            block->SetActive(false);
            block->transform().SetPosition({0, 0, 900});
            block->SetActive(true);
        }
    };
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Volume("MoveTrigger", 10.f, 0.5f);
    auto* block = GameObject::Create("block");
    auto* next = Box("EnteringTrigger", {0, 0, 20}, {40, 10, 0.5f}, true, block);
    Listen(&next->gameObject());
    player->AddComponent<Recycler>()->block = block;
    Step();
    MoveTo(player, 30.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-MoveTrigger", "MoveTrigger<-Player"}));
    EXPECT_EQ(next->transform().position().z, 920.f);
    // Met again where it now lies.
    enters.clear();
    MoveTo(player, 920.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-EnteringTrigger", "EnteringTrigger<-Player"}));
}

TEST_F(TriggerTest, AHandlerThatMovesTheOtherVolumeAwayStillHearsOfItOnce) {
    struct Mover : Component {
        void OnTriggerEnter(Collider& other) override {
            other.transform().SetPosition({0, 0, 5000});
        }
    };
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    auto* v = Volume("JumpTrigger", 10.f);
    player->AddComponent<Mover>();
    Step();
    MoveTo(player, 10.f);
    Step();
    Step();
    EXPECT_EQ(enters, (Names{"Player<-JumpTrigger", "JumpTrigger<-Player"}));
    EXPECT_EQ(v->transform().position().z, 5000.f);
}

TEST_F(TriggerTest, ADestroyedVolumesSlotServesANewOne) {
    Body("Player", {0, 0, 0}, 1.f);
    auto* old = Volume("old", 0.f);
    Step();
    Destroy(&old->gameObject());
    Step();
    // A new volume on the player: a new pair, however the world reuses its place.
    Volume("new", 0.f);
    Step();
    Step();
    EXPECT_EQ(enters, (Names{"Player<-old", "old<-Player", "Player<-new", "new<-Player"}));
}

TEST_F(TriggerTest, WithoutItsRigidbodyAnObjectIsStatic) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    auto* body = player->GetComponent<Rigidbody>();
    Volume("between", 50.f);
    Step();
    body->SetEnabled(false);
    MoveTo(player, 50.f);
    Step();
    EXPECT_TRUE(enters.empty());  // a static collider and a static volume
    // A body again, from where it is now: entered by overlap, not by the way it came.
    MoveTo(player, 100.f);
    body->SetEnabled(true);
    Step();
    EXPECT_TRUE(enters.empty());
    MoveTo(player, 50.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-between", "between<-Player"}));
}

TEST_F(TriggerTest, ABodyBroughtBackElsewhereDoesNotSweepFromWhereItWas) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Volume("between", 50.f);
    Step();
    player->SetActive(false);
    MoveTo(player, 100.f);
    Step();
    player->SetActive(true);
    Step();
    Step();
    EXPECT_TRUE(enters.empty());
    // From there on it sweeps again.
    MoveTo(player, 0.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-between", "between<-Player"}));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndABodyEnter) {
    // Two static volumes overlapping each other, a solid item inside one, a solid body touching
    // a solid obstacle: none of these pairs is reported.
    Volume("volumeA", 10.f);
    Volume("volumeB", 10.5f);
    Listen(&Sphere("coin", {0, 0, 10}, 0.5f)->gameObject());
    Body("Player", {0, 0, 0}, 1.f);
    Listen(&Sphere("obstacle", {0, 0, 1}, 0.5f)->gameObject());
    Step();
    Step();
    EXPECT_TRUE(enters.empty());
}

TEST_F(TriggerTest, ATriggerBodyRevealsSolidItems) {
    // The reveal volume ahead of the player: a trigger body, meeting solid item colliders.
    auto* reveal = Body("SpawnTrigger", {0, 0, 0}, 3.f, /*trigger=*/true);
    Listen(&Sphere("coin", {0, 0, 20}, 0.5f)->gameObject());
    Listen(&Box("obstacle", {6, 0, 30}, {2, 2, 2})->gameObject());
    Step();
    MoveTo(reveal, 40.f);  // passes the coin; the obstacle lies beside the way
    Step();
    EXPECT_EQ(enters, (Names{"SpawnTrigger<-coin", "coin<-SpawnTrigger"}));
}

TEST_F(TriggerTest, TwoBodiesMeetingAreOnePair) {
    auto* player = Body("Player", {0, 0, 0}, 1.f);
    Body("SpawnTrigger", {0, 0, 10}, 2.f, /*trigger=*/true);
    Step();
    MoveTo(player, 9.f);
    Step();
    EXPECT_EQ(enters, (Names{"Player<-SpawnTrigger", "SpawnTrigger<-Player"}));
}

TEST_F(TriggerTest, ChildCollidersMoveWithTheirParentsBody) {
    // The player's body sits on the root; its collider on a child, as a prefab has it.
    auto* player = GameObject::Create("Player");
    player->AddComponent<Rigidbody>();
    Sphere("Float", {0, 0, 0}, 1.f, false, player);
    Listen(&player->FindChild("Float")->transform().gameObject());
    auto* v = Volume("JumpTrigger", 10.f);
    EXPECT_EQ(player->FindChild("Float")->GetComponent<SphereCollider>()->attachedRigidbody(),
              player->GetComponent<Rigidbody>());
    EXPECT_EQ(v->attachedRigidbody(), nullptr);
    Step();
    MoveTo(player, 20.f);
    Step();
    EXPECT_EQ(enters, (Names{"Float<-JumpTrigger", "JumpTrigger<-Float"}));
}

TEST_F(TriggerTest, AVolumePlacedOnTheBodyIsEntered) {
    // A pooled block laid out where the player already is.
    Body("Player", {0, 0, 0}, 1.f);
    auto* v = Volume("EnteringTrigger", -100000.f);
    Step();
    v->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(enters, (Names{"Player<-EnteringTrigger", "EnteringTrigger<-Player"}));
}

}  // namespace
}  // namespace physics_test
