// The drag-to-start gate: only a quarter second of moving drag in one press, away from the
// buttons, starts the countdown; the player moves 3.34 s of game time later.

#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/player/dragging.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

class GateTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EnsureEventSystem(rt);
        rt.app().screenHeight = 1920;
        gate = GameObject::Create("DragToStart")->AddComponent<Dragging>();
        Frame();
    }
    // One press at `at`: `stretches` moving stretches of `framesEach` frames, a still pause of
    // ten frames between them; lifted at the end when `lift`.
    void Press(glm::vec2 at, int stretches, int framesEach, bool lift = true) {
        rt.input().PointerDown(at);
        Frame();
        for (int s = 0; s < stretches; ++s) {
            if (s > 0) Frame(10);
            for (int i = 0; i < framesEach; ++i) {
                at.x += 5.f;
                rt.input().PointerMove(at);
                Frame();
            }
        }
        if (lift) {
            rt.input().PointerUp(at);
            Frame();
        }
    }

    Dragging* gate = nullptr;
};

// 0.15 s at 60 frames a second.
constexpr int kShortStretch = 9;

TEST_F(GateTest, StartsOnlyOnAQuarterSecondOfMovingDragInOnePress) {
    struct Case {
        const char* name;
        int presses, stretches;
        bool starts;
    };
    const Case cases[] = {
        {"a tap", 1, 0, false},
        {"two short drags with the finger lifted between", 2, 1, false},
        {"one press with two moving stretches", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gate->draggingTime = 0;
        gate->draggingPhaseCompleted = false;
        player->TakeCountdownStart();
        for (int p = 0; p < c.presses; ++p) Press({300, 800}, c.stretches, kShortStretch);
        EXPECT_EQ(gate->draggingPhaseCompleted, c.starts);
        EXPECT_EQ(PlayerControllerTestApi::CountingDown(*player), c.starts);
    }
}

TEST_F(GateTest, ADragThatBeginsOnAButtonNeverStarts) {
    auto* canvas = ui::MakeCanvas("HUD", 10);
    auto* pause = ui::MakeButton(&canvas->gameObject(), "PauseButton", "II");
    ui::Rect(pause)->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    Frame();
    const glm::vec2 centre = ui::Rect(pause)->ScreenRect().center();
    Press(centre, 1, 120, false);
    EXPECT_FALSE(gate->draggingPhaseCompleted);
    EXPECT_EQ(gate->draggingTime, 0.f);
}

TEST_F(GateTest, TheRunStartsTheCountdownsLengthAfterTheDrag) {
    Press({300, 800}, 1, 20);
    ASSERT_TRUE(gate->draggingPhaseCompleted);
    EXPECT_FALSE(player->CanMove());
    RunFor(3.2f);
    EXPECT_FALSE(player->CanMove());
    RunFor(0.2f);
    EXPECT_TRUE(player->CanMove());
    // Later drags leave the gate alone.
    const float gathered = gate->draggingTime;
    Press({300, 800}, 1, 20);
    EXPECT_EQ(gate->draggingTime, gathered);
}

}  // namespace
}  // namespace player_test
