// The finish screen on its real layout: the texts, the next-song candidates, doubling and
// collecting with the top bar's count, a 0-coin run, buying and unlocking the next song, the
// three exits, the video handler and a screen opened without a run.

#include "engine/anim/tween.hpp"
#include "engine/core/find.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/core/money.hpp"
#include "game/core/run_owner.hpp"
#include "game/scenes/options.hpp"
#include "game/scenes/ui_animator.hpp"
#include "game/ui/finish_level_ui.hpp"
#include "game/world/options_panel.hpp"
#include "tests/hud/hud_fixture.hpp"
#include "tests/support/finish_level_ui_test_api.hpp"

namespace hud_test {
namespace {

using Floatwell::Core::CurrentRun;
using Floatwell::Core::RunOwner;
namespace ui = engine::ui;

// Opens the finish screen on top of the shared HUD fixture. Where a test sets purchases, Own comes
// before Open, because the next-song slot takes its look from them while the scene loads.
class FinishLevelTest : public HudFixture {
protected:
    // Opens the screen after a run of `level` that scored `runScore` and took `runCoins`.
    void Open(int level, int runScore, int runCoins, int balance) {
        // Everything the screen shows has to be in place before LoadNow: the tests read the texts
        // right after Open, without running a frame.
        RunOwner::Current().Begin({level, MusicID::SUNNY_SPLASH, BlockDifficulty::EASY});
        levels->currentLevelIndex = level;
        score->CurrentScore = runScore;
        score->CurrentCoins = runCoins;
        SaveDataManager::SetData(INT_Data::COINS, balance);
        LoadNow("FinalLevel");
        // Looked up anew on every call, since a test may open the screen several times and the
        // earlier pointer goes stale with its scene.
        screen = engine::FindObjectOfType<FinishLevelUI>();
        // A failed assertion returns from this helper only, not from the test that called it.
        ASSERT_NE(screen, nullptr);
    }
    void Own(std::initializer_list<int> owned) {
        // Clears every level first, so that exactly the listed ones are owned, whatever an earlier
        // case left behind.
        for (int i = 0; i < kLevels; ++i) SaveDataManager::SetLevelPurchased(i, false);
        for (int i : owned) SaveDataManager::SetLevelPurchased(i, true);
    }
    // The reference belongs to the current screen, so it must be fetched again after each Open.
    const FinishLevelUI::Parts& Parts() const { return FinishLevelUITestApi::Parts(*screen); }
    bool NextPanelShown() const { return Parts().uiAnimator_nextLevel->canvas->enabled(); }

