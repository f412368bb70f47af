/*
 * Steps a Runtime frame by frame and checks what tweens, sequences and an animator leave behind in
 * plain variables and transforms. Time moves only through Frames, so a moment in a test is a count
 * of 0.1 s frames. The first frame after a start shows the starting value, which puts n frames at
 * (n - 1) * 0.1 s.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/tween.hpp"
#include "engine/core/game_object.hpp"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
    Runtime rt;
};

TEST_F(TweenTest, ValueMovesWithTheCurveAndEndsExactly) {
    float v = 2;
    // Linear from 2 to 4 over 1 s: 1 + 5 frames make 0.5 s, so the value is 2 + 2 * 0.5 = 3. Ten
    // more frames reach 1.5 s, and it must stop at 4.
    auto t = tween::To([&] { return v; }, [&](const float& x) { v = x; }, 4.f, 1.f)->SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(v, 2) << "the first advance shows the start";
    Frames(5);
    EXPECT_NEAR(v, 3, 1e-4);
    Frames(10);
    EXPECT_FLOAT_EQ(v, 4);
    EXPECT_FALSE(t->IsActive()) << "a completed tween is killed";
}

TEST_F(TweenTest, GameTimeTweensStopAtTimeScaleZeroUnscaledOnesDoNot) {
    float a = 0, b = 0;
    tween::To([&] { return a; }, [&](const float& x) { a = x; }, 1.f, 0.5f);
    tween::To([&] { return b; }, [&](const float& x) { b = x; }, 1.f, 0.5f)->SetUpdate(true);
    // Set before the first frame, so the scaled tween gets no time at all. Ten frames stand for
    // 0.9 s, longer than the 0.5 s the unscaled one needs.
    rt.time().timeScale = 0;
    Frames(10);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTest, SequencePlacesTweensAtTimesAndReadsStartsWhenReached) {
    float alpha = 0;
    auto get = [&] { return alpha; };
    auto set = [&](const float& x) { alpha = x; };
    std::vector<std::string> calls;
    auto seq = tween::Sequence();
    seq->Insert(0.5f, tween::To(get, set, 1.f, 0.5f)->SetEase(Ease::Linear));
    // Its start must be read at 2.0 s, when alpha is 1. A start read here, at insertion, would be
    // 0, and the fade from 0 to 0 would fail the checks at 2.2 s.
    seq->Insert(2.0f, tween::To(get, set, 0.f, 0.5f)->SetEase(Ease::InSine));
    seq->OnComplete([&] { calls.push_back("complete"); })->OnKill([&] { calls.push_back("kill"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
    Frames(1);
    Frames(5);  // 0.5 s
    EXPECT_FLOAT_EQ(alpha, 0);
    Frames(5);  // 1.0 s
    EXPECT_FLOAT_EQ(alpha, 1);
    Frames(12);  // 2.2 s: the fade-out starts from what the first tween left
    EXPECT_GT(alpha, 0.5f);
    EXPECT_LT(alpha, 1.f);
    Frames(5);
    EXPECT_FLOAT_EQ(alpha, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillingALinkedObjectKillsItsTween) {
    auto* go = GameObject::Create("panel");
    bool killed = false, completed = false;
    auto seq = tween::Sequence();
    seq->Insert(0, tween::LocalMove(go->transform(), {0, 5, 0}, 1.f));
    seq->SetLink(go);
    seq->OnComplete([&] { completed = true; })->OnKill([&] { killed = true; });
    Frames(2);
    // At most 0.3 s of the 1 s move have run, so a completion could only come from the kill being
    // mistaken for one.
    Destroy(go);
    Frames(2);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ATweenInsideASequenceEndsWithItsOwnLinkedObject) {
    auto* kept = GameObject::Create("kept");
    auto* gone = GameObject::Create("gone");
    bool goneKilled = false;
    auto seq = tween::Sequence();
    seq->Insert(0, tween::LocalMove(kept->transform(), {0, 5, 0}, 1.f));
    // The kill callback sits on the inner tween, so it reports the end of this move alone while
    // the sequence plays on.
    seq->Insert(0, tween::LocalMove(gone->transform(), {0, 5, 0}, 1.f)->OnKill([&] { goneKilled = true; }));
    Frames(2);
    Destroy(gone);
    Frames(3);  // writing to the destroyed transform would be a use after free
    EXPECT_TRUE(goneKilled);
    EXPECT_TRUE(seq->IsActive());
    // 2 + 3 + 10 frames make 1.4 s, past the 1 s move of the surviving object.
    Frames(10);
    EXPECT_FLOAT_EQ(kept->transform().localPosition().y, 5.f);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (const char* name : {"Linear", "OutBack", "InSine", "OutQuad", "InOutCubic", "OutBounce", "OutElastic"}) {
        auto ease = ParseEase(name);
        ASSERT_TRUE(ease) << name;
        EXPECT_FLOAT_EQ(Evaluate(*ease, 0), 0) << name;
        EXPECT_FLOAT_EQ(Evaluate(*ease, 1), 1) << name;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "out-back overshoots";
    EXPECT_LT(Evaluate(Ease::InSine, 0.5f), 0.5f);
    EXPECT_FALSE(ParseEase("Wobbly"));
}

TEST_F(TweenTest, AnimatorPlaysStatesFollowsTransitionsAndMovesChildren) {
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorLayerDef layer;
    layer.defaultState = "Idle";
    AnimatorStateDef idle{"Idle", 1, true, 1, {}, {}};
    // Two keys take y from 100 at 0 s to 0 at 0.5 s. The curve finds its object by name, so the
    // child created below must be called "Cover".
    AnimatorStateDef enter{"Enter", 0.5f, false, 1, {{"Cover", "localPosition", {{0, {0, 100, 0, 0}}, {0.5f, {0, 0, 0, 0}}}}}, {}};
    AnimatorStateDef hold{"Hold", 1, true, 1, {}, {}};
    layer.states = {idle, enter, hold};
    // The first transition leaves Enter by exit time; the second has an empty source, so the
    // trigger also works from Hold.
    layer.transitions = {{"Enter", "Hold", "", true, 1.f}, {"", "Enter", "go", false, 1.f}};
    ctrl->layers = {layer};

    auto* go = GameObject::Create("overlay");
    auto* cover = GameObject::Create("Cover", go);
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(ctrl);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");

    anim->Play("Enter", 0, 0);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle") << "Play takes effect at the animation step";
    Frames(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Enter");
    EXPECT_FLOAT_EQ(cover->transform().localPosition().y, 100);
    Frames(3);  // 0.3 s
    // 0.3 s of a 0.5 s state is 0.6, and y has come down to 100 * (1 - 0.6) = 40.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4);
    EXPECT_NEAR(cover->transform().localPosition().y, 40, 1e-3);
    Frames(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Hold") << "exit time reached";
    EXPECT_FLOAT_EQ(cover->transform().localPosition().y, 0);

    anim->SetTrigger("go");
    Frames(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Enter");
    // An unknown state name must leave the current state playing.
    anim->Play("NoSuchState");
    Frames(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Enter");
}

}  // namespace
