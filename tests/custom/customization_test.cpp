// The customisation screen over the shipped catalogues: what the purchase button says for each
// item, buying with coins or the one video item, previews that store nothing, wearing an owned
// item, and the accessory instances made once per entry.

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/world/jelbo.hpp"
#include "tests/custom/custom_fixture.hpp"

namespace custom_test {
namespace {

using CC = CustomizationController;

// The tab is chosen through a plain function, not a member pointer: GCC 12's vptr check on a
// call through a member pointer reads a stack slot only its virtual-call branch writes, and
// stops the sanitized build on a call that is sound.
struct Kind {
    // SCOPED_TRACE and the failure messages print it, so a failing pass of a loop says which kind
    // it was on.
    const char* name;
    void (*select)(CC&);
    // Called inside the tests, so filling this static table reads no catalogue.
    const Floatwell::Configs::JelboDressingScriptable& (*catalogue)();
    INT_Data worn;
    // The BOOL_Data value of the kind's item 0. An item's index is added to it, so the purchase
    // flags of one kind must be consecutive in the enum.
    int firstFlag;
};

// The order counts: one test takes kKinds[1] as pants, another treats indices below 2 as the kinds
// shown standing. The first flags lie ten apart, so an eleventh item of one kind would land on the
// next kind's item 0.
const Kind kKinds[] = {
    {"shoes", [](CC& c) { c.SelectShoesPart(); }, world::ShoesCatalogue, INT_Data::SHOES_PART_INDEX,
     0},
    {"pants", [](CC& c) { c.SelectPantsPart(); }, world::PantsCatalogue, INT_Data::PANTS_PART_INDEX,
     10},
    {"floats", [](CC& c) { c.SelectFloatsPart(); }, world::FloatCatalogue,
     INT_Data::FLOAT_PART_INDEX, 20},
    {"accessories", [](CC& c) { c.SelectAccessory(); }, world::AccessoryCatalogue,
     INT_Data::ACCESSORY_PART_INDEX, 30},
};

// For pants, index 2 gives 10 + 2, the enum value 12. Nothing checks the range, so the caller must
// keep the index within the catalogue.
BOOL_Data Flag(const Kind& k, int index) {
    return static_cast<BOOL_Data>(k.firstFlag + index);
}

using CustomizationTest = CustomFixture;

TEST_F(CustomizationTest, AFirstStartWearsItemZeroOfEveryKindAndOffersItemOneForAVideo) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(screen->InputAllowed());
    EXPECT_EQ(screen->PartSelected(), 0);
    EXPECT_EQ(Parts().coinsText->text, "0");
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        k.select(*screen);
        const auto& c = k.catalogue();
        // The pass below reads entry 2 after two steps right. With fewer entries the read would
        // run past the end, so the test stops here instead.
        ASSERT_GE(c.info.size(), 3u);
        EXPECT_EQ(Price(), "OK");
        EXPECT_TRUE(GreenFace());
        EXPECT_EQ(Name(), c.info[0].traductions.englishText);
        // Item 0 is worn from the start, which makes item 1 the first one still locked, and that
        // is the one offered for a video.
        EXPECT_EQ(screen->VideoButtonIndex(), 1);
        Right();
        EXPECT_EQ(Price(), "<sprite=1>");
        EXPECT_FALSE(GreenFace());
        Right();
        EXPECT_EQ(Price(), PriceLabel(c, 2));
        EXPECT_EQ(Name(), c.info[2].traductions.englishText);
        // Two steps right have moved the preview to item 2, while the stored index must still be
        // 0.
        EXPECT_EQ(SaveDataManager::GetData(k.worn), 0) << "browsing stores nothing";
    }
    // The seat's float shows for floats and accessories only, the back float the other way.
    screen->SelectShoesPart();
    EXPECT_FALSE(Parts().floatRenderer->gameObject().activeSelf());
    EXPECT_TRUE(Parts().jelboBackFloat->activeSelf());
    // The active flags are checked straight after the tab changes, but the animator's state only
    // after a frame has run.
    Frames(1);
    EXPECT_EQ(Parts().jelboAnimator->GetCurrentAnimatorStateInfo(0).name, "Idle_SinFlotador");
    screen->SelectFloatsPart();
    EXPECT_TRUE(Parts().floatRenderer->gameObject().activeSelf());
    EXPECT_FALSE(Parts().jelboBackFloat->activeSelf());
    Frames(1);
    EXPECT_EQ(Parts().jelboAnimator->GetCurrentAnimatorStateInfo(0).name, "Idle_B");
}