    FinishLevelUI* screen = nullptr;
};

// A locked level before the played one is offered first, the lowest of them; otherwise the level
// after it, wrapping to 0 after the last. With no levels the answer is still 0, which then is not
// a valid index.
TEST(NextSongCandidate, FollowsTheRule) {
    struct Case {
        const char* what;
        int sel, n;
        std::vector<int> locked;
        int offered;
    };
    const Case cases[] = {
        {"after level 0", 0, 75, {1, 2, 3}, 1},
        {"a single level", 0, 1, {}, 0},
        {"after the last, all owned", 74, 75, {}, 0},
        {"after the last, all owned, a short list", 7, 8, {}, 0},
        {"after level 5 with 2 and 3 locked", 5, 75, {2, 3}, 2},
        {"after level 5, all earlier owned", 5, 75, {6}, 6},
        {"no levels", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // Any level that is not in the locked list counts as owned.
        auto purchased = [&](int i) {
            return std::find(c.locked.begin(), c.locked.end(), i) == c.locked.end();
        };
        EXPECT_EQ(FinishLevelUI::NextSongCandidate(c.sel, c.n, purchased), c.offered) << c.what;
    }
}

TEST_F(FinishLevelTest, ShowsTheRunTheBestAndTheCoins) {
    SaveDataManager::SetLevelScore(2, 340);
    Own({0, 1, 2, 3});
    Open(2, 340, 25, 100);
    EXPECT_EQ(TextOf("scoreText"), "340<sprite=2>");
    EXPECT_EQ(TextOf("bestScoreText"), "BEST: 340");
    EXPECT_EQ(TextOf("earnedCoinsText"), "+ 25");
    // The offer names the doubled total, 2 * 25, not the extra 25. The balance below stays at 100
    // because nothing is banked until the coins are collected.
    EXPECT_EQ(TextOf("videoRewardText"), "+50");
    EXPECT_EQ(TextOf("totalCoinsText"), "100");
    EXPECT_EQ(TextOf("topbarSongName"), "Song 2");
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // No video: the multiply button waits for one.
    EXPECT_FALSE(ButtonNamed("multiplyCoinsButton")->interactable);
    adService->Answer("available");
    EXPECT_TRUE(ButtonNamed("multiplyCoinsButton")->interactable);
}

TEST_F(FinishLevelTest, TheSlotShowsOwnedCoinAndVideoLooks) {
    struct Case {
        int played;
        std::vector<int> owned;
        int offered;
        bool play, coin, video;
    };
    const Case cases[] = {{0, {0, 1}, 1, true, false, false},
                          {0, {0}, 1, false, true, false},
                          {5, {0, 1, 2, 3, 4, 5}, 6, false, false, true}};
    for (const Case& c : cases) {
        // Own takes an initializer list and the case holds a vector, so the levels are cleared
        // here and set one by one.
        Own({});
        for (int i : c.owned) SaveDataManager::SetLevelPurchased(i, true);
        Open(c.played, 0, 0, 0);
        EXPECT_EQ(screen->LevelIndex(), c.offered);
        EXPECT_EQ(TextOf("track_titleText"), "Song " + std::to_string(c.offered));
        EXPECT_EQ(Parts().track_playIcon->gameObject().activeSelf(), c.play);
        EXPECT_EQ(Parts().track_coinImage->gameObject().activeSelf(), c.coin);
        EXPECT_EQ(Parts().track_priceText->gameObject().activeSelf(), c.coin);
        EXPECT_EQ(Parts().track_videoReward->gameObject().activeSelf(), c.video);
        // Only an owned song gets the green face and the unlock icon; the coin and video offers
        // share the orange face and the lock.
        const auto face = Parts().track_Button->GetComponent<engine::Image>()->sprite;
        EXPECT_EQ(face, c.play ? Parts().greenButtonSprite : Parts().orangeButtonSprite);
        EXPECT_EQ(Parts().track_songIcon->sprite,
                  c.play ? Parts().unlockSprite : Parts().lockSprite);
        if (c.coin) {
            EXPECT_EQ(Parts().track_priceText->text, "100");
        }
    }
}

TEST_F(FinishLevelTest, DoublingThenCollectingBanksTwiceAndCountsTheTopBarUp) {
    Own({0, 1});
    Open(0, 120, 30, 100);
    adService->Answer("available");
    Press("multiplyCoinsButton");
    adService->Answer("reward");
    // The run's coins double at once, from 30 to 60, while the text on the screen gets 1.1 s to
    // catch up.
    EXPECT_EQ(score->CurrentCoins, 60);
    EXPECT_TRUE(screen->MultiplyHasBeenApplied());
    EXPECT_FALSE(ButtonNamed("multiplyCoinsButton")->interactable);
    Seconds(1.1f);
    EXPECT_EQ(TextOf("earnedCoinsText"), "+ 60");

    Press("noThanksButton");
    // The new balance, 100 + 60, is saved on the tap. The coins and the count on the top bar only
    // follow it, so leaving during the animation loses nothing.
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 160);
    EXPECT_FALSE(ButtonNamed("noThanksButton")->interactable);
    // The count waits half a second, then runs 1.5 s from the old balance to the new one.
    Seconds(0.45f);
    EXPECT_EQ(TextOf("totalCoinsText"), "100");
    Seconds(0.8f);  // 0.75 s into the count
    const int middle = std::stoi(TextOf("totalCoinsText"));
    // 0.45 + 0.8 s after the tap, less the half second of waiting, is half of the 1.5 s count: 100
    // + 60 / 2 = 130.
    EXPECT_NEAR(middle, 130, 2);
    Seconds(0.8f);
    EXPECT_EQ(TextOf("totalCoinsText"), "160");
    EXPECT_TRUE(NextPanelShown()) << "2 s after the tap";
    EXPECT_FALSE(Parts().uiAnimator_reward->canvas->enabled());
}

TEST_F(FinishLevelTest, OnceCollectedNoVideoOffersOrGrantsADoubling) {
    // After level 5 with every earlier level owned the slot offers level 6, a video unlock.
    Own({0, 1, 2, 3, 4, 5});
    Open(5, 100, 103, 0);
    Press("noThanksButton");
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 103);
    // A video that becomes ready after collecting must not switch the button back on, or coins
    // already banked could be doubled.
    adService->Answer("available");
    EXPECT_FALSE(ButtonNamed("multiplyCoinsButton")->interactable) << "a video became ready";
    Press("track_Button");
    // This reward belongs to the slot's video and unlocks level 6; it must not count as a
    // doubling.
    adService->Answer("reward");
    Frames(2);
    ASSERT_TRUE(SaveDataManager::IsLevelPurchased(6));
    adService->Answer("available");
    EXPECT_FALSE(ButtonNamed("multiplyCoinsButton")->interactable) << "after the video unlock";
    // Called directly, past the disabled button: the method itself has to refuse, and no video may
    // open.
    screen->MultiplyCoins();
    EXPECT_EQ(adService->NowShowing(), LocalAdService::Showing::NONE);
    screen->ApplyMultiplyCoinsReward();  // a reward that would arrive after all
    screen->ShowNextPanel();             // and a second collect
    // Long enough for the earned text to have counted up if a doubling had got through. A second
    // collect would have left 206 in the balance.
    Seconds(1.2f);
    EXPECT_EQ(score->CurrentCoins, 103);
    EXPECT_EQ(TextOf("earnedCoinsText"), "+ 103");
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 103);
}

