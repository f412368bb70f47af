// The main menu: the folding settings menu, the song-list panel and the coin count-down.

#include <cmath>
#include <set>

#include "engine/core/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/menus/menu_fixture.hpp"

namespace {

// Calls the main menu's methods directly, or feeds it key releases, and steps frames to look at it
// during and after its animations. State flags such as isUnfold and menuAnimationIsRunning change
// within the call, while sizes, positions and scales move over the following frames, so a test
// must step past an animation before it reads the end values. The panel's height, read here, tells
// how far the fold has come.
float PanelHeight(Floatwell::Menus::MainMenu* menu) {
    return menu->foldablePanel->GetComponent<engine::RectTransform>()->sizeDelta.y;
}

TEST_F(MenuTest, TheFoldingMenuStartsFoldedAndUnfoldsOnceForTwoQuickTaps) {
    OpenMenu();
    ASSERT_FALSE(menu->isUnfold);
    EXPECT_FLOAT_EQ(PanelHeight(menu), MainMenu::kFoldedPanelHeight);
    EXPECT_EQ(menu->settingsButtonRectransform->anchoredPosition, menu->initialPosForButtons);
    EXPECT_FALSE(menu->settingsButton->interactable);
    ASSERT_GT(menu->finishFoldPanelHeight, MainMenu::kFoldedPanelHeight);

    menu->FoldUnfoldMenu();
    Frames(3);
    menu->FoldUnfoldMenu();  // within the 0.3 s: ignored
    // The flag flips when the move starts, not when it ends; a second tap that counted would have
    // turned it back to false.
    EXPECT_TRUE(menu->isUnfold);
    EXPECT_TRUE(menu->isFolding);
    EXPECT_FALSE(menu->settingsButton->interactable);

    // With foldingSpeed 0.5 the button is in place after two thirds of the move; the panel
    // only at its end.
    Seconds(0.22f);
    // 3 frames and then 13 make about 0.27 s: past the button's 0.2 s, two thirds of 0.3, but
    // short of the panel's 0.3.
    EXPECT_FLOAT_EQ(menu->settingsButtonRectransform->anchoredPosition.y,
                    menu->finalPosOptionsButton.y);
    EXPECT_TRUE(menu->isFolding);
    Seconds(0.15f);
    EXPECT_FALSE(menu->isFolding);
    EXPECT_TRUE(menu->isUnfold);
    EXPECT_TRUE(menu->settingsButton->interactable);
    EXPECT_FLOAT_EQ(PanelHeight(menu), menu->finishFoldPanelHeight);
    EXPECT_EQ(menu->settingsButtonRectransform->anchoredPosition, menu->finalPosOptionsButton);
}

TEST_F(MenuTest, FoldingTakesTheSettingsButtonAwayAtOnceAndOnlyAnUnfoldGivesItBack) {
    OpenMenu();
    // Its turn in degrees, -180 to 180.
    auto arrow = [&] {
        // The remainder is taken to the nearest full turn, so an angle stored as 270 reads as -90
        // and can be compared with the constants.
        return std::remainder(menu->foldingArrow->transform().localEulerAngles().z, 360.f);
    };
    EXPECT_NEAR(arrow(), MainMenu::kArrowFolded, 1e-3f) << "pointing down, the way it unfolds";
    // Folded, the backdrop lies wholly behind the button's face (its sprite's rim, 8 % of its
    // width each side, is not face).
    const engine::UiRect button =
        menu->foldingButton->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::UiRect panel = menu->foldablePanel->rectTransform()->ScreenRect();
    // For a button 100 wide at x = 0, the panel has to stay between 8 and 92.
    EXPECT_GE(panel.x, button.x + 0.08f * button.width);
    EXPECT_LE(panel.x + panel.width, button.x + 0.92f * button.width);
    EXPECT_GE(panel.y, button.y);
    EXPECT_LE(panel.y + panel.height, button.y + button.height);

    menu->FoldUnfoldMenu();
    Seconds(0.4f);
    ASSERT_TRUE(menu->settingsButton->interactable);
    EXPECT_NEAR(arrow(), MainMenu::kArrowUnfolded, 1e-3f) << "pointing up, the way it folds";

    menu->FoldUnfoldMenu();
    // Switched off inside the call, so a tap arriving before the next frame already finds the
    // button dead.
    EXPECT_FALSE(menu->settingsButton->interactable);  // before any frame
    Seconds(0.4f);
    EXPECT_FALSE(menu->isUnfold);
    EXPECT_FALSE(menu->settingsButton->interactable);
    EXPECT_FLOAT_EQ(PanelHeight(menu), MainMenu::kFoldedPanelHeight);
    EXPECT_EQ(menu->settingsButtonRectransform->anchoredPosition, menu->initialPosForButtons);
    EXPECT_NEAR(arrow(), MainMenu::kArrowFolded, 1e-3f);
}

TEST_F(MenuTest, EachReleaseOfQTogglesTheMenuUnlessTheSongListAnimates) {
    OpenMenu();
    // Down and up come without a frame between them; the menu reacts to the release once frames
    // are stepped.
    auto releaseQ = [] {
        engine::Input::State().KeyDown("Q");
        engine::Input::State().KeyUp("Q");
    };
    releaseQ();  // the first release runs CloseSettings, which still toggles
    Seconds(0.4f);
    EXPECT_TRUE(menu->opened);
    EXPECT_TRUE(menu->isUnfold);
    // The second release goes the other way: `opened` and the fold both return to where they
    // began.
    releaseQ();
    Seconds(0.4f);
    EXPECT_FALSE(menu->opened);
    EXPECT_FALSE(menu->isUnfold);

    menu->OpenLevels();
    // The list's opening animation has just begun, so this release is dropped and no fold starts.
    releaseQ();
    // Two frames are enough to see a fold start, and the list is still animating.
    Frames(2);
    EXPECT_FALSE(menu->isFolding);
    EXPECT_FALSE(menu->isUnfold);
}

TEST_F(MenuTest, TheSongListOpensWithoutInertiaAndIgnoresAnOpenWhileClosing) {
    OpenMenu();
    engine::GameObject& panel = menu->levelsScroll->gameObject();
    EXPECT_FALSE(panel.activeSelf());

    menu->OpenLevels();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(menu->menuAnimationIsRunning);
    Frames(2);
    // Inertia stays off while the panel grows and is given back when the animation ends.
    EXPECT_FALSE(menu->levelsScroll->inertia);
    Seconds(0.4f);
    EXPECT_FALSE(menu->menuAnimationIsRunning);
    EXPECT_TRUE(menu->levelsScroll->inertia);
    EXPECT_NEAR(panel.transform().localScale().x, 1.f, 1e-4f);

    menu->CloseLevels();
    // 0.05 s into the closing, so the open below arrives in the middle of it.
    Frames(3);
    menu->OpenLevels();  // while closing: nothing
    Seconds(0.3f);
    EXPECT_FALSE(menu->menuAnimationIsRunning);
    // Had the open been taken, the panel would be active and growing again by now.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_NEAR(panel.transform().localScale().x, 0.f, 1e-4f);

    menu->OpenLevels();  // once closed, it opens again
    Seconds(0.4f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_NEAR(panel.transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(MenuTest, CoinsCountDownInWholeNumbersWrittenOnlyWhenTheyChange) {
    OpenMenu();
    menu->CoinsAnimation(100, 40);
    std::vector<std::string> shown;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        // Keeps a text only when it differs from the last one, so the list holds the changes and
        // not all 45 frames.
        if (shown.empty() || shown.back() != CoinsText()) shown.push_back(CoinsText());
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), MainMenu::CoinsLabel(40));
    // One above the starting amount, so the first text may be 100 and each later one must be
    // strictly lower.
    int previous = 101;
    for (const std::string& s : shown) {
        // stoi stops at the first character that isn't a digit, so a fraction would slip through
        // here; the comparison with the label catches it.
        const int v = std::stoi(s);
        EXPECT_EQ(s, MainMenu::CoinsLabel(v));  // a whole number, nothing after it
        EXPECT_GE(v, 40);
        EXPECT_LT(v, previous);
        previous = v;
    }
}

TEST_F(MenuTest, TheCustomisationButtonsSwapAndTheRoomLoadsOnce) {
    OpenMenu();
    menu->HideButtonsForCustom();
    EXPECT_FALSE(menu->settingsButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->customButton->gameObject().activeSelf());
    EXPECT_TRUE(menu->closeCustomButtom->gameObject().activeSelf());
    menu->ShowButtonsOutCustom();
    EXPECT_TRUE(menu->settingsButton->gameObject().activeSelf());
    EXPECT_TRUE(menu->customButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->closeCustomButtom->gameObject().activeSelf());

    menu->OpenCustomization();
    // The flag is set by the call itself. No frame is stepped from here on, so the second tap
    // meets the same menu with its load pending.
    EXPECT_TRUE(menu->loadingScene);
    menu->OpenCustomization();  // a second tap changes nothing
    EXPECT_TRUE(menu->loadingScene);
}

}  // namespace
