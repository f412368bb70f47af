// The run's HUD on its real layout: one-shot home and replay, buying a power-up, the pause per
// difficulty, the progress bar past the song's end, the bottom bar and a late banner, the coin
// flash, the run's coins ticking up, the flash of a hit, focus loss, and the connectivity probe.

#include <cmath>

#include "engine/anim/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/settings.hpp"
#include "game/core/run_owner.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hit_flash.hpp"
#include "game/ui/run_coins_counter.hpp"
#include "game/world/game_hud.hpp"
#include "tests/hud/hud_fixture.hpp"
#include "tests/support/player_controller_test_api.hpp"

namespace hud_test {
namespace {

// Adds the built HUD and a stopped player to the base fixture's managers. The player is put into
// the run before the HUD is built, so it is already there when Awake runs at the end of the build.
// Each test therefore starts on a HUD that has run two frames, with a player that stands still
// until StartMoving.
class GameUITest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        content::Settings settings;
        settings.reachabilityUrl = "http://127.0.0.1:9/";  // the discard port: refused at once
        // The settings go in before the HUD is built, so the probe's address is in place by the
        // time it starts.
        content::SetCurrentSettings(settings);
        player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
        Frames(1);
        Floatwell::Core::CurrentRun().player = player;
        PlayerControllerTestApi::Stop(*player);
        rt.BeginBuild();  // as the game scene's build: Awake once the layout is complete
        hud = world::BuildGameHud();
        rt.EndBuild();
        Frames(2);
    }
    void TearDown() override {
        // This local hides the member of the same name and comes from the run, so a test that has
        // swapped its HUD still has the current one destroyed. The frame after it lets the
        // destruction happen while the managers are still up.
        if (GameUI* hud = Floatwell::Core::CurrentRun().hud.Get())
            engine::Destroy(&hud->gameObject());
        Frames(1);
        HudFixture::TearDown();
    }
    float HandX() const { return hud->handParent->transform().localPosition().x; }

    PlayerController* player = nullptr;
    GameUI* hud = nullptr;
};

// Building the HUD must be enough to wire it: it puts itself into the run, fills the player's
// static coin hook, and takes the run's power-up hook. The calls below go through the run's hook,
// not the HUD, as the game's own callers would.
TEST_F(GameUITest, JoinsTheRunAndTakesThePlayersAndPowerUpsHooks) {
    Floatwell::Core::RunContext& run = Floatwell::Core::CurrentRun();
    EXPECT_EQ(run.hud.Get(), hud);
    EXPECT_TRUE(PlayerController::showPlusCoinsFrame);
    ASSERT_TRUE(hud->trackFillImg);
    EXPECT_EQ(hud->trackFillImg->fillAmount, 0.f);
    ASSERT_TRUE(hud->powerUpAmountText);
    EXPECT_EQ(hud->powerUpAmountText->text,
              std::to_string(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT)));
    ASSERT_TRUE(hud->powerUpImage);
    EXPECT_EQ(hud->powerUpImage->gameObject().name(), "PowerUpImage");

    run.Hooks().ShowPowerUpOnHud(true, "power_up");
    EXPECT_TRUE(hud->showPowerUpTime);
    EXPECT_TRUE(hud->powerUpImage->gameObject().activeSelf());
    run.Hooks().ShowPowerUpOnHud(false, "");
    EXPECT_FALSE(hud->powerUpImage->gameObject().activeSelf());
}

