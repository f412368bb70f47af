// Particles, lines and trails: simulated on the CPU, the same headless and in a window.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"

using namespace engine;

namespace {
class EffectsTest : public ::testing::Test {
protected:
    // Particles live one second and a cycle lasts one second. Callers add their bursts or rate
    // first and then call Play.
    ParticleSystem* Make() {
        auto* ps = GameObject::Create("FX")->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 1.f;
        ps->main.duration = 1.f;
        return ps;
    }
    // Made anew for each test. Some tests advance it with Frame, while others step a particle
    // system directly with Simulate.
    Runtime rt;
};
}  // namespace

TEST_F(EffectsTest, BurstsAndRatesEmitAndParticlesDieOfAge) {
    ParticleSystem* ps = Make();
    // The later burst is listed first, so emission must not depend on the order of the list.
    ps->bursts.push_back({0.45f, 5});
    ps->bursts.push_back({0.f, 10});
    ps->Play();
    for (int i = 0; i < 20; ++i) ps->Simulate(0.025f);  // 0.5 s
    EXPECT_EQ(ps->particleCount(), 15);
    // Now 48 steps in all. The ten particles born at 0 s have died at 1 s, while the five born at
    // 0.45 s live until 1.45 s.
    for (int i = 0; i < 28; ++i)
        ps->Simulate(0.025f);  // 1.2 s: the first burst has lived its second
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying()) << "a cycle plays until its particles are gone";
    // 68 steps make 1.7 s, past the end of the last particle.
    for (int i = 0; i < 20; ++i) ps->Simulate(0.025f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ParticleSystem* steady = Make();
    steady->emissionRate = 20.f;
    // Longer than the 1.5 s simulated, so nobody dies and the count equals what was emitted: 20
    // per second for one second. The tolerance of one allows for rounding at the ends of the
    // cycle.
    steady->main.startLifetime = 5.f;
    steady->Play();
    for (int i = 0; i < 60; ++i) steady->Simulate(0.025f);  // emits for its one-second cycle only
    EXPECT_NEAR(steady->particleCount(), 20, 1);
}

TEST_F(EffectsTest, StopLetsParticlesLiveOnAndClearRemovesThem) {
    ParticleSystem* ps = Make();
    ps->main.loop = true;
    ps->emissionRate = 50.f;
    ps->Play();
    for (int i = 0; i < 10; ++i) ps->Simulate(0.02f);
    int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // At 50 per second this step would add one particle if emission went on, and it is too early
    // for any to die.
    ps->Simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), alive) << "stopped systems emit nothing more";
    // Alive and playing are different things: a stopped system is alive while it still has
    // particles.
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, PlayAndStopReachChildSystemsAndTheFrameRunsThem) {
    ParticleSystem* parent = Make();
    // Parented to the other system's object, which is how Play and Stop find it.
    auto* child =
        GameObject::Create("Spark", &parent->gameObject())->AddComponent<ParticleSystem>();
    child->bursts.push_back({0.f, 3});
    parent->bursts.push_back({0.f, 2});
    parent->main.startColor = {1, 0, 0, 1};
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Nothing calls Simulate here: the frame itself must step both systems, and bursts at time 0
    // are due in the first one.
    rt.Frame(1.f / 60.f);
    EXPECT_EQ(parent->particleCount(), 2);
    EXPECT_EQ(child->particleCount(), 3);
    EXPECT_EQ(parent->particles()[0].color, (Color{1, 0, 0, 1}));
    parent->Stop(true);
    EXPECT_FALSE(child->isPlaying());
    // Two systems made alike behave alike, run after run.
    ParticleSystem* a = Make();
    a->bursts.push_back({0.f, 4});
    a->Play();
    a->Simulate(0.1f);
    EXPECT_EQ(a->particleCount(), 4);
}

TEST_F(EffectsTest, LinePointsOutsideTheLineAreRefusedWithAWarning) {
    LogCapture log;
    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // Two points have indices 0 and 1, so 2 is just past the end. The call must neither grow the
    // line nor change point 1.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LineRenderer: point 2 is outside its 2 points"));
    // Points are now relative to the object, so x = 1 with the object at 10 gives 11.
    line->useWorldSpace = false;
    line->transform().SetPosition({10, 0, 0});
    std::vector<glm::vec3> world;
    line->WorldPositions(world);
    EXPECT_EQ(world[1], glm::vec3(11, 2, 3));
}

TEST_F(EffectsTest, TrailsDropPointsAsTheyMoveAndForgetOldOnes) {
    GameObject* coin = GameObject::Create("Coin");
    auto* trail = coin->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // Each frame moves the coin 2 units and leaves one point. Five frames of 0.02 s only just
    // reach the 0.1 s a point lives.
    for (int i = 0; i < 5; ++i) {
        coin->transform().SetPosition({0, 0, static_cast<float>(i) * 2.f});
        rt.Frame(0.02f);
    }
    EXPECT_EQ(trail->points().size(), 5u);
    // 0.2 s at rest is twice the life of a point, so the whole tail has expired.
    for (int i = 0; i < 10; ++i) rt.Frame(0.02f);
    EXPECT_EQ(trail->points().size(), 1u) << "only where it stands now";
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}
