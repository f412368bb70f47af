// The song list: rows for every level, purchases with coins, ownership per song and difficulty,
// and starting a level from a row.

#include "engine/anim/tween.hpp"
#include "engine/core/enum_names.hpp"
#include "game/core/run_owner.hpp"
#include "game/world/song_list_view.hpp"
#include "tests/menus/menu_fixture.hpp"

namespace {

using Floatwell::Core::SceneNames::GamePruebaLoop;

// An empty ref counts as inactive, so a row that lacks the object passes the EXPECT_FALSE checks
// just as one with the object switched off.
bool Active(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

// Spells the save key out by hand, so the tests don't lean on SaveDataManager's own key builders.
// The suffix brings its own underscore: TIDAL_TURBO, HARD and "_PURCHASED" give
// TIDAL_TURBO_HARD_PURCHASED.
std::string Key(MusicID id, BlockDifficulty d, const char* what) {
    return std::string(EnumName(id)) + "_" + std::string(EnumName(d)) + what;
}

TEST_F(MenuTest, AFirstStartOwnsLevelZeroAndLocksEveryOtherLevel) {
    OpenMenu();
    OpenList();
    const auto& songs = selector->Songs()->music;
    SongSlot& first = Row(0);
    EXPECT_TRUE(first.unlocked);
    EXPECT_TRUE(Active(first.playImage));
    EXPECT_FALSE(Active(first.coinImage));
    EXPECT_EQ(first.button->GetComponent<engine::Image>()->sprite, selector->greenButtonSprite);
    EXPECT_EQ(first.songIcon->sprite, selector->unlockedIcon);
    EXPECT_EQ(first.record->text, "0");
    // Starts at 1 because row 0 is the owned level checked above; 75 is the number of catalogue
    // levels, one row each.
    for (int r = 1; r < 75; ++r) {
        SongSlot& row = Row(r);
        SCOPED_TRACE(r);
        EXPECT_EQ(row.index, r);
        EXPECT_FALSE(row.unlocked);
        EXPECT_FALSE(Active(row.playImage));
        EXPECT_EQ(row.songIcon->sprite, selector->lockedIcon);
        EXPECT_EQ(row.button->GetComponent<engine::Image>()->sprite, selector->orangeButtonSprite);
        const MusicInfo& song = songs[static_cast<size_t>(r)];
        EXPECT_EQ(row.songTitle->text, song.songName);
        EXPECT_EQ(row.background->name(), "Song_Background: " + song.songName);
        // A locked level is sold in one of two ways, and the row shows the marks of that way
        // alone: a video image with no price, or a coin image with the price.
        if (song.unlockedByVR) {
            EXPECT_TRUE(Active(row.videoRewardImage));
            // The price text of a video row may be null, so it is turned into an object ref or an
            // empty one before Active looks at it.
            EXPECT_FALSE(Active(row.priceText.Get()
                                    ? engine::Ref<engine::GameObject>(&row.priceText->gameObject())
                                    : engine::Ref<engine::GameObject>()));
            EXPECT_FALSE(row.button->interactable);  // no video is loaded
        } else {
            EXPECT_FALSE(Active(row.videoRewardImage));
            EXPECT_TRUE(Active(row.coinImage));
            EXPECT_EQ(row.priceText->text, std::to_string(song.price));
        }
    }
}

TEST_F(MenuTest, SurplusRowsShowTheLastLevel) {
    OpenMenu();
    OpenList();
    world::AddSongRows(selector->trContent.Get(), 3);
    // The list has to be built again to take in the added rows: 75 + 3 = 78.
    selector->Initialization();
    ASSERT_EQ(selector->songSlotList.size(), 78u);
    const MusicInfo& last = selector->Songs()->music.back();
    // Row 74 is the last level's own row; 75 to 77 are the surplus ones and must match it.
    for (int r = 74; r < 78; ++r) {
        EXPECT_EQ(Row(r).index, 74);
        EXPECT_EQ(Row(r).musicID, last.id);
        EXPECT_EQ(Row(r).songTitle->text, last.songName);
    }
    // The rebuilt rows alone answer the buttons: a tap reaches one row once.
    EXPECT_EQ(Row(0).button->onClick.ListenerCount(), 1);
}

TEST_F(MenuTest, BuyingWithExactlyThePriceLeavesNoCoinsAndOwnsTheLevel) {
    // Seeded before the menu opens, so the balance it first shows is already 100.
    Seed("COINS", 100);
    OpenMenu();
    OpenList();
    SongSlot& row = Row(1);
    ASSERT_EQ(row.price, 100);
    ASSERT_EQ(CoinsText(), MainMenu::CoinsLabel(100));
    row.button->onClick.Invoke();

    // No frame runs between the tap and these checks: coins, ownership and the row's look must
    // change within the tap itself. Only the coin label lags behind.
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
    EXPECT_TRUE(SaveDataManager::IsLevelPurchased(1));
    EXPECT_TRUE(row.unlocked);
    EXPECT_TRUE(Active(row.playImage));
    EXPECT_EQ(Stored("COINS"), 0);
    EXPECT_EQ(Stored(Key(row.musicID, row.difficulty, "_PURCHASED")), 1);
    // The balance counts down over half a second.
    Seconds(0.25f);
    // A quarter of a second is about halfway through the count, so the label must lie strictly
    // between the old balance and the new one. The parse needs the label to begin with its number.
    const int middle = std::stoi(CoinsText());
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 100);
    // 0.25 + 0.3 = 0.55 seconds, just past the end of the count.
    Seconds(0.3f);
    EXPECT_EQ(CoinsText(), MainMenu::CoinsLabel(0));

    const std::string reason = SongSelector::PurchaseReason(row.musicID, row.difficulty);
    EXPECT_EQ(reason, "BUY LEVEL TIDE_POOL_TANGO WITH DIFFICULTY EASY");
    bool reported = false;
    // Other analytics events may be queued too, so one single event has to carry both the spending
    // name and this level's reason.
    for (const auto& e : events->OfKind(engine::events::EventKind::ANALYTICS)) {
        const std::string line = e.dump();
        reported = reported || (line.find("SPEND_MONEY") != std::string::npos &&
                                line.find(reason) != std::string::npos);
    }
    EXPECT_TRUE(reported);

    // Short of the price: the tap changes nothing.
    Row(2).button->onClick.Invoke();
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(2));
    EXPECT_FALSE(Row(2).unlocked);
}