// The pause has set the time scale to 0, so leaving through home must also bring it back to 1. The
// second press and the replay arrive while the first load is still under way, where loadingScene
// is already set.
TEST_F(GameUITest, HomeTwiceLoadsTheMenuOnceAndReplayAfterItDoesNothing) {
    Press("pauseButton");
    Press("homeButton");  // on the pause panel
    Press("homeButton");
    hud->ReloadLevel();
    EXPECT_TRUE(hud->loadingScene);
    FramesUntil([&] { return LoadsOf("MainMenu") > 0; }, 600);
    // Waiting only for the first load would miss a second one, so thirty more frames give it time
    // to show up in the count.
    Frames(30);
    EXPECT_EQ(LoadsOf("MainMenu"), 1);
    EXPECT_EQ(LoadsOf("GamePruebaLoop"), 0);
    EXPECT_NE(states->CurrentState(), states->statePlayAgain.get());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The same guard from the other side: the first replay wins, and neither a second one nor home may
// add a load.
TEST_F(GameUITest, ReplayTwiceReloadsOnceAndHomeAfterItDoesNothing) {
    hud->ReloadLevel();
    hud->ReloadLevel();
    hud->GoHomeButton();
    FramesUntil([&] { return LoadsOf("GamePruebaLoop") > 0; }, 600);
    Frames(30);
    EXPECT_EQ(LoadsOf("GamePruebaLoop"), 1);
    EXPECT_EQ(LoadsOf("MainMenu"), 0);
}

// The cases sit on both sides of the price of 50: 49 coins buy nothing, 50 buy one and leave 0,
// and 120 leave 70.
TEST_F(GameUITest, BuyingAPowerUpNeedsThePriceAndSpendsIt) {
    struct Case {
        int coins;
        bool buys;
    };
    for (const Case c : {Case{0, false}, Case{49, false}, Case{50, true}, Case{120, true}}) {
        SaveDataManager::SetData(INT_Data::COINS, c.coins);
        SaveDataManager::SetData(INT_Data::POWER_UP_1_AMOUNT, 3);
        // A marker text shows whether the HUD rewrote its labels: a refused purchase must leave
        // both untouched, and a successful one must replace both.
        hud->playerCoinsText->text = "shown";
        hud->powerUpAmountText->text = "shown";
        log.Clear();
        Press("buyPowerUpButton");
        if (c.buys) {
            EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), c.coins - 50) << c.coins;
            EXPECT_EQ(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT), 4) << c.coins;
            EXPECT_EQ(hud->playerCoinsText->text, std::to_string(c.coins - 50));
            EXPECT_EQ(hud->powerUpAmountText->text, "4");
        } else {
            EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), c.coins);
            EXPECT_EQ(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT), 3);
            EXPECT_EQ(hud->playerCoinsText->text, "shown");
            EXPECT_EQ(hud->powerUpAmountText->text, "shown");
        }
    }
}

TEST_F(GameUITest, TheBuyButtonShowsThePriceItCharges) {
    for (int price : {50, 80, 1250}) {
        SCOPED_TRACE(price);
        states->statePowerUp->powerUpsDataByType[StatePowerUp::PowerUpType::DESTROY_OBJECTS]
            .buyPrice = price;
        // The price is set before the build, so each one gets a HUD of its own. The old HUD needs
        // a frame to go away before the next is built.
        engine::Destroy(&hud->gameObject());
        Frames(1);
        rt.BeginBuild();
        hud = world::BuildGameHud();
        rt.EndBuild();
        Frames(1);
        EXPECT_EQ(hud->buyPowerUpPriceText->text, GameUI::BuyLabel(price));
        // The label carries rich text markup; stripped, a price of 80 reads "+1", two spaces,
        // "80".
        EXPECT_EQ(engine::StripRichText(hud->buyPowerUpPriceText->text),
                  "+1  " + std::to_string(price));
        EXPECT_FALSE(hud->buyPowerUpPriceText->Layout().truncated) << "the whole price shows";
        // Twenty coins over the price ties the label to the charge: with 1250 shown, 1270 coins
        // must drop to exactly 20.
        SaveDataManager::SetData(INT_Data::COINS, price + 20);
        Press("buyPowerUpButton");
        EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 20);
    }
}

// A press while the player stands still is dropped, not kept for later: no request may be waiting,
// or the power-up would start by itself once the run begins.
TEST_F(GameUITest, UsingAPowerUpOnlyWhileThePlayerMoves) {
    Press("powerUpButton");
    EXPECT_NE(states->CurrentState(), states->statePowerUp.get());
    EXPECT_FALSE(states->HasRequests());
    player->StartMoving();
    Press("powerUpButton");
    // The press asks for the state; the frame enters it after every update.
    EXPECT_NE(states->CurrentState(), states->statePowerUp.get());
    EXPECT_TRUE(hud->playerHasUsedPowerUp);
    Frames(1);
    EXPECT_EQ(states->CurrentState(), states->statePowerUp.get());
    // The power-up state clears the flag as it enters.
    EXPECT_FALSE(hud->playerHasUsedPowerUp);
    EXPECT_EQ(states->statePowerUp->currentPowerUpType, PowerUpType::DESTROY_OBJECTS);
}

