// The block levels manager as a component: start-up and the flying objects of a run.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/audio_song_lengths.hpp"
#include "game/level/block_levels_manager.hpp"
#include "level_test_support.hpp"

using namespace level_test;

namespace {

// A run of 100 blocks is estimated at 100 s.
struct PlayerAhead : SecondPerBlock {
    bool player = true;
    bool HasPlayer() const override { return player; }
    glm::vec3 PlayerPosition() const override { return {3.f, 1.f, 100.f}; }
};

class ManagerTest : public ::testing::Test {
protected:
    // Declared first because members are set up in this order: the game objects below are created
    // while the runtime exists, and it is destroyed after the environment.
    engine::Runtime rt;
    PlayerAhead env;
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    BlockLevelsManager* manager = managers->AddComponent<BlockLevelsManager>();
    engine::GameObject* templates = engine::GameObject::Create("Templates");

    ManagerTest() {
        rt.AddSystem<engine::AnimatorSystem>();
        // The originals hang under an inactive parent, so they are not shown or played themselves.
        // The copies the manager makes go under `managers`, which is where Copies looks for them.
        templates->SetActive(false);
        manager->Init();
        manager->SetEnvironment(&env);
        // The list has to be filled before AfterManagersInit, which builds blockLevels from it;
        // CurrentBlockLevel below needs that to have happened.
        manager->easyBlockLevels = {LevelWith(ConfigWithUnits(30))};
        manager->AfterManagersInit();
        manager->currentLevelIndex = 0;
        manager->levelBlockPartsDataInfo.resize(100);
        manager->CurrentBlockLevel()->timesToFlyingObjectsAppearInLevel = 2;
    }
    // This body runs before the members are destroyed, so the manager is cleared while the runtime
    // and the environment it points to still exist.
    ~ManagerTest() override { manager->Clear(); }

    // Every kind gets the same template.
    void UseTemplate(engine::GameObject* t) {
        // The kind of a flying object is drawn at random, so a kind left without a template would
        // make the tests depend on the draw.
        for (int k = 0; k < kFlyingObjectTypeCount; ++k)
            manager->flyingObjectScriptable.flyingObjectInfo[static_cast<FlyingObjectType>(k)]
                .templates = {t};
    }
    engine::GameObject* Template(const char* name, float animationSeconds) {
        auto* t = engine::GameObject::Create(name, templates);
        // A length of 0 gives a template without an Animator. Otherwise the Animator sits on a
        // child, so the manager has to look for it below the copy's root.
        if (animationSeconds > 0) {
            auto* child = engine::GameObject::Create("body", t);
            auto controller = std::make_shared<engine::AnimatorController>();
            engine::AnimatorLayerDef layer;
            layer.defaultState = "Fly";
            engine::AnimatorStateDef fly;
            fly.name = "Fly";
            fly.length = animationSeconds;
            layer.states.push_back(fly);
            controller->layers.push_back(layer);
            child->AddComponent<engine::Animator>()->SetController(controller);
        }
        return t;
    }
    std::vector<engine::GameObject*> Copies() const {
        std::vector<engine::GameObject*> out;
        // An object that was asked to go can still be among the children for a while, so it is not
        // counted.
        for (auto& c : managers->children())
            if (!c->IsDestroyRequested()) out.push_back(c.get());
        return out;
    }
    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame: 24.9 s is 1494 frames even if the float
        // product falls just short of it.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) rt.Frame(1.f / 60.f);
    }
};

TEST_F(ManagerTest, StartUpBuildsTheLevelsAndTracksOneTouch) {
    EXPECT_EQ(BlockLevelsManager::Instance(), manager);
    EXPECT_EQ(manager->blockLevels.size(), 1u);
    EXPECT_FALSE(rt.input().multiTouchEnabled);
}