TEST_F(FinishLevelTest, ACrashSaysHowFarTheRunGotAndOffersTheReplayFirst) {
    struct Case {
        std::optional<float> crash;
        const char* said;
    };
    // No value means the run was finished, so a crash at 0 still counts as a crash. The percentage
    // is cut, not rounded: 0.9996 reads 99, and a crash never claims 100.
    const Case cases[] = {{std::nullopt, ""},
                          {0.617f, "Crashed!  61 %"},
                          {0.f, "Crashed!  0 %"},
                          {0.9996f, "Crashed!  99 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Own({0, 1});
        score->crashProgress = c.crash;
        Open(0, 10, 5, 0);
        const bool crashed = c.crash.has_value();
        EXPECT_EQ(Parts().crashedRibbon->activeSelf(), crashed);
        EXPECT_EQ(Parts().crashedText->text, c.said);
        engine::GameObject& replay = Parts().replayButton->gameObject();
        engine::GameObject& home = Parts().homeButton->gameObject();
        // After a crash replay stands left of home, otherwise right of it. The sibling order has
        // to change along with the position, so both are checked.
        EXPECT_EQ(ui::Rect(&replay)->anchoredPosition.x < ui::Rect(&home)->anchoredPosition.x,
                  crashed);
        EXPECT_EQ(replay.GetSiblingIndex() < home.GetSiblingIndex(), crashed);
    }
}

TEST_F(FinishLevelTest, TheArrowPlaysTheNextSongAndTheGearOpensTheSettings) {
    // The gear needs an options panel to open, so one is made before the screen.
    world::MakeOptionsPanel();
    Own({0, 1});
    Open(0, 0, 0, 0);
    Frames(1);
    Press("optionsButton");
    Frames(1);
    EXPECT_TRUE(Options::IsOpen());
    Press("nextSongButton");
    EXPECT_TRUE(screen->SceneLoading());
    EXPECT_EQ(CurrentRun().choice.levelIndex, 1);
    // A locked next song: the arrow buys it, as a tap on the slot does.
    Own({0});
    // The balance is exactly the price of 100, so the purchase leaves 0.
    Open(0, 0, 0, 100);
    Press("nextSongButton");
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
}

// A balance from before money was bounded, and a run worth more than half of the most there
// is: the doubling and the collection saturate at 999,999,999 instead of wrapping below 0.
TEST_F(FinishLevelTest, DoublingAndCollectingNearTheMostABalanceHoldsSaturate) {
    Own({0, 1});
    // Doubled, the run would be 1,200,000,000, which fits an int but exceeds the cap. The balance
    // is 47 below the largest 32-bit int, so a plain addition of the coins would overflow.
    Open(0, 0, 600'000'000, 2'147'483'600);
    EXPECT_EQ(TextOf("videoRewardText"), "+999999999");
    adService->Answer("available");
    Press("multiplyCoinsButton");
    adService->Answer("reward");
    EXPECT_EQ(score->CurrentCoins, kMaxCoins);
    Press("noThanksButton");
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), kMaxCoins);
    // Reads the stored preference too, so the cap must hold in what is saved and not just in what
    // the getter returns.
    EXPECT_EQ(engine::Prefs::GetInt("COINS"), kMaxCoins);
    Seconds(2.5f);
    EXPECT_EQ(TextOf("totalCoinsText"), "999999999");
}