TEST_F(CustomizationTest, BuyingWithExactlyThePriceLeavesNothingAndCountsDownToZero) {
    const int price = world::ShoesCatalogue().info[2].price;
    // The balance equals the price, the boundary where a purchase must still go through: price
    // minus price leaves 0. It is stored before Open, because the coin text is checked as soon as
    // the screen is up.
    SaveDataManager::SetData(INT_Data::COINS, price);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Parts().coinsText->text, std::to_string(price));
    // From item 0 this passes the video item at 1 and stops at 2, the first one sold for coins.
    Right(2);
    Buy();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
    // Flag names count from one and indices from zero, so SHOES_3 belongs to the item at index 2.
    EXPECT_TRUE(SaveDataManager::GetData(BOOL_Data::SHOES_3_PURCHASED));
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::SHOES_PART_INDEX), 2);
    EXPECT_EQ(Price(), "OK");
    EXPECT_TRUE(GreenFace());
    EXPECT_EQ(Parts().jelboMaterial->GetTexture("_Shoes"), world::ShoesCatalogue().info[2].texture);
    // No frame has run since Buy, so this sees the very start of the pop. The scale is back at 1
    // in the check after 0.7 seconds.
    EXPECT_EQ(Parts().purchaseButton->transform().localScale(), glm::vec3(0.f)) << "pops in";
    Seconds(0.7f);
    // The stored balance was already 0 right after Buy; the text on screen is given time to count
    // down to it.
    EXPECT_EQ(Parts().coinsText->text, "0");
    EXPECT_EQ(Parts().purchaseButton->transform().localScale(), glm::vec3(1.f));
    EXPECT_TRUE(screen->InputAllowed());
    // Each analytics event is searched as dumped text, so the check does not depend on which field
    // carries the reason.
    bool reason = false;
    for (const auto& e : events.OfKind(engine::events::EventKind::ANALYTICS))
        reason = reason || e.dump().find("CUSTOMIZATION SHOES_3") != std::string::npos;
    EXPECT_TRUE(reason) << "the spending names the item";
}

TEST_F(CustomizationTest, TooFewCoinsChangesNothing) {
    // One coin short of the price, the largest balance that must still be refused.
    SaveDataManager::SetData(INT_Data::COINS, world::PantsCatalogue().info[2].price - 1);
    ASSERT_NE(Open(), nullptr);
    screen->SelectPantsPart();
    Right(2);
    Buy();
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::PANTS_3_PURCHASED));
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::PANTS_PART_INDEX), 0);
    EXPECT_EQ(Price(), PriceLabel(world::PantsCatalogue(), 2));
    // A refused purchase must not leave the screen locked, or the player could no longer browse.
    EXPECT_TRUE(screen->InputAllowed());
}

TEST_F(CustomizationTest, BuyingItemThreeLeavesItemOneTheVideoItem) {
    SaveDataManager::SetData(INT_Data::COINS, 100000);
    ASSERT_NE(Open(), nullptr);
    screen->SelectFloatsPart();
    Right(3);
    Buy();
    EXPECT_TRUE(SaveDataManager::GetData(BOOL_Data::FLOAT_4_PURCHASED));
    // The video item is the first locked one, not the one after the last purchase: with 0 and 3
    // owned, it is still 1.
    EXPECT_EQ(screen->VideoButtonIndex(), 1);
    Left(2);
    EXPECT_EQ(Price(), "<sprite=1>");
    // A float preview goes on two renderers, so both must show item 1 after the two steps back
    // from 3.
    EXPECT_EQ(Parts().floatRenderer->sharedMaterial(), world::FloatCatalogue().info[1].material);
    EXPECT_EQ(Parts().wallFloatRenderer->sharedMaterial(),
              world::FloatCatalogue().info[1].material);
}

TEST_F(CustomizationTest, AVideoUnlocksItemOneAfterItsEndAndTheNextLockedItemTakesItsPlace) {
    // The ad service answers, and a frame passes, before the screen opens, so a video is on hand
    // when Buy asks for one.
    adService->Answer("available");
    Frames(1);
    SaveDataManager::SetData(BOOL_Data::ACCESSORY_3_PURCHASED, true);  // index 2 already owned
    ASSERT_NE(Open(), nullptr);
    screen->SelectAccessory();
    Right();
    ASSERT_EQ(Price(), "<sprite=1>");
    Buy();
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::ACCESSORY_2_PURCHASED))
        << "not before the end";
    CloseVideoEarly();  // closed early: no reward
    EXPECT_FALSE(SaveDataManager::GetData(BOOL_Data::ACCESSORY_2_PURCHASED));
    adService->Answer("available");  // the next video
    Frames(1);
    Buy();
    WatchVideo();
    EXPECT_TRUE(SaveDataManager::GetData(BOOL_Data::ACCESSORY_2_PURCHASED));
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::ACCESSORY_PART_INDEX), 1);
    EXPECT_EQ(Price(), "OK");
    // The balance was never set, so an unlock that charged coins as well would show up here.
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::COINS), 0);
    EXPECT_EQ(screen->VideoButtonIndex(), 3) << "index 2 is owned, so 3 is the next video item";
    // Index 2 is owned but not worn, so it says SELECT; one step further, index 3 now carries the
    // video label.
    Right();
    EXPECT_EQ(Price(), "SELECT");
    Right();
    EXPECT_EQ(Price(), "<sprite=1>");
}