TEST_F(GameUITest, UsingAPowerUpNeitherNeedsNorSpendsTheStock) {
    player->StartMoving();
    for (int stock : {0, 1, 3}) {
        SCOPED_TRACE(stock);
        // The round before ended in the power-up state, so the game state is put back first;
        // otherwise the check below would pass without this press doing anything.
        states->MakeCurrent(states->stateGame.get());
        SaveDataManager::SetData(INT_Data::POWER_UP_1_AMOUNT, stock);
        // The stock is written straight to the save data, which does not go through the HUD, so
        // the label is set by hand to match.
        hud->powerUpAmountText->text = std::to_string(stock);
        Press("powerUpButton");
        Frames(1);
        EXPECT_EQ(states->CurrentState(), states->statePowerUp.get());
        EXPECT_EQ(SaveDataManager::GetData(INT_Data::POWER_UP_1_AMOUNT), stock);
        EXPECT_EQ(hud->powerUpAmountText->text, std::to_string(stock));
    }
}

// Pausing sets the time scale to 0, and closing the panel must not simply set it to 1: the speed
// belongs to the level's difficulty, so a HARD level has to come back at 1.326.
TEST_F(GameUITest, PauseFreezesClockTweensAndHandAndCloseRestoresTheDifficultysSpeed) {
    struct Case {
        BlockDifficulty difficulty;
        float timeScale;
    };
    for (const Case c : {Case{BlockDifficulty::EASY, 1.f}, Case{BlockDifficulty::MEDIUM, 1.1087f},
                         Case{BlockDifficulty::HARD, 1.326f}}) {
        levels->currentLevelIndex = static_cast<int>(c.difficulty);
        float tweened = 0;
        // Ten seconds is far longer than the few frames run here, so the tween is still on its way
        // at each check and a standstill can only come from the pause.
        engine::tween::To([&] { return tweened; }, [&](const float& v) { tweened = v; }, 1.f, 10.f);
        Frames(5);
        Press("pauseButton");
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_TRUE(hud->pausePanel->activeSelf());
        // Taken after the press, so the thirty frames that follow must leave all three exactly
        // equal, not merely close.
        const float clock = engine::Time::time(), hand = HandX(), value = tweened;
        Frames(30);
        EXPECT_EQ(engine::Time::time(), clock);
        EXPECT_EQ(HandX(), hand);
        EXPECT_EQ(tweened, value);
        hud->ClosePausePanel();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_FALSE(hud->pausePanel->activeSelf());
        Frames(5);
        EXPECT_GT(tweened, value);
        // The tween writes through a reference to this round's tweened, so it has to be gone
        // before the loop body ends.
        engine::tween::KillAll();
    }
}

// HandBlend goes from 0 to 1 in the first second and back in the next, then repeats: 1.5 s is
// halfway back at 0.5, and 2.25 s is a quarter into the second round at 0.25.
TEST_F(GameUITest, TheHandSwingsBetweenItsEndsOnATwoSecondTriangle) {
    EXPECT_FLOAT_EQ(GameUI::HandBlend(0), 0.f);
    EXPECT_FLOAT_EQ(GameUI::HandBlend(0.5), 0.5f);
    EXPECT_FLOAT_EQ(GameUI::HandBlend(1), 1.f);
    EXPECT_FLOAT_EQ(GameUI::HandBlend(1.5), 0.5f);
    EXPECT_NEAR(GameUI::HandBlend(2.25), 0.25f, 1e-5f);
    float lo = 1e9f, hi = -1e9f;
    // 150 frames are 2.5 seconds, more than one full swing, so both ends are visited wherever the
    // hand starts. From -65 to 65 in 60 frames is about 2.2 a frame, which is why a sampled end
    // may be off by up to 2.5.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lo = std::min(lo, HandX());
        hi = std::max(hi, HandX());
    }
    EXPECT_NEAR(lo, -65.f, 2.5f);
    EXPECT_NEAR(hi, 65.f, 2.5f);
}

