/*
 * Checks where rectangles end up on screen, from the canvas scale through anchors, pivots and
 * transforms to stacked rows. Sizes are given in canvas units against a 1080 by 1920 reference,
 * and ScreenRect turns them into pixels using the canvas scale. Rectangles answer straight after
 * their fields are set, while a change of screen size or a layout group needs a Frame first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_test_support.hpp"

using namespace engine;
using uitest::UiFixture;

namespace {

// The x and y are the lower left corner, with y growing upwards; the small tolerance absorbs float
// rounding.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct ScaleCase {
    int w, h;
    float expected;
};

}  // namespace

TEST(CanvasScale, FollowsTheScreenWithHalfWidthHalfHeightMatch) {
    const ScaleCase cases[] = {
        {1080, 1920, 1.f},
        {540, 960, 0.5f},
        {2160, 3840, 2.f},
        // Wider than the reference: width and height ratios meet half-way in log space.
        {1080, 1080, std::sqrt(1080.f / 1920.f)},
        {1920, 1080, std::sqrt((1920.f / 1080.f) * (1080.f / 1920.f))},
    };
    for (const auto& c : cases) {
        // At a match of one half the scale is the square root of the two ratios multiplied. For
        // 1080 by 1080 they are 1 and 0.5625, giving 0.75; for 1920 by 1080 they cancel out to 1.
        float s = Canvas::ScaleForScreen({float(c.w), float(c.h)}, {1080, 1920}, 0.5f);
        EXPECT_NEAR(s, c.expected, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(UiFixture, RootCanvasScaleTracksScreenUnlessOverridden) {
    SetScreen(540, 960);
    Canvas* canvas = ui::MakeCanvas("C");
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f);
    SetScreen(1080, 1920);
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 1.f);

    canvas->overrideScale = true;
    canvas->scaleFactor = 3.f;
    // This size would give 0.5 without the override, so a factor still at 3 shows that the frame
    // left it alone.
    SetScreen(540, 960);
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 3.f);

    Canvas* nested = ui::MakeCanvas("Inner", 5, &canvas->gameObject());
    EXPECT_FALSE(nested->IsRoot());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    // A nested canvas has no scale of its own to work out: it takes the root's, here the
    // overridden 3.
    EXPECT_FLOAT_EQ(nested->RefreshScaleFactor(), 3.f);
}

TEST_F(UiFixture, AnchorsPivotsAndStretchPlaceRectanglesOnScreen) {
    SetScreen(540, 960);  // half the reference: canvas units are half a pixel
    Canvas* canvas = ui::MakeCanvas("C");
    GameObject* root = &canvas->gameObject();
    ExpectRect(ui::Rect(root)->ScreenRect(), 0, 0, 540, 960);

    // Position and sizeDelta are in canvas units, the expected rectangle in pixels. For the top
    // right corner, -20, -40 is 10 and 20 pixels in from 540, 960, and a 100 by 50 box hanging
    // from its own top right corner starts at 430, 890.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect screen;
    };
    const Case cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {220, 455, 100, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100}, {430, 890, 100, 50}},
        {"bottom left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {5, 5, 50, 50}},
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 180}, {0, 870, 540, 90}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = ui::Rect(ui::MakeObject(root, c.name));
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        // The size is added to the span between the anchors: the inset case is 1080 less 100 units
        // wide, which is 490 pixels.
        rt->sizeDelta = c.sizeDelta;
        // ExpectRect reports failures at its own lines, so the trace is what names the case.
        SCOPED_TRACE(c.name);
        ExpectRect(rt->ScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    }
}

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentAndHelpersKeepEdges) {
    Canvas* canvas = ui::MakeCanvas("C");
    GameObject* panel = ui::MakeObject(&canvas->gameObject(), "Panel");
    ui::Rect(panel)->Place({0, 0}, {100, 200}, {400, 300});
    GameObject* child = ui::MakeObject(panel, "Child");
    RectTransform* c = ui::Rect(child);
    // The insets run left, bottom, right, top. The panel is 400 by 300 at 100, 200, so the child
    // is 360 by 240 at 110, 220.
    c->StretchToParent(10, 20, 30, 40);
    ExpectRect(c->ScreenRect(), 110, 220, 360, 240);
    EXPECT_NEAR(c->rect().width, 360, 0.01f);
    EXPECT_EQ(c->offsetMin(), glm::vec2(10, 20));
    // Measured from the upper right anchor, so an inset on that side is negative.
    EXPECT_EQ(c->offsetMax(), glm::vec2(-30, -40));

    // A half-stretched rectangle keeps its anchors and takes the asked size.
    c->anchorMin = {0, 0};
    c->anchorMax = {0.5f, 1};
    // The anchors alone span half of the panel's 400, so a width of 50 takes a sizeDelta of -150.
    c->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 50);
    c->SetSizeWithCurrentAnchors(RectAxis::Vertical, 100);
    EXPECT_NEAR(c->rect().width, 50, 0.01f);
    EXPECT_NEAR(c->rect().height, 100, 0.01f);
}

TEST_F(UiFixture, TransformScaleRotationAndOffsetActAroundThePivot) {
    Canvas* canvas = ui::MakeCanvas("C");
    GameObject* o = ui::MakeObject(&canvas->gameObject(), "Badge");
    RectTransform* r = ui::Rect(o);
    r->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    // The pivot is the centre, at 540, 960, so doubling grows the box by the same amount on
    // opposite sides and its corner moves to 340, 860.
    o->transform().SetLocalScale({2, 2, 1});
    ExpectRect(r->ScreenRect(), 340, 860, 400, 200);
    o->transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));  // a closed (scale 0) panel takes no taps
    o->transform().SetLocalScale({1, 1, 1});
    o->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps width and height around the same centre.
    ExpectRect(r->ScreenRect(), 490, 860, 100, 200);
    o->transform().SetLocalEulerAngles({0, 0, 0});
    // The local position is added to the place the anchors give: the left edge moves from 440 to
    // 375.
    o->transform().SetLocalPosition({-65, 0, 0});
    ExpectRect(r->ScreenRect(), 375, 910, 200, 100);
    EXPECT_TRUE(r->ContainsScreenPoint({380, 915}));
    // The point would be inside the box before the shift, so this shows that hit testing follows
    // the offset too.
    EXPECT_FALSE(r->ContainsScreenPoint({580, 915}));
}

TEST_F(UiFixture, LayoutGroupStacksRowsAndFitsItsHeight) {
    Canvas* canvas = ui::MakeCanvas("C");
    ScrollRect* scroll = ui::MakeScrollView(&canvas->gameObject(), "List");
    for (int i = 0; i < 3; ++i)
        ui::Rect(ui::MakeObject(&scroll->content->gameObject(), "Row"))->sizeDelta = {0, 200};
    Frame();
    // Three rows of 200 with no spacing or padding between or around them.
    EXPECT_NEAR(scroll->content->rect().height, 600, 0.01f);
    UiRect first = ui::Rect(scroll->content->gameObject().GetChild(0))->ScreenRect();
    UiRect second = ui::Rect(scroll->content->gameObject().GetChild(1))->ScreenRect();
    EXPECT_NEAR(first.y - second.y, 200, 0.01f);
    EXPECT_NEAR(first.max().y, scroll->viewport->ScreenRect().max().y, 0.01f);
    // The rows ask for no width and the test sets none on the view, so 900 is the width the scroll
    // view is built with.
    EXPECT_NEAR(first.width, 900, 0.01f);
}
