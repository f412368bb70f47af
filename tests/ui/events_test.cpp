/*
 * Drives widgets with simulated mouse and finger input and checks who receives each event and what
 * changes as a result. A test builds widgets on the fixture's canvas, queues pointer events, and
 * lets Frame deliver them before it looks at click counters, tints or scroll positions. Helpers
 * such as Tap and Drag cover the ordinary gestures, while tests that care about frame boundaries
 * queue presses and releases themselves. Positions are screen points with y growing upwards, and
 * the centre of the screen is 540, 960.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.hpp"
#include "tests/ui/ui_test_support.hpp"

using namespace engine;
using uitest::UiFixture;

namespace {

class EventsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = ui::MakeCanvas("Menu");
    }
    // Places a 300 by 120 button at an offset from the parent's centre. The click handler keeps
    // the raw pointer, so the counter must outlive the last click on the button.
    Button* AddButton(GameObject* parent, const std::string& name, glm::vec2 at, int* clicks) {
        Button* b = ui::MakeButton(parent, name, name, [clicks] { ++*clicks; });
        ui::Rect(b)->Place({0.5f, 0.5f}, at, {300, 120});
        return b;
    }
    Canvas* canvas = nullptr;
};

// Records what it hears, to check who gets which event.
class Listener : public Component, public PointerHandler {
public:
    std::vector<std::string> heard;
    void OnPointerDown(PointerEventData&) override { heard.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { heard.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { heard.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { heard.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // A run of drag events is kept as one entry, so the expected lists do not depend on how
        // many moves a gesture is split into.
        if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { heard.push_back("end"); }
};

}  // namespace

TEST_F(EventsTest, ClickIsAPressAndAReleaseOverTheSameButton) {
    int a = 0, b = 0;
    Button* first = AddButton(&canvas->gameObject(), "A", {-200, 0}, &a);
    Button* second = AddButton(&canvas->gameObject(), "B", {200, 0}, &b);
    TapCentre(first);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Pressed on one, released on the other: neither counts.
    rt.input().PointerDown(ui::Rect(first)->ScreenRect().center());
    // The frame between press and release delivers them separately, so the button has to remember
    // the press from an earlier frame.
    Frame();
    rt.input().PointerUp(ui::Rect(second)->ScreenRect().center());
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // A press and a release that land in the same frame are still a click.
    glm::vec2 c = ui::Rect(second)->ScreenRect().center();
    rt.input().PointerDown(c);
    rt.input().PointerUp(c);
    // Both events are already waiting when this single frame runs, so an implementation that
    // looked only at the final pointer state would miss the click.
    Frame();
    EXPECT_EQ(b, 1);

    // Releasing on the label (a child without raycasts) of the pressed button is a click too.
    rt.input().PointerDown(c + glm::vec2(100, 0));
    // The press is 100 to the right of the centre and the release 100 to the left. The button
    // reaches 150 to either side, so both points are on it.
    Frame();
    rt.input().PointerUp(c - glm::vec2(100, 0));
    Frame();
    EXPECT_EQ(b, 2);
}

TEST_F(EventsTest, TopmostTargetTakesThePressAcrossCanvasesAndSiblings) {
    int under = 0, over = 0, overlay = 0;
    AddButton(&canvas->gameObject(), "Under", {0, 0}, &under);
    // It has the same place and size as the button before it, so a tap hits both rectangles and
    // only the drawing order decides.
    Button* later = AddButton(&canvas->gameObject(), "Over", {0, 0}, &over);
    TapCentre(later);
    EXPECT_EQ(over, 1) << "the later sibling is drawn on top";
    EXPECT_EQ(under, 0);

    Canvas* top = ui::MakeCanvas("Popup", 10);
    Button* popup = AddButton(&top->gameObject(), "Popup", {0, 0}, &overlay);
    // A canvas made earlier but sorted higher still wins.
    canvas->sortingOrder = 20;
    // TapCentre only supplies a screen position here: the tap lands where the popup is, but order
    // 20 beats 10 and the button on the other canvas gets it.
    TapCentre(popup);
    EXPECT_EQ(over, 2);
    EXPECT_EQ(overlay, 0);
    // Back below the popup's 10, the same tap now belongs to the popup.
    canvas->sortingOrder = 0;
    TapCentre(popup);
    EXPECT_EQ(overlay, 1);

    // A disabled canvas is neither drawn nor hit: the taps go through to what lies below.
    top->SetEnabled(false);
    // The disabled popup still supplies the position to tap, and the button beneath it takes the
    // click.
    TapCentre(popup);
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(over, 3);
}

TEST_F(EventsTest, PanelOverAButtonBlocksItUnlessItLetsTouchesThrough) {
    int clicks = 0;
    Button* button = AddButton(&canvas->gameObject(), "Play", {0, 0}, &clicks);
    Image* shade =
        ui::MakePanel(&canvas->gameObject(), "Shade", {0, 0, 0, 0});  // clear, still a target
    TapCentre(button);
    EXPECT_EQ(clicks, 0);
    // A clear panel counts as a widget under the pointer although it shows nothing and has no
    // click handler.
    EXPECT_TRUE(ui::IsPointerOverWidget());

    // The panel stays active and in front; only its part in hit testing is switched off.
    shade->raycastTarget = false;
    TapCentre(button);
    EXPECT_EQ(clicks, 1);

    shade->raycastTarget = true;
    // The panel is made a target again first, so it is the inactive object alone that lets the tap
    // through.
    shade->gameObject().SetActive(false);
    TapCentre(button);
    EXPECT_EQ(clicks, 2);

    // A button that is not interactable ignores the tap, and its graphic takes the disabled tint.
    button->interactable = false;
    TapCentre(button);
    EXPECT_EQ(clicks, 2);
    Frame();
    EXPECT_EQ(button->targetGraphic->tint, button->colors.disabledColor);
}

TEST_F(EventsTest, PressedTintFollowsThePressAndNotTheAuthoredColour) {
    int clicks = 0;
    Button* button = AddButton(&canvas->gameObject(), "Play", {0, 0}, &clicks);
    // An authored colour other than white shows up any state change written into color instead of
    // tint.
    button->targetGraphic->color = {1, 0.5f, 0, 1};
    rt.input().PointerDown(ui::Rect(button)->ScreenRect().center());
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->tint, button->colors.pressedColor);
    rt.input().PointerUp(ui::Rect(button)->ScreenRect().center());
    Frame();
    EXPECT_EQ(button->targetGraphic->tint, button->colors.normalColor);
    // Press and release have both passed by now, and the authored colour is still what the test
    // set.
    EXPECT_EQ(button->targetGraphic->color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(EventsTest, PointerOverWidgetAnswersForTheMouseAndForFingers) {
    int clicks = 0;
    AddButton(&canvas->gameObject(), "Play", {0, 0}, &clicks);
    // The button spans 390 to 690 across and 900 to 1020 up, so this corner is clear of it and the
    // next position is inside.
    rt.input().PointerMove({10, 10});
    Frame();
    EXPECT_FALSE(ui::IsPointerOverWidget());
    rt.input().PointerMove({540, 960});
    Frame();
    EXPECT_TRUE(ui::IsPointerOverWidget());
    // The mouse goes back to the empty corner, so a positive answer can come only from the finger.
    rt.input().PointerMove({10, 10});
    rt.input().Queue({InputEvent::Kind::TouchDown, {540, 960}, 3, {}});
    Frame();
    EXPECT_TRUE(ui::IsPointerOverWidget());
    // The general question covers any pointer; this one asks about the finger by the id its touch
    // event carried.
    EXPECT_TRUE(rt.GetSystem<EventSystem>()->IsPointerOverGameObject(3));
    rt.input().Queue({InputEvent::Kind::TouchUp, {540, 960}, 3, {}});
    Frame();
    EXPECT_EQ(clicks, 1) << "a finger taps buttons like the mouse";
}

TEST_F(EventsTest, DragGoesToTheScrollViewAndCancelsTheRowsClick) {
    ScrollRect* scroll = ui::MakeScrollView(&canvas->gameObject(), "Songs");
    ui::Rect(scroll)->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* row = ui::MakeButton(&scroll->content->gameObject(), "Row" + std::to_string(i),
                                     "Song", [&clicks] { ++clicks; });
        ui::Rect(row)->sizeDelta = {0, 200};
    }
    // The frame lets the layout give the content its height before positions are read: ten rows of
    // 200 make 2000 in a viewport of 600.
    Frame();
    scroll->inertia = false;  // coasting has its own test
    glm::vec2 centre = ui::Rect(scroll)->ScreenRect().center();
    float before = scroll->content->anchoredPosition.y;
    // The drag starts on a row, so that row receives the press first; once the scroll view takes
    // over the drag, the release must not count as a click.
    Drag(centre, centre + glm::vec2(0, 300));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->content->anchoredPosition.y - before, 300, 1.f);
    // Position 1 is the top and 0 the bottom. Of the 1400 units that can be scrolled 300 are used,
    // which leaves about 0.79.
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);

    // A short tap on a row is still a click.
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ScrollViewSpringsBackFromItsEndsAndCoasts) {
    ScrollRect* scroll = ui::MakeScrollView(&canvas->gameObject(), "Songs");
    ui::Rect(scroll)->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
    for (int i = 0; i < 10; ++i)
        ui::Rect(ui::MakeObject(&scroll->content->gameObject(), "Row"))->sizeDelta = {0, 200};
    Frame();
    glm::vec2 centre = ui::Rect(scroll)->ScreenRect().center();
    // Pulled down past the top: the rubber band gives less than the finger moved.
    Drag(centre, centre - glm::vec2(0, 400));
    // A negative position means the content has been pulled below its resting place at the top.
    float pulled = scroll->content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -400.f);
    // Enough frames for the spring to bring the content back to within half a unit of the top.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0.f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3f);

    // A flick keeps moving after release, slowing down.
    rt.input().PointerDown(centre);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        // Four moves of 60, one per frame, give the view a speed to carry on with; the release
        // repeats the last position and adds no travel.
        rt.input().PointerMove(centre + glm::vec2(0, 60.f * i));
        Frame();
    }
    rt.input().PointerUp(centre + glm::vec2(0, 240));
    Frame();
    float atRelease = scroll->content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 0.f);
    // No input arrives during these frames, so further movement comes from the velocity left at
    // release.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(scroll->content->anchoredPosition.y, atRelease);

    // The bottom is 2000 of rows less 600 of viewport, so 1400. No frame runs before the check, so
    // leftover speed cannot shift the result.
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 1400.f, 0.5f);
}

TEST_F(EventsTest, EventsReachTheFirstHandlerOfTheirKindUpTheHierarchy) {
    Image* outer = ui::MakePanel(&canvas->gameObject(), "Outer", {1, 1, 1, 1});
    // The listener sits on the outer panel while the taps hit the inner image, which has no
    // handler of its own, so the events must climb one level.
    auto* listener = outer->gameObject().AddComponent<Listener>();
    Image* inner = ui::MakeImage(&outer->gameObject(), "Inner");
    ui::Rect(inner)->sizeDelta = {400, 400};
    glm::vec2 c = ui::Rect(inner)->ScreenRect().center();
    Tap(c);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"down", "up", "click"}));
    // The record starts afresh so that the drag's sequence can be compared whole; in it the click
    // comes after the release but before the end of the drag.
    listener->heard.clear();
    Drag(c, c + glm::vec2(200, 0), 4);
    // The listener takes both the press and the drag, so the press is kept and it clicks too.
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
}

TEST_F(EventsTest, ToggleFlipsOnClickAndCanBeSetQuietly) {
    Toggle* music = ui::MakeSwitch(&canvas->gameObject(), "Music", true);
    std::vector<bool> heard;
    music->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    TapCentre(music);
    EXPECT_FALSE(music->isOn);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The knob slides over several frames, so its anchor is checked only once it has had time to
    // arrive.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(music->knob->anchorMin.x, 0.f);
    TapCentre(music);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(music->isOn);
    EXPECT_FLOAT_EQ(music->knob->anchorMin.x, 1.f);
    // The quiet setter changes the state and puts the knob in place at once, without a frame; the
    // listener's count stays at the two clicks.
    music->SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(music->knob->anchorMin.x, 0.f);
}

TEST_F(EventsTest, SliderFollowsTheFingerAndAProgressBarDoesNot) {
    Slider* slider = ui::MakeSlider(&canvas->gameObject(), "Volume");
    // The start value lies outside the slider's range, so a listener that was not called cannot
    // pass for one that heard a value.
    float heard = -1;
    slider->onValueChanged.AddListener([&](float v) { heard = v; });
    UiRect r = ui::Rect(slider)->ScreenRect();
    Tap({r.x + r.width * 0.25f, r.center().y});
    EXPECT_NEAR(slider->value, 0.25f, 1e-3f);
    EXPECT_NEAR(heard, 0.25f, 1e-3f);
    // The finger ends a full width beyond the right edge, and the value stops at 1.
    Drag({r.x + r.width * 0.25f, r.center().y}, {r.x + r.width * 2.f, r.center().y});
    EXPECT_FLOAT_EQ(slider->value, 1.f);

    Slider* bar = ui::MakeProgressBar(&canvas->gameObject(), "Loading");
    // Moved clear of the slider, so the tap meant for the bar cannot land on the other widget.
    ui::Rect(bar)->anchoredPosition = {0, 300};
    bar->value = 0.4f;
    UiRect br = ui::Rect(bar)->ScreenRect();
    // The tap is at nine tenths of the bar; were it to act as a slider, the value would leave 0.4.
    Tap({br.x + br.width * 0.9f, br.center().y});
    EXPECT_FLOAT_EQ(bar->value, 0.4f);
    EXPECT_NEAR(bar->fillRect->ScreenRect().width, br.width * 0.4f, 0.01f);
    EXPECT_EQ(bar->targetGraphic->tint, Color::White()) << "a progress bar keeps its colours";
}

TEST_F(EventsTest, CopiedButtonsPointAtTheirOwnParts) {
    int clicks = 0;
    Button* original = AddButton(&canvas->gameObject(), "Template", {0, 0}, &clicks);
    GameObject* copy = Instantiate(original->gameObject(), &canvas->gameObject());
    auto* button = copy->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The copy's reference must lead to the graphic on the copy, or pressing it would tint the
    // original.
    EXPECT_EQ(button->targetGraphic.Get(), copy->GetComponent<Graphic>());
    EXPECT_EQ(button->onClick.ListenerCount(), 0) << "listeners stay with the original";
    // Adding 10 tells the two buttons apart: the original's handler would add 1, so a total of
    // exactly 10 means it was not called.
    button->onClick.AddListener([&clicks] { clicks += 10; });
    TapCentre(button);
    EXPECT_EQ(clicks, 10);
}

TEST_F(EventsTest, ListenersMayRemoveThemselvesWhileTheClickIsRaised) {
    int calls = 0;
    Button* b = AddButton(&canvas->gameObject(), "Once", {0, 0}, &calls);
    // Declared before the listener because the lambda refers to it; AddListener fills it in before
    // the first tap can run the lambda.
    int id = 0;
    id = b->onClick.AddListener([&] {
        ++calls;
        b->onClick.RemoveListener(id);
    });
    // The first tap runs both listeners and brings the count to 2; the second finds only the
    // builder's and brings it to 3.
    TapCentre(b);
    TapCentre(b);
    EXPECT_EQ(calls, 3);  // the builder's listener twice, the one-shot once
}
