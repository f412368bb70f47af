// The run's flying objects as authored: each kind, copied by the block levels manager, flies its
// line ahead of and above the player and is removed when its flight has played through.

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/line_follower.hpp"
#include "game/world/flying_object_templates.hpp"
#include "tests/level/level_test_support.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr glm::vec3 kPlayer{0.f, 10.f, 1000.f};

// Three straight blocks of one second each: a run estimated at 3 s, so one object shows at 1 s.
struct ShortRun : level_test::SecondPerBlock {
    bool HasPlayer() const override { return true; }
    glm::vec3 PlayerPosition() const override { return kPlayer; }
};

class FlyingObjectsTest : public ::testing::TestWithParam<FlyingObjectType> {
protected:
    engine::Runtime rt;
    engine::LogCapture log;
    ShortRun env;
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    BlockLevelsManager* manager = managers->AddComponent<BlockLevelsManager>();

    FlyingObjectsTest() {
        rt.AddSystem<engine::AnimatorSystem>();
        manager->Init();
        manager->SetEnvironment(&env);
        manager->easyBlockLevels = {level_test::LevelWith(level_test::ConfigWithUnits(30))};
        manager->AfterManagersInit();
        manager->currentLevelIndex = 0;
        manager->levelBlockPartsDataInfo.resize(3);
        manager->CurrentBlockLevel()->timesToFlyingObjectsAppearInLevel = 1;
        world::InstallFlyingObjects(*manager);
        // Whatever kind is drawn, the kind under test flies.
        auto chosen = manager->flyingObjectScriptable.flyingObjectInfo[GetParam()].templates;
        for (int k = 0; k < kFlyingObjectTypeCount; ++k)
            manager->flyingObjectScriptable.flyingObjectInfo[static_cast<FlyingObjectType>(k)]
                .templates = chosen;
    }
    ~FlyingObjectsTest() override { manager->Clear(); }

    std::vector<engine::GameObject*> Copies() const {
        std::vector<engine::GameObject*> out;
        for (auto& c : managers->children())
            if (!c->IsDestroyRequested() && c->name() != "OvniTemplates") out.push_back(c.get());
        return out;
    }
    void Seconds(float s) {
        for (int k = 0, n = static_cast<int>(s / kFrame + 0.5f); k < n; ++k) rt.Frame(kFrame);
    }
};

TEST_P(FlyingObjectsTest, EveryTemplateHasItsLineItsFollowerAndAFlightThatEnds) {
    const auto& templates = manager->flyingObjectScriptable.flyingObjectInfo[GetParam()].templates;
    ASSERT_EQ(templates.size(), 1u);
    const engine::GameObject* t = templates.front().Get();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->activeInHierarchy());
    const auto* follower = t->GetComponentInChildren<LineFollower>(true);
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(follower->lineToFollow, nullptr);
    EXPECT_GE(follower->lineToFollow->positionCount(), 2);
    EXPECT_TRUE(follower->justOnce);
    EXPECT_NE(t->GetComponentInChildren<engine::Animator>(true), nullptr);
}

TEST_P(FlyingObjectsTest, ACopyFliesAheadAndAboveThePlayerThenGoes) {
    manager->PrepareFlyingObjects();
    ASSERT_EQ(Copies().size(), 1u);
    engine::GameObject* copy = Copies().front();
    Seconds(1.1f);
    ASSERT_TRUE(copy->activeSelf());
    const auto* follower = copy->GetComponentInChildren<LineFollower>();
    ASSERT_NE(follower, nullptr);
    const glm::vec3 start = follower->transform().position();
    Seconds(2.f);
    const glm::vec3 later = follower->transform().position();
    // It keeps up with a rider of 230 a second and stays well above the slide.
    EXPECT_GT(later.z - start.z, 2.f * 200.f);
    EXPECT_GT(later.y, kPlayer.y + 30.f);
    EXPECT_GT(later.z, kPlayer.z + 2.f * 230.f);

    // Its flight lasts well under the ten seconds a line of ~2000 at 240+ takes at most.
    Seconds(10.f);
    EXPECT_TRUE(Copies().empty());
    int shows = 0, goes = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.rfind("Flying object ", 0) != 0) continue;
        shows += line.text.ends_with(" shows");
        goes += line.text.ends_with(" goes");
    }
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(goes, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlyingObjectsTest,
                         ::testing::Values(FlyingObjectType::ZEPPELIN,
                                           FlyingObjectType::HOT_AIR_BALLOON,
                                           FlyingObjectType::AIRPLANE),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