TEST_F(FinishLevelTest, AZeroCoinRunStillFliesAndCountsToTheSameBalance) {
    Own({0, 1});
    Open(0, 0, 0, 70);
    EXPECT_EQ(TextOf("earnedCoinsText"), "+ 0");
    EXPECT_EQ(TextOf("videoRewardText"), "+0");
    Press("noThanksButton");
    Frames(3);
    int flying = 0;
    // Skips empty entries and counts the coins that are in the air, three frames after the tap.
    for (auto& coin : Parts().coins) flying += coin && coin->activeSelf();
    EXPECT_GT(flying, 0);
    // Checks after each frame, because a count that strayed from 70 and came back would pass a
    // single check at the end.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ASSERT_EQ(TextOf("totalCoinsText"), "70");
    }
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 70);
    for (auto& coin : Parts().coins) EXPECT_FALSE(coin->activeSelf()) << "every coin landed";
}

TEST_F(FinishLevelTest, BuyingTheNextSongWithExactlyItsPriceThenPlayingIt) {
    Own({0});
    // Exactly the price: a balance equal to it must be enough, and 100 - 100 leaves 0.
    Open(0, 0, 0, 100);
    Press("track_Button");
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));
    // The purchase is saved and the slot shows its owned look while the animation is still
    // running, so a tap can already play the song.
    EXPECT_TRUE(screen->UnlockAnimationIsRunning());
    EXPECT_TRUE(Parts().track_playIcon->gameObject().activeSelf());
    EXPECT_FALSE(Parts().track_coinImage->gameObject().activeSelf());
    Seconds(0.2f);
    // A tap during the unlock animation ends it in its final look and plays the level.
    Press("track_Button");
    EXPECT_FALSE(screen->UnlockAnimationIsRunning());
    // Cutting the animation short must not leave the button or the icon scaled or turned halfway.
    EXPECT_EQ(Parts().track_Button->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(Parts().track_songIcon->transform().localScale(), glm::vec3(1));
    EXPECT_NEAR(Parts().track_songIcon->transform().localEulerAngles().z, 0.f, 1e-3f);
    EXPECT_TRUE(screen->SceneLoading());
    EXPECT_EQ(CurrentRun().choice.levelIndex, 1);
    EXPECT_EQ(CurrentRun().choice.song, static_cast<MusicID>(1));
    // Gives up after 600 frames; the check on the next line then reports a load that never came.
    FramesUntil([&] { return LoadsOf("GamePruebaLoop") > 0; }, 600);
    EXPECT_EQ(LoadsOf("GamePruebaLoop"), 1);
}