TEST_F(CustomizationTest, AKindWithEveryItemOwnedHasNoVideoItem) {
    const Kind& pants = kKinds[1];
    // Setting the flags through Flag covers the whole catalogue whatever its length, where named
    // flags would miss an entry added later.
    for (int i = 0; i < static_cast<int>(world::PantsCatalogue().info.size()); ++i)
        SaveDataManager::SetData(Flag(pants, i), true);
    ASSERT_NE(Open(), nullptr);
    screen->SelectPantsPart();
    // With nothing left to unlock there is no valid index, and -1 says so.
    EXPECT_EQ(screen->VideoButtonIndex(), -1);
    // Starts at 1 because item 0 is worn and would say OK. The steps end on the last item, without
    // wrapping.
    for (size_t i = 1; i < world::PantsCatalogue().info.size(); ++i) {
        Right();
        EXPECT_EQ(Price(), "SELECT");
    }
}

TEST_F(CustomizationTest, BrowsingPastTheEndsWrapsAround) {
    ASSERT_NE(Open(), nullptr);
    const auto& shoes = world::ShoesCatalogue();
    const int last = static_cast<int>(shoes.info.size()) - 1;
    // One step left of index 0 must land on the last entry, and the step right after it must come
    // back to 0.
    Left();
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kShoes), last);
    EXPECT_EQ(Name(), shoes.info[last].traductions.englishText);
    Right();
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kShoes), 0);
    EXPECT_EQ(Price(), "OK");
    // The arrows follow the tab: on floats they browse floats and leave the shoes alone.
    screen->SelectFloatsPart();
    Left();
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kFloats),
              static_cast<int>(world::FloatCatalogue().info.size()) - 1);
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kShoes), 0);
}

TEST_F(CustomizationTest, ChoosingATabDropsThePreviewAndStoresNothing) {
    ASSERT_NE(Open(), nullptr);
    const auto& floats = world::FloatCatalogue();
    screen->SelectFloatsPart();
    Right(3);
    EXPECT_EQ(Parts().floatRenderer->sharedMaterial(), floats.info[3].material);
    screen->SelectShoesPart();
    // Leaving the floats tab puts its index and both renderers back to the stored item 0, though
    // item 3 was on show.
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kFloats), 0);
    EXPECT_EQ(Parts().floatRenderer->sharedMaterial(), floats.info[0].material);
    EXPECT_EQ(Parts().wallFloatRenderer->sharedMaterial(), floats.info[0].material);
    Right(4);
    EXPECT_EQ(Parts().jelboMaterial->GetTexture("_Shoes"), world::ShoesCatalogue().info[4].texture);
    screen->SelectPantsPart();
    // The shoes must be restored even though the pants tab is now open, as both textures sit on
    // the same material.
    EXPECT_EQ(Parts().jelboMaterial->GetTexture("_Shoes"), world::ShoesCatalogue().info[0].texture);
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::FLOAT_PART_INDEX), 0);
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::SHOES_PART_INDEX), 0);
}

TEST_F(CustomizationTest, SelectingAnOwnedItemWearsItAndSaysOk) {
    // Owned but not worn: the stored pants index stays 0 until the button is pressed, so the label
    // is SELECT rather than OK.
    SaveDataManager::SetData(BOOL_Data::PANTS_3_PURCHASED, true);
    ASSERT_NE(Open(), nullptr);
    screen->SelectPantsPart();
    Right(2);
    EXPECT_EQ(Price(), "SELECT");
    EXPECT_FALSE(GreenFace());
    Buy();
    EXPECT_EQ(SaveDataManager::GetData(INT_Data::PANTS_PART_INDEX), 2);
    EXPECT_EQ(Price(), "OK");
    EXPECT_TRUE(GreenFace());
    EXPECT_EQ(Parts().jelboMaterial->GetTexture("_Pants"), world::PantsCatalogue().info[2].texture);
    // The next screen opens on what is worn.
    screen->SelectShoesPart();
    // Going to another tab and back drops any preview, so index 2 can only come from what was
    // stored.
    screen->SelectPantsPart();
    EXPECT_EQ(screen->ShownIndex(CustomizationController::kPants), 2);
}

