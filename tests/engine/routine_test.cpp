/*
 * Checks when coroutines started on a component run, wait, resume and stop. StartRoutine runs a
 * body up to its first wait, and each Runtime::Frame call may then resume it. The routines report
 * through references to locals of the test, so those locals must outlive the last resumption.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before host, because host's initializer creates an object and needs a living
    // Runtime; members are built in declaration order.
    Runtime rt;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame{};
    out.push_back(2);
    co_await NextFrame{};
    out.push_back(3);
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    std::vector<int> out;
    host->StartRoutine(Steps(out));
    EXPECT_EQ(out, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

Routine WaitGame(double seconds, double& doneAtReal) {
    co_await Seconds{seconds};
    // Records real time even for a game-time wait, so both kinds can be compared on one clock.
    doneAtReal = Runtime::Current().time().unscaledTime;
}
Routine WaitReal(double seconds, double& doneAtReal) {
    co_await RealSeconds{seconds};
    doneAtReal = Runtime::Current().time().unscaledTime;
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        double gameDone;  // expected real time at which a 1 s game-time wait ends
    };
    for (Case c : {Case{1.f, 1.0}, Case{1.326f, 1.0 / 1.326}}) {
        // A second Runtime beside the fixture's. Only this one is stepped, so the object created
        // next and Runtime::Current() inside the routines have to resolve to it.
        Runtime local;
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        local.time().timeScale = c.scale;
        double game = -1, real = -1;
        h->StartRoutine(WaitGame(1.0, game));
        h->StartRoutine(WaitReal(1.0, real));
        for (int i = 0; i < 120; ++i) local.Frame(1 / 60.f);
        // At scale 1.326 one game second takes 1 / 1.326, about 0.754 real seconds. The tolerance
        // is one frame, because a wait can end only when a frame is run.
        EXPECT_NEAR(game, c.gameDone, 1 / 60.0 + 1e-9) << "scale " << c.scale;
        EXPECT_NEAR(real, 1.0, 1 / 60.0 + 1e-9) << "scale " << c.scale;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaits) {
    rt.time().timeScale = 0;
    double game = -1, real = -1;
    host->StartRoutine(WaitGame(0.5, game));
    host->StartRoutine(WaitReal(0.5, real));
    // Two real seconds pass, enough for the 0.5 s real wait, while the game wait still holds its
    // -1 marker.
    Frames(120);
    EXPECT_EQ(game, -1);
    EXPECT_GT(real, 0);
    rt.time().timeScale = 1;
    // 40 frames are about 0.67 s, past the 0.5 s of game time still owed.
    Frames(40);
    EXPECT_GT(game, 0);
}

Routine Child(std::vector<int>& out) {
    out.push_back(10);
    co_await NextFrame{};
    out.push_back(11);
}
Routine Parent(std::vector<int>& out) {
    out.push_back(1);
    co_await Child(out);
    out.push_back(2);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    std::vector<int> out;
    host->StartRoutine(Parent(out));
    // The child starts within the parent's own start, so 10 is there before any frame.
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    Frames(1);
    // The parent resumes in the same frame in which the child ends; the hand-back costs no extra
    // frame.
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    int ticks = 0;
    auto handle = host->StartRoutine(Forever(ticks));
    Frames(3);
    // One tick from StartRoutine itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    host->gameObject().SetActive(false);
    EXPECT_TRUE(handle.IsDone());
    Frames(3);
    EXPECT_EQ(ticks, 4);

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    int otherTicks = 0;
    auto h2 = other->StartRoutine(Forever(otherTicks));
    // Destruction waits for the end of a frame, unlike SetActive(false) above, so a frame is run
    // before the handle is checked.
    Destroy(&other->gameObject());
    Frames(1);
    EXPECT_TRUE(h2.IsDone());
}

TEST_F(RoutineTest, NewerRoutinesResumeFirstInAFrame) {
    std::vector<int> order;
    // The values come in as parameters, which are kept in the coroutine's frame. Captures would
    // live in the lambda object, which a suspended coroutine does not keep alive.
    auto tick = [](std::vector<int>& o, int id) -> Routine {
        co_await NextFrame{};
        o.push_back(id);
    };
    host->StartRoutine(tick(order, 1));
    host->StartRoutine(tick(order, 2));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(RoutineTest, UntilChecksAtOnceThenEveryFrame) {
    bool flag = true;
    int passed = 0;
    auto r = [](bool& f, int& p) -> Routine {
        co_await Until{[&] { return f; }};
        ++p;
    };
    host->StartRoutine(r(flag, passed));
    EXPECT_EQ(passed, 1) << "a condition that already holds does not cost a frame";
    flag = false;
    host->StartRoutine(r(flag, passed));
    Frames(5);
    EXPECT_EQ(passed, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(passed, 2);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int ticks = 0;
    // Passed by reference because the handle exists only once StartRoutine has returned. The
    // routine first uses it on its third pass, two frames later, when it has been assigned.
    RoutineHandle self;
    auto r = [](int& t, RoutineHandle& me, Host* h) -> Routine {
        while (true) {
            // The body still runs on to the co_await after stopping itself; it is just not resumed
            // from there, so ticks stays at 3.
            if (++t == 3) h->StopRoutine(me);
            co_await NextFrame{};
        }
    };
    self = host->StartRoutine(r(ticks, self, host));
    Frames(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(self.IsDone());
}

}  // namespace