TEST_F(ManagerTest, FlyingObjectsShowAtTheirShareOfTheRunAheadOfThePlayer) {
    UseTemplate(Template("Zepelin", 2.f));
    manager->PrepareFlyingObjects();
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    // The copies are made up front and kept inactive until their time comes.
    for (auto* c : copies) EXPECT_FALSE(c->activeSelf());

    // 24.9 s, and then 25.1 s, lie on either side of the first object's time, a quarter of the 100
    // s run.
    RunSeconds(24.9f);
    EXPECT_FALSE(copies[0]->activeSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(copies[0]->activeSelf());
    EXPECT_FALSE(copies[1]->activeSelf());
    const glm::vec3 at = copies[0]->transform().position();
    // The player stands at z 100 and x 3, so the object appears 60 ahead of the player and in line
    // with it.
    EXPECT_FLOAT_EQ(at.z, 160.f);
    EXPECT_FLOAT_EQ(at.x, 3.f);

    // Its animation plays through once, then it goes.
    RunSeconds(2.2f);
    // At 27.3 s the two-second flight that began at 25 s is over. The copy left is the second one,
    // which waits for 50 s.
    EXPECT_EQ(Copies().size(), 1u);
    RunSeconds(23.f);  // 50.3 s
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(Copies()[0]->activeSelf());
}

TEST_F(ManagerTest, AFlyingObjectWithoutAnimatorGoesAsSoonAsItIsShown) {
    UseTemplate(Template("Plane", 0.f));
    manager->CurrentBlockLevel()->timesToFlyingObjectsAppearInLevel = 1;
    manager->PrepareFlyingObjects();
    ASSERT_EQ(Copies().size(), 1u);
    RunSeconds(34.f);  // 1/3 of 100 s
    // With no animation to wait for, the object is gone in the short time between its third of the
    // run, about 33.3 s, and 34 s.
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ManagerTest, ResettingTheRunCancelsPendingFlyingObjects) {
    UseTemplate(Template("Balloon", 1.f));
    manager->PrepareFlyingObjects();
    // The waiting copies exist already, so the reset has to remove them as well as stop the
    // routines that would show them.
    manager->ResetRunState();
    RunSeconds(0.1f);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(rt.RunningRoutineCount(), 0);
}

TEST_F(ManagerTest, WithoutAPlayerNothingIsShownAndNothingIsKept) {
    env.player = false;
    UseTemplate(Template("Balloon", 1.f));
    manager->PrepareFlyingObjects();
    RunSeconds(0.1f);
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ManagerTest, APlayerGoneBeforeItsTimeShowsNothingAndKeepsNothing) {
    UseTemplate(Template("Balloon", 1.f));
    manager->PrepareFlyingObjects();
    RunSeconds(10.f);
    env.player = false;  // the run was left for the menu
    RunSeconds(15.5f);   // past the first one's 25 s, within its one-second flight
    // The first object is given up at its time, without waiting out a flight that never began. The
    // one left is the second, still hidden.
    EXPECT_EQ(Copies().size(), 1u);
    for (auto* c : Copies()) EXPECT_FALSE(c->activeSelf());
    // 55.5 s in all, past the second object's 50 s, which finds no player either.
    RunSeconds(30.f);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(rt.RunningRoutineCount(), 0);
}

TEST_F(ManagerTest, MissingTemplatesAreReported) {
    engine::LogCapture log;
    manager->PrepareFlyingObjects();
    EXPECT_TRUE(Copies().empty());
    // The level asks for two flying objects and no kind has a template, which gives two lines in
    // the log.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace

namespace {

class FixedLength : public SongLengthSource {
public:
    // The value depends on the level, so a test can tell both that the catalogue answered and for
    // which level it was asked.
    float SongLengthSeconds(int levelIndex) const override { return 100.f + levelIndex; }
};

TEST(SongLengths, TheLoadedClipWinsOverTheCatalogue) {
    engine::Runtime rt;
    const FixedLength catalogue;
    const AudioClipSongLengths lengths(&catalogue);
    EXPECT_FLOAT_EQ(lengths.SongLengthSeconds(1), 101.f);  // no audio manager yet

    auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    audio->Init();
    auto list = std::make_shared<ScriptableMusic>();
    list->music.resize(2);
    // A level's index picks the song by its place in this list, and the clip is then looked up by
    // the song's id.
    list->music[0].id = MusicID::CANNONBALL;
    list->music[1].id = MusicID::HIGH_DIVE;
    audio->musicAsset = list;
    // 2500 samples at 1000 a second last 2.5 s, far from the catalogue's 100 s for level 0, so it
    // is plain which of the two answered.
    audio->music[MusicID::CANNONBALL] =
        std::make_shared<engine::AudioClip>("cannonball", 1, 1000, std::vector<int16_t>(2500));
    EXPECT_FLOAT_EQ(lengths.SongLengthSeconds(0), 2.5f);
    EXPECT_FLOAT_EQ(lengths.SongLengthSeconds(1), 101.f);  // its clip is not loaded
    EXPECT_FLOAT_EQ(lengths.SongLengthSeconds(7), 107.f);  // outside the song list
    audio->Clear();
}

}  // namespace
