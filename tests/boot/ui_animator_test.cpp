/*
 * Checks how UI panels take identifiers, hand over to one another and slide their parts in. Each
 * test builds panels on canvases with a fixed scale of 2 and runs two frames for their start-up,
 * because a panel has no identifier before that. A panel keeps a list of others to open when it
 * closes itself; the tests address it by index or by identifier.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/scenes/ui_animator.hpp"

namespace ui = engine::ui;

namespace {

class UIAnimatorTest : public ::testing::Test {
protected:
    UIAnimator* Panel(const std::string& name, bool enabled = true) {
        auto* canvas = ui::MakeCanvas(name, 0);
        canvas->overrideScale = true;
        canvas->scaleFactor = 2.f;
        canvas->SetEnabled(enabled);
        return canvas->gameObject().AddComponent<UIAnimator>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1 / 60.f);
    }
    engine::Runtime rt;
    engine::LogCapture log;
};

TEST_F(UIAnimatorTest, IdentifiersFollowTheOrderOfStartUp) {
    // The counter is static and runs on across tests, so the identifiers are compared with its
    // value at the start.
    int before = UIAnimator::instancesAmount;
    auto* a = Panel("A");
    auto* b = Panel("B");
    EXPECT_EQ(a->GetID(), -1) << "an identifier is taken one frame after creation";
    Frames(2);
    // Consecutive, in the order the two start-up steps ran.
    EXPECT_EQ(std::min(a->GetID(), b->GetID()), before);
    EXPECT_EQ(std::max(a->GetID(), b->GetID()), before + 1);
    EXPECT_FLOAT_EQ(a->scaleFactor, 2.f);
}

TEST_F(UIAnimatorTest, HandOverOpensTheTargetAndClosesThisPanel) {
    auto* menu = Panel("Menu");
    auto* songs = Panel("Songs", false);
    Frames(2);
    EXPECT_EQ(menu->AddUIAnimator(songs), 0);
    EXPECT_TRUE(menu->hasOtherCanvasToActivateAfterOwnDisable);
    // Index 0 is what AddUIAnimator returned: that target opens and this panel closes. An index of
    // -1, as used below, closes the panel without opening another.
    menu->AutoDisable(0);
    EXPECT_TRUE(songs->canvas->enabled());
    EXPECT_FALSE(menu->canvas->enabled());

    size_t lines = log.Lines().size();
    menu->AutoDisable(5);  // beyond the list: nothing, silently
    EXPECT_EQ(log.Lines().size(), lines);
    songs->AutoDisable(-1);
    EXPECT_FALSE(songs->canvas->enabled());
    songs->AutoDisable(-1);  // already off
    EXPECT_FALSE(songs->canvas->enabled());
}

TEST_F(UIAnimatorTest, RemovingATargetCompactsTheList) {
    auto* owner = Panel("Owner");
    auto* t1 = Panel("T1", false);
    auto* t2 = Panel("T2", false);
    auto* t3 = Panel("T3", false);
    Frames(2);
    owner->AddUIAnimator(t1);
    owner->AddUIAnimator(t2);
    owner->AddUIAnimator(t3);
    // Removing the first entry moves t2 from index 1 to 0 and t3 from 2 to 1, so an index kept
    // from before is no longer valid; identifiers stay the same.
    owner->RemoveByID(t1->GetID());
    EXPECT_EQ(owner->GetIndexByID(t2->GetID()), 0);
    EXPECT_EQ(owner->GetIndexByID(t3->GetID()), 1);
    EXPECT_FALSE(owner->IsInList(t1->GetID()));
    EXPECT_EQ(owner->GetIndexByID(12345), -1);
    owner->RemoveByID(12345);
    EXPECT_EQ(owner->otherCanvasToActivate->size(), 2u);
    owner->ClearCanvasToDesactivate();
    EXPECT_FALSE(owner->otherCanvasToActivate);
    EXPECT_EQ(owner->GetIndexByID(t2->GetID()), -1);
    // Clearing drops the list itself. Handing over without a list is logged as an error, unlike an
    // index beyond an existing list, which passes silently.
    owner->AutoDisable(std::vector<int>{0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: OtherCanvasToActivate is null"));
}

TEST_F(UIAnimatorTest, ATopBarComesDownToTheSafeArea) {
    struct Case {
        float notch;
        float startY, restY;
    };
    // A bar 200 units high on a panel scaled by 2.
    for (Case c : {Case{0, 100, 0}, Case{90, 145, -45}}) {
        rt.app().screenHeight = 1920;
        rt.app().safeArea = {0, 0, 1080, 1920 - c.notch};
        auto* panel = Panel("Top");
        auto* bar = ui::MakeObject(&panel->gameObject(), "Bar");
        ui::Rect(bar)->Place({0.5f, 1.f}, {0, 0}, {1080, 200});
        panel->animatedObjs.push_back(
            {ui::Rect(bar), UIAnimator::UIAnimID::TOPBAR, 0.3f, engine::Ease::Linear});
        Frames(2);
        panel->Enable(nullptr);
        EXPECT_FLOAT_EQ(ui::Rect(bar)->anchoredPosition.y, c.startY) << c.notch;
        // Half a second, longer than the slide of 0.3 s.
        Frames(30);
        EXPECT_FLOAT_EQ(ui::Rect(bar)->anchoredPosition.y, c.restY) << c.notch;
        // The notch is logged in its shortest form: "_offset: 90", never "_offset: 90.000000".
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Info, "_offset: " + std::to_string(int(c.notch))))
            << c.notch;
    }
}

}  // namespace
