// Jelbo's build: the hierarchy the player controller and the camera rely on, and its animators'
// states and triggers doing what a run asks of them.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/json_file.hpp"
#include "game/world/jelbo.hpp"
#include "game/world/jelbo_animations.hpp"

using namespace engine;
namespace jelbo = world::jelbo;

namespace {

// Builds the character into a live runtime and checks the result: its hierarchy and materials
// first, then its animators as frames are run. SetUp fills `parts`, and the tests reach the
// character through those handles instead of searching by name. The animation tests run a frame,
// set a trigger or play a state, run more frames, then compare state names and transforms. Two
// tests at the end of the chain need no fixture: one holds the dive's constants against the pool's
// block file, the other compares the coarse meshes with the close-up ones.
class JelboTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = GameObject::Create("Player");
        parts = world::BuildJelbo(*player);
    }
    // Steps whole frames, so a time between frames rounds up: 0.11 s at 60 frames a second runs
    // seven. Zero or a negative time runs none.
    void Seconds(float s, float dt = 1.f / 60.f) {
        for (float t = 0; t < s; t += dt) rt.Frame(dt);
    }
    // Returns an owned copy, so a name taken before further frames can still be compared after
    // them.
    std::string StateOf(const Animator* a) const {
        return std::string(a->GetCurrentAnimatorStateInfo(0).name);
    }

    // Declared ahead of `parts`: members are destroyed in reverse order, so the runtime outlives
    // the handles into it.
    Runtime rt;
    GameObject* player = nullptr;
    world::JelboParts parts;
};

TEST_F(JelboTest, HierarchyGivesTheControllerAndCameraWhatTheyUse) {
    EXPECT_FLOAT_EQ(player->transform().localScale().x, jelbo::kNormalScale);
    ASSERT_TRUE(parts.animatedParent && parts.floatAnimator && parts.lowAnimator);
    // Child order matters here, not just parentage: another child built ahead of the animated
    // parent, or ahead of the body inside it, fails these two checks.
    EXPECT_EQ(&player->GetChild(0)->transform(), &parts.animatedParent->transform())
        << "the player's first child is the animated parent";
    EXPECT_EQ(parts.animatedParent->transform().GetChild(0), parts.flyingBody)
        << "whose first child is the body that flies";
    EXPECT_TRUE(parts.floatAnimator->transform().parent()) << "the hit straightens its parent";
    EXPECT_TRUE(parts.lowAnimator->transform().parent());
    // The child in use is the one at index 1, so two is the least count that will do. The coin
    // test reads the same child as the torso.
    EXPECT_GE(parts.lowAnimator->transform().childCount(), 2)
        << "the hit straightens the lower body's second child";

    // One body material for every body piece, dressed by its shoes and pants textures.
    ASSERT_TRUE(parts.bodyMaterial);
    EXPECT_TRUE(parts.bodyMaterial->HasTexture("_Shoes"));
    EXPECT_TRUE(parts.bodyMaterial->HasTexture("_Pants"));
    // Counted so that the loop cannot pass by finding no renderers. The float is left out because
    // it need not share the body material.
    int bodyPieces = 0;
    for (MeshRenderer* r : player->GetComponentsInChildren<MeshRenderer>()) {
        if (r == parts.floatRenderer) continue;
        EXPECT_EQ(r->sharedMaterial(), parts.bodyMaterial) << r->gameObject().name();
        ++bodyPieces;
    }
    EXPECT_GE(bodyPieces, 4);
    ASSERT_TRUE(parts.floatRenderer && parts.floatRenderer->mesh);

    // The accessory sits on top of the head, above every body piece but the hair.
    ASSERT_TRUE(parts.accessoryAnchor);
    EXPECT_GT(parts.accessoryAnchor->position().y, 8.f);
    EXPECT_LT(parts.accessoryAnchor->position().y, 12.f);
    // The float's rim lies where the pickup cast (2 units) reaches a coin (3.2 units).
    const float rim =
        parts.floatRenderer->mesh->boundsMax.x * parts.floatRenderer->transform().lossyScale().x;
    // The mesh bound is local, so it is multiplied by the world scale first. The rim may then lie
    // between 4.6 and 5.8 units.
    EXPECT_NEAR(rim, 2.f + 3.2f, 0.6f);
    ASSERT_TRUE(parts.normalPos && parts.verticalLoopPos);
    EXPECT_NEAR(parts.normalPos->position().y, 85.f, 1e-3);
    EXPECT_NEAR(parts.normalPos->position().z, -74.f, 1e-3);
}