TEST_F(FinishLevelTest, TooFewCoinsForTheNextSongChangesNothing) {
    Own({0});
    // One coin short of the price.
    Open(0, 0, 0, 99);
    Press("track_Button");
    // Leaves time for a late count, animation or scene load to show itself.
    Frames(40);
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 99);
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(1));
    EXPECT_FALSE(screen->UnlockAnimationIsRunning());
    EXPECT_EQ(TextOf("totalCoinsText"), "99");
    EXPECT_FALSE(screen->SceneLoading());
}

TEST_F(FinishLevelTest, EveryExitLeavesNoVideoHandlerAndOnlyTheFirstCounts) {
    enum class Exit { Replay, Home, PlayNext, SceneGone };
    for (Exit exit : {Exit::Replay, Exit::Home, Exit::PlayNext, Exit::SceneGone}) {
        Own({0, 1});
        Open(0, 10, 5, 0);
        // Someone else's handler (the song list's) also goes: leaving clears the event.
        ASSERT_GE(AdsManager::onVRLoaded.ListenerCount(), 1);
        switch (exit) {
            case Exit::Replay:
                Press("replayButton");
                break;
            case Exit::Home:
                Press("homeButton");
                break;
            case Exit::PlayNext:
                Press("track_Button");
                break;
            case Exit::SceneGone:
                LoadNow("MainMenu");
                break;
        }
        // Checked right after the exit is chosen, before any further frame runs for a button's
        // scene load.
        EXPECT_EQ(AdsManager::onVRLoaded.ListenerCount(), 0) << static_cast<int>(exit);
        // The load has already replaced the finish screen, so its pointer and buttons can't be
        // used any more.
        if (exit == Exit::SceneGone) continue;
        EXPECT_TRUE(screen->SceneLoading());
        // Counted before the extra taps, so that the first exit and the three taps together may
        // add one load only.
        const int menus = LoadsOf("MainMenu"), games = LoadsOf("GamePruebaLoop");
        Press("replayButton");
        Press("homeButton");
        Press("track_Button");
        FramesUntil([&] { return LoadsOf("MainMenu") + LoadsOf("GamePruebaLoop") > menus + games; },
                    600);
        // Waits on after the first load, so that a second one queued by a later tap would be
        // counted.
        Frames(60);
        EXPECT_EQ(LoadsOf("MainMenu") + LoadsOf("GamePruebaLoop"), menus + games + 1)
            << static_cast<int>(exit);
    }
}