TEST_F(MenuTest, TwoDifficultiesOfOneSongKeepTheirOwnOwnershipAndScores) {
    OpenMenu();
    OpenList();
    // Levels 0 and 25 are the same song, easy and medium.
    ASSERT_EQ(Row(0).musicID, Row(25).musicID);
    ASSERT_NE(Row(0).difficulty, Row(25).difficulty);
    const MusicID id = Row(0).musicID;
    const BlockDifficulty easy = Row(0).difficulty, medium = Row(25).difficulty;
    // The first app served only to learn the song's id and difficulties for the keys. It is
    // dropped before seeding so that the second start reads the seeded scores.
    app.reset();
    Seed(Key(id, easy, "_MAX_SCORE"), 1234);
    Seed(Key(id, medium, "_MAX_SCORE"), 987);
    OpenMenu();
    OpenList();
    EXPECT_EQ(Row(0).record->text, "1234");
    EXPECT_EQ(Row(25).record->text, "987");
    EXPECT_TRUE(Row(0).unlocked);
    // A stored score alone does not make a level owned: this row shows 987 and stays locked.
    EXPECT_FALSE(Row(25).unlocked);
    EXPECT_EQ(Stored(Key(id, medium, "_PURCHASED")), -1);
}

TEST_F(MenuTest, TappingAnOwnedRowDuringAnUnlockEndsTheAnimationAndStartsTheLevel) {
    Seed("COINS", 500);
    OpenMenu();
    OpenList();
    // Without this wait, the flag checked below could come from the owned row's animation instead
    // of the purchase.
    Seconds(1.6f);  // the owned row's own unlock animation is over
    SongSlot& bought = Row(1);
    bought.button->onClick.Invoke();
    Frames(3);
    ASSERT_TRUE(SongSelector::isPlayingAnimation);
    // The button must be visibly shrunk at this point, or finding it at full size after the next
    // tap would prove nothing.
    ASSERT_LT(bought.button->gameObject().transform().localScale().x, 0.9f);

    Row(0).button->onClick.Invoke();
    EXPECT_FALSE(SongSelector::isPlayingAnimation);
    // Scale and rotation are back at rest within the tap, with no frame run in between.
    EXPECT_EQ(bought.button->gameObject().transform().localScale(), glm::vec3(1.f));
    EXPECT_EQ(bought.songIcon->gameObject().transform().localEulerAngles().z, 0.f);
    EXPECT_TRUE(selector->levelStartInProgress);
    EXPECT_EQ(Floatwell::Core::CurrentRun().choice.levelIndex, 0);
    EXPECT_EQ(AdsManager::onVRLoaded.ListenerCount(), 0);

    Row(0).button->onClick.Invoke();  // a second tap while starting: ignored
    // Copied now, so the last check needs no row after the scene has changed.
    const MusicID chosen = Row(0).musicID;
    bool reached = false;
    // Stops at the first frame with the level's scene active. A start that never comes fails the
    // check after 600 frames instead of hanging.
    for (int i = 0; i < 600 && !reached; ++i) {
        Frames(1);
        engine::Scene* active = app->runtime().scenes().GetActiveScene();
        reached = active && active->name() == GamePruebaLoop;
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(Floatwell::Core::CurrentRun().choice.song, chosen);
}

}  // namespace

namespace {

TEST_F(MenuTest, VideoRowsTakeTapsOnlyOnceAVideoIsReported) {
    OpenMenu();
    OpenList();
    // The row is looked up in the catalogue, so reordering levels doesn't break the test. If no
    // level is unlocked by video, -1 remains and the assertion stops before Row is called with it.
    int videoRow = -1;
    for (int r = 0; r < 75 && videoRow < 0; ++r)
        if (selector->Songs()->music[static_cast<size_t>(r)].unlockedByVR) videoRow = r;
    ASSERT_GE(videoRow, 0);
    SongSlot& row = Row(videoRow);
    EXPECT_EQ(row.unlockType, SongSlot::UnlockType::VIDEO_REWARD);
    EXPECT_FALSE(row.button->interactable);
    AdsManager::onVRLoaded.Invoke();
    EXPECT_TRUE(row.button->interactable);

    // A video that never pays out leaves the row locked and its button off until the next report.
    row.button->onClick.Invoke();
    EXPECT_FALSE(row.button->interactable);
    EXPECT_FALSE(SaveDataManager::IsLevelPurchased(videoRow));
    // The row must still be listening after the first report and a tap, or the button would stay
    // off for good.
    AdsManager::onVRLoaded.Invoke();
    EXPECT_TRUE(row.button->interactable);

    // Leaving for a level clears what the rows listened to.
    Row(0).button->onClick.Invoke();
    EXPECT_EQ(AdsManager::onVRLoaded.ListenerCount(), 0);
}

}  // namespace