// Progress is not clamped: 90 seconds into a 60 second song gives 1.5, and that value reaches
// fillAmount as it is. A song length of 0 gives 0 instead of a division by zero.
TEST_F(GameUITest, ProgressIsTheClockOverTheSongAndKeepsTheBarFullPastItsEnd) {
    EXPECT_FLOAT_EQ(GameUI::Progress(30, 60), 0.5f);
    EXPECT_FLOAT_EQ(GameUI::Progress(90, 60), 1.5f);
    EXPECT_EQ(GameUI::Progress(5, 0), 0.f);
    audio->CurrentSongLength = 60;
    // The clock already stands at 90 here, so a fill of 0 on the next frame shows that the HUD
    // waits for the player to move, not for the clock.
    PlayerControllerTestApi::SetTimeRunning(*player, 90);
    Frames(1);
    EXPECT_EQ(hud->trackFillImg->fillAmount, 0.f) << "only while the player can move";
    player->StartMoving();
    Frames(1);
    EXPECT_NEAR(hud->trackFillImg->fillAmount, 1.5f, 0.01f);  // the player's clock ran one frame
}

// Halves go to the even neighbour: 10.5 shows 10 while 11.5 shows 12. Both are exact as floats, so
// the result does not hang on a rounding error in the input.
TEST_F(GameUITest, TheScoreShowsTheNearestWholeNumber) {
    for (const auto& [shown, text] :
         std::vector<std::pair<float, std::string>>{{10.5f, "10"}, {11.5f, "12"}, {7.4f, "7"}}) {
        score->scoreToDisplay = shown;
        Frames(1);
        EXPECT_EQ(hud->scoreText->text, text);
    }
}

// Ticks returns how many coins to add to the shown number this frame and keeps the unfinished part
// of a tick in carry. A sixtieth of a second is worth half a tick, so 0.9 carried plus 0.5 makes
// one whole tick with a gap of 3 still limited to that one.
TEST(RunCoinsTicks, EachCoinIsATickAndABigGapClosesFast) {
    struct Case {
        int gap;
        float dt;
        float carryBefore;
        int ticks;
    };
    for (Case c : {Case{0, 1 / 60.f, 0.f, 0},          // nothing to show
                   Case{1, 1 / 60.f, 0.f, 0},          // half a tick: carried to the next frame
                   Case{1, 1 / 60.f, 0.5f, 1},         // and there it is
                   Case{3, 1 / 60.f, 0.9f, 1},         // a triple coin ticks up one at a time
                   Case{60, 1 / 60.f, 0.f, 6},         // far behind: a tenth of the gap a frame
                   Case{-40, 1 / 60.f, 0.3f, -40}}) {  // a new run's zero, at once
        float carry = c.carryBefore;
        EXPECT_EQ(RunCoinsCounter::Ticks(c.gap, c.dt, carry), c.ticks)
            << c.gap << " to go, " << c.carryBefore << " carried";
        // The carry must stay a fraction of one tick in every case, including the jump down, or
        // leftover ticks would spill into later frames.
        EXPECT_GE(carry, 0.f);
        EXPECT_LT(carry, 1.f);
    }
}

TEST_F(GameUITest, TheRunsCoinsTickUpBesideTheBalanceAndPop) {
    ASSERT_EQ(TextOf("runCoinsText"), "+0");
    engine::Text* text = Widget<engine::Text>("runCoinsText");
    score->CurrentCoins = 3;
    Frames(1);
    EXPECT_EQ(TextOf("runCoinsText"), "+0") << "half a tick so far";
    Frames(1);
    EXPECT_EQ(TextOf("runCoinsText"), "+1");
    EXPECT_GT(text->transform().localScale().x, 1.2f) << "each tick pops the number";
    // Six frames at half a tick each are three ticks, so the count has just reached the three
    // coins.
    Frames(4);
    EXPECT_EQ(TextOf("runCoinsText"), "+3");
    Seconds(0.2f);
    // The pop must end at a scale of exactly 1, or repeated ticks would leave the number a little
    // larger.
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 1.f);
    EXPECT_EQ(score->coinsToDisplay, 3);
    EXPECT_EQ(TextOf("playerCoinsText"), std::to_string(SaveDataManager::GetData(INT_Data::COINS)))
        << "the balance stays beside it";
}