TEST_F(FinishLevelTest, LeavingClearsEveryVideoListenerWhileCollectingOrClosingDropsOnlyItsOwn) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool othersSurvive;
    };
    const Case cases[] = {
        {"replay", [&] { Press("replayButton"); }, false},
        {"home", [&] { Press("homeButton"); }, false},
        {"the next song", [&] { Press("track_Button"); }, false},
        {"collecting the coins", [&] { Press("noThanksButton"); }, true},
        {"the screen destroyed",
         [&] {
             engine::Destroy(&screen->gameObject());
             // Lets the destruction go through before the listeners are counted.
             Frames(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({0, 1});
        Open(0, 10, 5, 0);
        int heard = 0;
        AdsManager::onVRLoaded.AddListener([&heard] { ++heard; });  // the song list's, say
        // One listener is the screen's and the other was added just above.
        ASSERT_EQ(AdsManager::onVRLoaded.ListenerCount(), 2) << "the screen waits for a video";
        c.act();
        EXPECT_EQ(AdsManager::onVRLoaded.ListenerCount(), c.othersSurvive ? 1 : 0);
        // A count of 1 doesn't tell whose listener is left; invoking the event shows that it is
        // the one added here.
        AdsManager::onVRLoaded.Invoke();
        EXPECT_EQ(heard, c.othersSurvive ? 1 : 0);
        // The event is static and outlives this pass, while the listener refers to a local of it,
        // so it has to go before heard does.
        AdsManager::onVRLoaded.RemoveAllListeners();
    }
}

TEST_F(FinishLevelTest, NoInterstitialForAMinuteAfterTheVideoThatDoubledTheCoins) {
    struct Case {
        const char* name;
        bool doubled;
        float thenWait;  // seconds on the screen before going home
        bool interstitial;
    };
    // The case without a video comes first, when no earlier case has started the minute. 55 s and
    // 61 s lie on either side of its end.
    const Case cases[] = {
        {"no video", false, 0.f, true},
        {"doubled, leaving at once", true, 0.f, false},
        {"doubled, leaving within the minute", true, 55.f, false},
        {"doubled, leaving after the minute", true, 61.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own({0, 1});
        Open(0, 10, 5, 0);
        // An interstitial has to be allowed and ready in each case; without one, the cases that
        // expect none would pass for the wrong reason.
        ads->canShowInterstitial = true;
        adService->Deliver(ServiceAnswer::INTERSTITIAL_READY);
        Frames(1);
        ASSERT_TRUE(adService->IsInterstitialReady());
        if (c.doubled) {
            adService->Answer("available");
            Press("multiplyCoinsButton");
            adService->Answer("reward");
            // 5 coins became 10, which proves the video was rewarded and not merely opened.
            ASSERT_EQ(score->CurrentCoins, 10);
        }
        Seconds(c.thenWait);
        const int menus = LoadsOf("MainMenu");
        Press("homeButton");
        FramesUntil([&] { return LoadsOf("MainMenu") > menus; }, 600);
        EXPECT_EQ(adService->NowShowing() == LocalAdService::Showing::INTERSTITIAL, c.interstitial);
        // Closes the interstitial if one is up, so that the next case starts with nothing showing.
        if (adService->NowShowing() != LocalAdService::Showing::NONE) adService->Answer("close");
        Frames(1);
    }
}

TEST_F(FinishLevelTest, OpenedWithoutARunShowsZerosAndSurvivesItsButtons) {
    // No run: no score manager, no current level, no coins.
    engine::Destroy(&score->gameObject());
    levels->currentLevelIndex = -1;
    Frames(1);
    LoadNow("FinalLevel");
    screen = engine::FindObjectOfType<FinishLevelUI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf("scoreText"), "0<sprite=2>");
    EXPECT_EQ(TextOf("earnedCoinsText"), "+ 0");
    EXPECT_EQ(TextOf("videoRewardText"), "+0");
    EXPECT_EQ(TextOf("bestScoreText"), "BEST: 0");
    // Without a score manager there is nothing to double: the reward logs an error and must not be
    // marked as applied.
    screen->ApplyMultiplyCoinsReward();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: score manager is null"));
    EXPECT_FALSE(screen->MultiplyHasBeenApplied());
    // Collecting still has to lead on to the next panel, or a screen without a run would be a dead
    // end.
    Press("noThanksButton");
    Seconds(2.5f);
    EXPECT_TRUE(NextPanelShown());
}

TEST_F(FinishLevelTest, ASlotWithoutASongSaysSo) {
    // An empty song list, put in place before the screen opens, leaves the slot with no song to
    // play. The tap must log that and load nothing.
    audio->musicAsset = std::make_shared<ScriptableMusic>();
    Open(0, 0, 0, 0);
    Press("track_Button");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: level not found"));
    EXPECT_FALSE(screen->SceneLoading());
}

}  // namespace
}  // namespace hud_test