TEST_F(JelboTest, EveryAnimatorHoldsTheStatesARunNames) {
    struct Case {
        const Animator* animator;
        std::string_view state;
    };
    const Case cases[] = {
        {parts.animatedParent, jelbo::kIdle},         {parts.animatedParent, "Jelbo_jump_Piscina"},
        {parts.animatedParent, jelbo::kJumpState},    {parts.floatAnimator, jelbo::kIdle},
        {parts.floatAnimator, jelbo::kDeadState},     {parts.floatAnimator, jelbo::kUpsideState},
        {parts.floatAnimator, jelbo::kDownsideState}, {parts.lowAnimator, jelbo::kIdle},
        {parts.lowAnimator, "Jelbo_Shock"},           {parts.lowAnimator, "Jelbo_Shock_2"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.animator->HasState(0, c.state))
            << c.animator->gameObject().name() << " " << c.state;
    rt.Frame(1.f / 60.f);
    for (const Animator* a : {parts.animatedParent, parts.floatAnimator, parts.lowAnimator})
        EXPECT_EQ(StateOf(a), jelbo::kIdle) << a->gameObject().name() << " starts idle";
}

TEST_F(JelboTest, TriggersLeadToTheirStatesAndFlipsComeBackToRest) {
    struct Case {
        Animator* animator;
        const char* trigger;
        std::string_view state;
        bool returnsToIdle;
    };
    // Three cases share the float's animator, so each flip has to be back at idle before the next
    // case. Dead stays in its state and therefore comes last.
    const Case cases[] = {
        {parts.animatedParent, "Jump", jelbo::kJumpState, true},
        {parts.floatAnimator, "Upside", jelbo::kUpsideState, true},
        {parts.floatAnimator, "Downside", jelbo::kDownsideState, true},
        {parts.floatAnimator, "Dead", jelbo::kDeadState, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        rt.Frame(1.f / 60.f);
        c.animator->SetTrigger(c.trigger);
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(StateOf(c.animator), c.state);
        // The length is read while the triggered state is current. The extra 0.1 s carries the
        // animator past the clip's end, where a flip must have left its state and Dead must still
        // hold it.
        Seconds(c.animator->GetCurrentAnimatorStateInfo(0).length + 0.1f);
        EXPECT_EQ(StateOf(c.animator), c.returnsToIdle ? jelbo::kIdle : c.state);
        if (c.returnsToIdle) {
            // Idle again: the twirl's full turn or the flip leaves no lasting tilt.
            glm::quat q = c.animator->transform().localRotation();
            // w is the cosine of half the angle, so 0.99 allows a tilt of about 16 degrees. A full
            // turn can end at w = -1, which is the same orientation, hence the absolute value.
            EXPECT_GT(std::fabs(q.w), 0.99f);
        }
    }
}

TEST_F(JelboTest, JumpArcsOverTheGapAndLandsWhereItLeft) {
    rt.Frame(1.f / 60.f);
    const float rest = parts.flyingBody->position().y;
    parts.animatedParent->SetTrigger("Jump");
    float peak = rest;
    for (float t = 0; t < jelbo::kJumpLength; t += 1.f / 60.f) {
        rt.Frame(1.f / 60.f);
        peak = std::max(peak, parts.animatedParent->transform().position().y);
    }
    Seconds(0.2f);
    // The parent's height includes the player's own height and the scaled pivot; with both taken
    // off, what remains is the rise of the jump. The 2 units of slack allow for a top that falls
    // between two frames.
    EXPECT_NEAR(peak - player->transform().position().y -
                    world::jelbo_animations::kPivotHeight * jelbo::kNormalScale,
                jelbo::kJumpHeight, 2.f);
    EXPECT_EQ(StateOf(parts.animatedParent), jelbo::kIdle);
    EXPECT_NEAR(parts.flyingBody->position().y, rest, 1e-3);
    // At 230 units a second, 897 units take 3.9 s.
    EXPECT_NEAR(jelbo::kJumpLength * 230.f, 897.f, 1.f) << "as long as the block takes to ride";
}

TEST_F(JelboTest, JumpPoolReachesThePoolDiveAndEndsInTheWater) {
    rt.Frame(1.f / 60.f);
    const float rest = parts.flyingBody->position().y;
    const float pivot = parts.animatedParent->transform().position().y;
    parts.animatedParent->SetTrigger("JumpPool");
    rt.Frame(1.f / 60.f);
    AnimatorStateInfo dive = parts.animatedParent->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(dive.IsName("Jelbo_jump_Piscina"));
    EXPECT_GE(dive.length, 1.5f);
    EXPECT_LE(dive.length, 2.5f);
    EXPECT_FALSE(dive.loop);
    // It meets the water as the pool's splash goes up, not before (measured at the animated
    // parent: the splat's squash about the character's middle lifts the body a little).
    const auto below = [&] { return pivot - parts.animatedParent->transform().position().y; };
    // Stops just short of the landing. The half frame keeps the count off a frame boundary: a
    // landing 60 frames in gives 57.5, which runs 58, and the frame already run after the trigger
    // makes 59. The three frames that follow cross the landing.
    Seconds(jelbo::kPoolDiveLanding - 2.5f / 60.f);
    EXPECT_GT(below(), 0.f);
    EXPECT_LT(below(), jelbo::kPoolDiveDrop);
    Seconds(3.f / 60.f);
    EXPECT_GE(below(), jelbo::kPoolDiveDrop);
    // Runs on to about a second after the dive clip's end, so the floating state has to be reached
    // without another trigger.
    Seconds(dive.length + 1.f - jelbo::kPoolDiveLanding);
    EXPECT_EQ(StateOf(parts.animatedParent), jelbo::kPoolFloatState) << "it stays afloat";
    // Six samples spread over 2.4 s catch the bob at different heights; a single one could happen
    // to fall on its middle.
    for (int i = 0; i < 6; ++i) {
        Seconds(0.4f);
        EXPECT_NEAR(rest - parts.flyingBody->position().y, jelbo::kPoolDiveDrop, 0.6f)
            << "bobbing on the surface";
    }
}

// The dive is timed and sized on the pool of the game's block design: it must meet the water
// where the pool's splash goes up, and float on it.
TEST(JelboPoolDive, MeetsThePoolsWaterWhereItsSplashGoesUp) {
    // Reads the block file from the source tree, so a change to the pool's depth, trigger or
    // splash there fails here until the dive's constants follow.
    const BlockDesignDescription pool = content::ReadBlockDesign(
        content::LoadJsonFile(FLOATWELL_SOURCE_DIR "/content/blocks/pool.json"), "pool.json");
    const BlockTriggerDescription* jump = pool.Trigger(BlockTrigger::JUMP);
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(pool.poolDepth, jelbo::kPoolDiveDrop);
    // Distance from the jump trigger to the splash, divided by 230 units a second, gives the
    // travel time. One frame of slack is about 3.8 units of track.
    EXPECT_NEAR((pool.splashZ - jump->at.z) / 230.f, jelbo::kPoolDiveLanding, 1.f / 60.f);
}

TEST_F(JelboTest, ACoinSquashesTheLowerBodyAndItSettlesBack) {
    for (std::string_view shock : {"Jelbo_Shock", "Jelbo_Shock_2"}) {
        SCOPED_TRACE(shock);
        Transform& torso = *parts.lowAnimator->transform().GetChild(1);
        rt.Frame(1.f / 60.f);
        parts.lowAnimator->Play(shock, 0, 0.f);
        // Keeps the lowest height scale seen in the first 0.2 s, so the test does not depend on
        // which frame holds the deepest squash.
        float squash = 1.f;
        for (int i = 0; i < 12; ++i) {
            rt.Frame(1.f / 60.f);
            squash = std::min(squash, torso.localScale().y);
        }
        EXPECT_LT(squash, 0.9f);
        Seconds(0.6f);
        EXPECT_EQ(StateOf(parts.lowAnimator), jelbo::kIdle);
        EXPECT_NEAR(torso.localScale().x, 1.f, 0.01f);
    }
}

}  // namespace

// In a run the pieces are cut coarser for the camera far behind, to the same outline.
TEST(JelboMeshes, TheRunsPiecesHaveFewerTrianglesAndTheSameShape) {
    using namespace world::jelbo_meshes;
    const struct {
        const char* name;
        engine::MeshPtr (*make)(Detail);
    } pieces[] = {
        {"hips", Hips}, {"torso", Torso}, {"head", Head}, {"arm", Arm}, {"float", FloatRing}};
    for (const auto& piece : pieces) {
        engine::MeshPtr closeUp = piece.make(Detail::CLOSE_UP), run = piece.make(Detail::RUN);
        // Three indices make a triangle, so the run's piece must have less than half the
        // triangles: under 500 where the close-up has 1000.
        EXPECT_LT(run->indices.size() * 2, closeUp->indices.size()) << piece.name;
        const glm::vec3 size = closeUp->boundsMax - closeUp->boundsMin;
        for (int axis = 0; axis < 3; ++axis) {
            // The slack is a twentieth of the piece's own size on that axis, so small and large
            // pieces are held to the same relative outline: 0.5 units for a piece 10 wide.
            EXPECT_NEAR(run->boundsMin[axis], closeUp->boundsMin[axis], size[axis] * 0.05f)
                << piece.name << " axis " << axis;
            EXPECT_NEAR(run->boundsMax[axis], closeUp->boundsMax[axis], size[axis] * 0.05f)
                << piece.name << " axis " << axis;
        }
    }
}