TEST_F(CustomizationTest, AnAccessoryWithoutAModelShowsNoneAndShownOnesAreReused) {
    ASSERT_NE(Open(), nullptr);
    const auto& hats = world::AccessoryCatalogue();
    ASSERT_FALSE(hats.info[0].accessoryObj) << "entry 0 wears nothing";
    auto* anchor = Parts().jelboHeadPlacerObj.Get();
    // Counts the children switched on, each adding 0 or 1. Compared with childCount, which also
    // counts hidden instances, it tells an instance made from one merely shown.
    auto activeChildren = [anchor] {
        int n = 0;
        for (int i = 0; i < anchor->childCount(); ++i) n += anchor->GetChild(i)->activeSelf();
        return n;
    };
    screen->SelectAccessory();
    EXPECT_EQ(activeChildren(), 0);
    Right();
    ASSERT_EQ(anchor->childCount(), 1);
    // Kept to check later that coming back to entry 1 shows this same object again.
    engine::GameObject* first = anchor->GetChild(0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(0.f));
    Right();
    // Entry 2 gets its own instance; the one for entry 1 is hidden, not destroyed.
    EXPECT_EQ(anchor->childCount(), 2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(activeChildren(), 1);
    Left(2);
    EXPECT_EQ(activeChildren(), 0) << "the entry without a model takes the shown one off";
    Right();
    EXPECT_EQ(anchor->childCount(), 2) << "no new instance";
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(CustomizationTest, TheBackButtonLoadsTheMainMenuOnce) {
    ASSERT_NE(Open(), nullptr);
    screen->LoadMainMenu();
    EXPECT_FALSE(screen->InputAllowed());
    // The second press comes while the first is still being carried out, and must not start
    // another load.
    screen->LoadMainMenu();
    // Long enough for the load to finish, and for a second one to show up in the events if it had
    // been started.
    Seconds(3.f);
    int menus = 0;
    for (const auto& e : events.OfKind(engine::events::EventKind::SCENE))
        menus += e.value("event", "") == "loaded" && e.value("name", "") == "MainMenu";
    EXPECT_EQ(menus, 1);
}

TEST_F(CustomizationTest, EveryButtonStandsAboveTheTallestBanner) {
    ASSERT_NE(Open(), nullptr);
    adService->Answer("banner_loaded");
    const float banner = static_cast<float>(AdsManager::GetBannerHeight());
    ASSERT_EQ(banner, 90.f) << "the tallest banner, on this 960-pixel-high screen";
    const auto buttons = screen->gameObject().GetComponentsInChildren<engine::Button>(true);
    // Without a minimum count, a search that found no buttons would let the loop below pass
    // without checking anything.
    ASSERT_GE(buttons.size(), 8u);
    // A button may start exactly at 90, touching the banner's top edge, but not below it.
    for (engine::Button* b : buttons)
        EXPECT_GE(b->GetComponent<engine::RectTransform>()->ScreenRect().y, banner)
            << b->gameObject().name();
}

TEST_F(CustomizationTest, ShoesAndPantsAreShownStandingFloatsAndHatsSeated) {
    ASSERT_NE(Open(), nullptr);
    engine::GameObject& jelbo = Parts().jelboAnimator->gameObject();
    engine::GameObject* seated = jelbo.FindDescendant(world::jelbo::kSeatedHips);
    engine::GameObject* standing = jelbo.FindDescendant(world::jelbo::kStandingHips);
    // Both hips must be found whichever pose is active, since each is read through its pointer on
    // every pass.
    ASSERT_TRUE(seated && standing);
    // This order changes the pose on every pass: seated, standing, seated, standing. A pose left
    // over from the tab before would therefore fail.
    for (int i : {2, 1, 3, 0}) {  // floats, pants, accessories, shoes
        const Kind& kind = kKinds[i];
        kind.select(*screen);
        Frames(2);
        const bool onFeet = i < 2;  // the clothes stand, the float and the hats sit
        EXPECT_EQ(standing->activeSelf(), onFeet) << kind.name;
        EXPECT_EQ(seated->activeSelf(), !onFeet) << kind.name;
    }
}

}  // namespace
}  // namespace custom_test