// The flash is started through the player's static hook, which the HUD fills, so the player needs
// no pointer to the image. The alpha starts at 0, is above 0.6 a frame after the call, and is back
// at 0 once kSeconds have passed.
TEST_F(GameUITest, AHitWhitensTheScreenForAnInstant) {
    ASSERT_TRUE(PlayerController::showHitFlash);
    engine::Image* flash = Widget<engine::Image>("HitFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->color.a, 0.f);
    EXPECT_FALSE(flash->raycastTarget) << "it must not take the finger";
    PlayerController::showHitFlash();
    Frames(1);
    EXPECT_GT(flash->color.a, 0.6f);
    Seconds(HitFlash::kSeconds);
    EXPECT_FLOAT_EQ(flash->color.a, 0.f);
}

// The banner's height is in screen pixels and the bar's position in canvas units, hence the
// division by the scale: at a scale of 0.5, 90 pixels would be 180 units. The listener is dropped
// after the first load, so later loads must not move the bar.
TEST_F(GameUITest, ABannerLoadingAfterTheHudLiftsTheBottomBarOnce) {
    EXPECT_TRUE(hud->onBannerLoadListenerSet);
    EXPECT_EQ(hud->downbar->anchoredPosition.y, 0.f);
    adService->Answer("banner_loaded");
    const float scale = hud->GetComponent<engine::Canvas>()->scaleFactor;
    EXPECT_FLOAT_EQ(hud->downbar->anchoredPosition.y, 90.f / scale);
    EXPECT_FALSE(hud->onBannerLoadListenerSet);
    rt.app().screenHeight = 700;  // a second load would lift it to 50 / scale
    adService->Answer("banner_loaded");
    EXPECT_FLOAT_EQ(hud->downbar->anchoredPosition.y, 90.f / scale);
}

// Without a Canvas there is no scale to divide by, so SetDownBar has to log the object's name and
// return.
TEST_F(GameUITest, AHudWithoutACanvasSaysSo) {
    auto* bare = engine::GameObject::Create("BareHud")->AddComponent<GameUI>();
    Frames(1);
    bare->SetDownBar();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: Canvas BareHud is null"));
    engine::Destroy(&bare->gameObject());
    Frames(1);
    // The run must still hold the fixture's HUD after a second GameUI has come and gone; TearDown
    // finds the HUD to destroy through the run.
    EXPECT_EQ(Floatwell::Core::CurrentRun().hud.Get(), hud);
}

// The checks follow the flash along its course: full alpha at 0.6 s, fully risen at 1.1 s, gone at
// 1.7 s.
TEST_F(GameUITest, TheFiftyFlashFadesInRisesAndFadesOut) {
    PlayerController::showPlusCoinsFrame();
    EXPECT_EQ(hud->plusCoinsText->text, "50");
    const float start = hud->plusCoinsBGImage->rectTransform()->anchoredPosition.y;
    Seconds(0.6f);
    EXPECT_NEAR(hud->plusCoinsText->color.a, 1.f, 1e-4f);
    EXPECT_NEAR(hud->plusCoinsImage->color.a, 1.f, 1e-4f);
    Seconds(0.5f);
    // The rise is 0.04 of the 960 pixel screen height, that is 38.4 units above the start.
    EXPECT_NEAR(hud->plusCoinsBGImage->rectTransform()->anchoredPosition.y, start + 0.04f * 960.f,
                0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(hud->plusCoinsText->color.a, 0.f, 1e-4f);
    EXPECT_NEAR(hud->plusCoinsBGImage->color.a, 0.f, 1e-4f);
    // A second flash starts again from the stored places.
    PlayerController::showPlusCoinsFrame();
    Frames(1);
    // Had the second flash begun where the first one ended, it would sit about 38 units too high,
    // far outside this margin of 2.
    EXPECT_NEAR(hud->plusCoinsBGImage->rectTransform()->anchoredPosition.y, start, 2.f);
}

// Losing focus opens the pause panel only once the run is under way, which covers the countdown as
// well as the player moving. Getting it back must leave the panel open until the player resumes.
TEST_F(GameUITest, LosingFocusPausesARunUnderWayAndNotTheStartPanel) {
    rt.SetApplicationFocus(false);
    EXPECT_FALSE(hud->pausePanel->activeSelf()) << "the start panel, before the drag";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    rt.SetApplicationFocus(true);

    hud->countDownObj->SetActive(true);  // the drag is done, the countdown runs
    // The click needs a clip to play before it can show up as a SOUND event. 441 zero samples at
    // 44100 Hz are ten milliseconds of silence.
    audio->sounds[SoundID::UI_CLICK] =
        std::make_shared<engine::AudioClip>("click", 1, 44100, std::vector<int16_t>(441, 0));
    const size_t soundsBefore = events.OfKind(engine::events::EventKind::SOUND).size();
    rt.SetApplicationFocus(false);
    EXPECT_TRUE(hud->pausePanel->activeSelf());
    EXPECT_EQ(events.OfKind(engine::events::EventKind::SOUND).size(), soundsBefore)
        << "no click: nobody tapped";
    hud->ClosePausePanel();
    EXPECT_GT(events.OfKind(engine::events::EventKind::SOUND).size(), soundsBefore)
        << "a tap clicks";

    player->StartMoving();
    // Being sent to the background arrives as a pause of the application rather than a loss of
    // focus, and must open the same panel.
    rt.SetApplicationPaused(true);
    EXPECT_TRUE(hud->pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    rt.SetApplicationPaused(false);
    rt.SetApplicationFocus(true);
    Frames(10);
    EXPECT_TRUE(hud->pausePanel->activeSelf()) << "coming back resumes nothing";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    Press("resumeButton");
    EXPECT_FALSE(hud->pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The samples fall well inside each digit's second, so a frame more or less does not matter: "3"
// after one frame, "2" at about 1.5 s, "1" at about 2.7 s, and nothing left at about 3.7 s.
TEST_F(GameUITest, TheCountdownReplacesTheStartPanel) {
    player->BeginCountdown();
    Frames(1);
    EXPECT_FALSE(PlayerControllerTestApi::CountingDown(*player));
    EXPECT_FALSE(hud->startPanelCanvas->gameObject().activeSelf());
    EXPECT_TRUE(hud->countDownObj->activeSelf());
    const engine::GameObject* digit = hud->countDownObj->FindDescendant("Digit");
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->GetComponent<engine::Text>()->text, "3");
    Seconds(1.5f);
    EXPECT_EQ(digit->GetComponent<engine::Text>()->text, "2");
    Seconds(1.2f);
    EXPECT_EQ(digit->GetComponent<engine::Text>()->text, "1");
    Seconds(1.f);
    EXPECT_FALSE(hud->countDownObj->activeSelf());
}

TEST_F(GameUITest, TheProbeReportsNoConnectionWithoutHoldingTheFrame) {
    ASSERT_TRUE(hud->connectionProbe());
    // Either message ends the wait, so a wrong answer fails on the text below and not by running
    // out of frames. A result under 600 means that an answer came while frames went on running.
    const int frames = FramesUntil(
        [&] { return log.Contains("No connection.") || log.Contains("Has connection."); }, 600);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No connection."));
    EXPECT_LT(frames, 600);
}

// Runs on a bare runtime without the fixture, since the address has to be changed between adding
// the component and the end of the build, when Awake runs.
TEST(GameUIProbe, ANonWebAddressIsSkippedWithOneWarning) {
    engine::Runtime rt;
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    rt.BeginBuild();
    auto* object = engine::GameObject::Create("GameUI");
    object->AddComponent<engine::Canvas>();
    auto* hud = object->AddComponent<GameUI>();
    hud->reachabilityUrl = "file:///etc/passwd";
    rt.EndBuild();
    // Two frames, so that a warning repeated on every frame would be counted twice.
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_FALSE(hud->connectionProbe());
    int warnings = 0;
    // Adds 1 for each warning whatever its source, so the skipped address must be the only thing
    // that warns.
    for (const auto& line : log.Lines()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(log.Contains("No connection."));
    EXPECT_FALSE(log.Contains("Has connection."));
}

}  // namespace
}  // namespace hud_test
