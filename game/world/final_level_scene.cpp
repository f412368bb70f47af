// "FinalLevel": the finish screen. Jelbo floats in the pool dressed as in the run, between the
// top bar (song name, coin balance) above and, below, the reward panel (score, best, coins
// earned, the video doubling and "Collect") that gives way to the next-song panel (the offered
// song's slot, home, replay). The coins fly from the reward panel to the top bar's balance
// along their own curves. Canvas units are the 1080 x 1920 reference screen, y up from the
// screen's centre for the flying coins.

#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/scenes/options.hpp"
#include "game/scenes/ui_animator.hpp"
#include "game/ui/bezier_curves.hpp"
#include "game/ui/finish_level_ui.hpp"
#include "game/ui/ui_burst.hpp"
#include "game/ui/ui_trail.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/banner_clearance.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/jelbo.hpp"
#include "game/world/layout_slot.hpp"
#include "game/world/scene_builders.hpp"

namespace world {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;

namespace {

constexpr int kFlyingCoins = 6;
// Where the coins leave (the earned coins of the reward panel) and land (the top bar's coin).
constexpr glm::vec2 kCoinsStart{0, -420};
constexpr glm::vec2 kCoinsEnd{300, 872};
constexpr float kPanelEntry = 0.45f;
constexpr Color kSky{0.55f, 0.82f, 0.98f, 1.f};
// The smallest a song name shrinks to before it is cut.
constexpr float kTitleMinFontSize = 40.f;

// The result cards stand clear of the banner, so "Collect" and the next song are never under an
// ad.
constexpr float kCardBottom = kBannerClearance;
constexpr float kCardHeight = 860.f;

// The screen's layout, panel by panel.
namespace layout {
// An icon button's picture, centred a little above the middle of its face.
constexpr Slot IconOnButton(float side) {
    return Square({0.5f, 0.5f}, {0, 6}, side * 0.55f);
}

// The top bar: the settings, the song's name after its note, the balance.
constexpr Slot kTopBar{{0.5f, 1.f}, {0, 0}, {1100, 250}};
constexpr Slot kOptionsButton = Square({0.f, 0.5f}, {40, -10}, 140);
constexpr Slot kSongIcon = Square({0.5f, 0.5f}, {-250, -10}, 70);
constexpr Slot kSongName{{0.5f, 0.5f}, {-5, -10}, {400, 120}};
constexpr Slot kBalanceBack{{1.f, 0.5f}, {-36, -10}, {320, 124}};
constexpr Slot kBalanceCoin = Square({0.f, 0.5f}, {12, 0}, 96);

// The cards, the same for both panels.
constexpr Slot kCard{{0.5f, 0.f}, {0, kCardBottom}, {960, kCardHeight}};

// The reward card, top down: the crash ribbon over its edge, the score, the best, the coins
// earned, then from the bottom up "Collect" and the doubling video.
constexpr Slot kCrashedRibbon{{0.5f, 1.f}, {0, 62}, {640, 124}};
constexpr Slot kScore{{0.5f, 1.f}, {0, -40}, {900, 170}};
constexpr Slot kBestScore{{0.5f, 1.f}, {0, -200}, {800, 80}};
constexpr Slot kEarnedBack{{0.5f, 1.f}, {0, -300}, {520, 130}};
constexpr Slot kEarnedCoin = Square({0.f, 0.5f}, {20, 0}, 104);
constexpr Slot kMultiplyButton{{0.5f, 0.f}, {0, 230}, {700, 170}};
constexpr Slot kVideoIcon = Square({0.f, 0.5f}, {40, 6}, 110);
constexpr Slot kDoubleText{{0.f, 0.5f}, {170, 6}, {120, 100}};
constexpr Slot kVideoReward{{1.f, 0.5f}, {-130, 6}, {300, 110}};
constexpr Slot kVideoRewardCoin = Square({1.f, 0.5f}, {-30, 6}, 90);
constexpr Slot kCollectButton{{0.5f, 0.f}, {0, 50}, {520, 150}};

// The next-song card: its title, the slot, and home, replay and the arrow along the bottom.
constexpr Slot kNextSongTitle{{0.5f, 1.f}, {0, -50}, {800, 110}};
constexpr Slot kHomeButton = Square({0.5f, 0.f}, {-260, 90}, 210);
constexpr Slot kReplayButton = Square({0.5f, 0.f}, {0, 90}, 210);
constexpr Slot kNextSongButton = Square({0.5f, 0.f}, {260, 90}, 210);

// The slot: the song's icon on its disc, the title over the best score, and at the lower row's
// right end the price with its coin, the video badge or the play icon.
constexpr Slot kSlot{{0.5f, 1.f}, {0, -230}, {880, 250}};
constexpr Slot kSlotIconBack = Square({0.f, 0.5f}, {30, 8}, 170);
constexpr Slot kSlotIcon = Square({0.f, 0.5f}, {55, 8}, 120);
constexpr Slot kSlotTitle{{0.f, 0.5f}, {220, 46}, {620, 80}};
constexpr Slot kSlotStar = Square({0.f, 0.5f}, {220, -40}, 64);
constexpr Slot kSlotScore{{0.f, 0.5f}, {296, -40}, {300, 80}};
constexpr Slot kSlotCoin = Square({1.f, 0.5f}, {-40, -40}, 84);
constexpr Slot kSlotPrice{{1.f, 0.5f}, {-134, -40}, {200, 90}};
constexpr Slot kSlotVideo = Square({1.f, 0.5f}, {-40, -40}, 100);
constexpr Slot kSlotPlay = Square({1.f, 0.5f}, {-44, -40}, 96);
}  // namespace layout

engine::Text* Label(engine::GameObject* parent, const char* name, std::string text, float size,
                    TextAnchor anchor, Color colour = Color::White()) {
    auto* label = ui::MakeText(parent, name, std::move(text), size, anchor, colour);
    label->bold = true;
    return label;
}

engine::Image* Icon(engine::GameObject* parent, const char* name, const char* sprite,
                    const Slot& slot, Color tint = Color::White()) {
    auto* image = ui::MakeImage(parent, name, art::GetSprite(sprite), tint);
    image->raycastTarget = false;
    Put(ui::Rect(image), slot);
    return image;
}

engine::Button* IconButton(engine::GameObject* parent, const char* name, const char* colour,
                           const char* icon, const Slot& slot) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = slot.size;
    auto* button = ui::MakeButton(parent, name, "", {}, style);
    Put(ui::Rect(button), slot);
    // White faces carry dark icons, coloured faces white ones.
    const Color tint = std::string_view(colour) == "white" ? art::palette::kDeep : Color::White();
    Icon(&button->gameObject(), "Icon", icon, layout::IconOnButton(slot.size.x), tint);
    return button;
}

engine::GameObject* BuildStage(FinishLevelUI::Parts& screen) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.f;
    camera->backgroundColor = kSky;
    // Aimed below the character so that it sits in the open band between the top bar and the
    // reward panel, a little above the screen's centre.
    cameraObject->transform().SetPosition({0, 18, -72});
    cameraObject->transform().LookAt({0, -5.5f, 0});

    engine::GameObject* pool = engine::GameObject::Create("Pool");
    auto* water = pool->AddComponent<engine::MeshRenderer>();
    // Wide enough to reach the horizon from where the camera looks.
    water->mesh = engine::meshes::Plane(2400, 2400, 1, 1);
    water->SetSharedMaterial(art::GetMaterial("water_lagoon"));
    pool->transform().SetPosition({0, 0, 900});

    engine::GameObject* jelbo = engine::GameObject::Create("Jelbo");
    const JelboParts parts = BuildJelbo(*jelbo);
    // Face the camera.
    jelbo->transform().SetEulerAngles({0, 200, 0});
    screen.meshRenderer_float = parts.floatRenderer;
    screen.trToApplyAccessory =
        parts.accessoryAnchor ? &parts.accessoryAnchor->gameObject() : nullptr;
    screen.floatMaterials = &FloatCatalogue();
    screen.accessoryInfo = &AccessoryCatalogue();
    return jelbo;
}

UIAnimator* BuildTopBar(engine::GameObject* root, FinishLevelUI::Parts& screen) {
    auto* canvas = ui::MakeCanvas("TopBar", 1, root);
    ui::Rect(canvas)->StretchToParent();
    auto* bar = ui::MakeImage(&canvas->gameObject(), "TopBarPanel", art::GetSprite("panel_blue"));
    bar->type = engine::Image::Type::Sliced;
    Put(ui::Rect(bar), layout::kTopBar);
    engine::GameObject* b = &bar->gameObject();

    screen.optionsButton =
        IconButton(b, "optionsButton", "white", "settings", layout::kOptionsButton);
    screen.optionsButton->onClick.AddListener([] {
        AudioManager::PlaySound(SoundID::UI_CLICK, false);
        Options::Open();
    });

    Icon(b, "SongIcon", "music", layout::kSongIcon);
    // Up to two lines between the note and the balance; a longer name shrinks, then is cut.
    screen.topbarSongName = Label(b, "topbarSongName", "", 62, TextAnchor::MiddleLeft);
    screen.topbarSongName->minFontSize = kTitleMinFontSize;
    Put(ui::Rect(screen.topbarSongName.Get()), layout::kSongName);

    auto* coinsBack = ui::MakeImage(b, "CoinsBack", art::GetSprite("panel_dark"));
    coinsBack->type = engine::Image::Type::Sliced;
    Put(ui::Rect(coinsBack), layout::kBalanceBack);
    Icon(&coinsBack->gameObject(), "CoinIcon", "coin", layout::kBalanceCoin);
    screen.totalCoinsText =
        Label(&coinsBack->gameObject(), "totalCoinsText", "0", 64, TextAnchor::MiddleRight);
    ui::Rect(screen.totalCoinsText.Get())->StretchToParent(112, 0, 26, 0);

    auto* animator = canvas->gameObject().AddComponent<UIAnimator>();
    animator->canvas = canvas;
    animator->playOnAwake = true;
    animator->animatedObjs.push_back(
        {ui::Rect(bar), UIAnimator::UIAnimID::TOPBAR, kPanelEntry, engine::Ease::OutQuad});
    return animator;
}

UIAnimator* BuildRewardPanel(engine::GameObject* root, FinishLevelUI::Parts& screen) {
    auto* canvas = ui::MakeCanvas("RewardPanel", 2, root);
    ui::Rect(canvas)->StretchToParent();
    engine::GameObject* moving = ui::MakeObject(&canvas->gameObject(), "Reward");
    ui::Rect(moving)->StretchToParent();
    auto* card = ui::MakeImage(moving, "Card", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    Put(ui::Rect(card), layout::kCard);
    engine::GameObject* c = &card->gameObject();

    // After a crash a ribbon across the card's top edge says so (hidden after a finished song).
    auto* ribbon = ui::MakeImage(c, "crashedRibbon", art::GetSprite("pill"), art::palette::kRed);
    ribbon->type = engine::Image::Type::Sliced;
    ribbon->raycastTarget = false;
    Put(ui::Rect(ribbon), layout::kCrashedRibbon);
    screen.crashedText =
        Label(&ribbon->gameObject(), "crashedText", "", 68, TextAnchor::MiddleCenter);
    screen.crashedText->minFontSize = kTitleMinFontSize;
    ui::Rect(screen.crashedText.Get())->StretchToParent(30, 0, 30, 0);
    screen.crashedRibbon = &ribbon->gameObject();
    ribbon->gameObject().SetActive(false);

    screen.scoreText =
        Label(c, "scoreText", "0<sprite=2>", 130, TextAnchor::MiddleCenter, art::palette::kInk);
    Put(ui::Rect(screen.scoreText.Get()), layout::kScore);
    screen.bestScoreText =
        Label(c, "bestScoreText", "BEST: 0", 58, TextAnchor::MiddleCenter, art::palette::kDeep);
    Put(ui::Rect(screen.bestScoreText.Get()), layout::kBestScore);

    auto* earnedBack =
        ui::MakeImage(c, "EarnedBack", art::GetSprite("pill"), Color(1.f, 0.93f, 0.7f, 1));
    earnedBack->type = engine::Image::Type::Sliced;
    Put(ui::Rect(earnedBack), layout::kEarnedBack);
    Icon(&earnedBack->gameObject(), "CoinIcon", "coin", layout::kEarnedCoin);
    screen.earnedCoinsText = Label(&earnedBack->gameObject(), "earnedCoinsText", "+ 0", 78,
                                   TextAnchor::MiddleCenter, art::palette::kGoldDark);
    ui::Rect(screen.earnedCoinsText.Get())->StretchToParent(110, 0, 20, 0);

    ui::ButtonStyle videoStyle = art::ButtonStyle("pink");
    videoStyle.size = layout::kMultiplyButton.size;
    auto* multiply = ui::MakeButton(c, "multiplyCoinsButton", "", {}, videoStyle);
    Put(ui::Rect(multiply), layout::kMultiplyButton);
    Icon(&multiply->gameObject(), "VideoIcon", "video", layout::kVideoIcon);
    auto* x2 = Label(&multiply->gameObject(), "DoubleText", "x2", 64, TextAnchor::MiddleLeft);
    Put(ui::Rect(x2), layout::kDoubleText);
    screen.videoRewardText =
        Label(&multiply->gameObject(), "videoRewardText", "+0", 72, TextAnchor::MiddleRight);
    Put(ui::Rect(screen.videoRewardText.Get()), layout::kVideoReward);
    Icon(&multiply->gameObject(), "CoinIcon", "coin", layout::kVideoRewardCoin);
    screen.multiplyCoinsButton = multiply;

    ui::ButtonStyle collectStyle = art::ButtonStyle("green");
    collectStyle.size = layout::kCollectButton.size;
    collectStyle.fontSize = 64;
    auto* collect = ui::MakeButton(c, "noThanksButton", "Collect", {}, collectStyle);
    Put(ui::Rect(collect), layout::kCollectButton);
    screen.noThanksButton = collect;

    auto* animator = canvas->gameObject().AddComponent<UIAnimator>();
    animator->canvas = canvas;
    animator->playOnAwake = true;
    animator->animatedObjs.push_back({ui::Rect(moving), UIAnimator::UIAnimID::CENTER_FROM_DOWN,
                                      kPanelEntry, engine::Ease::OutCubic});
    return animator;
}

void BuildSongSlot(engine::GameObject* card, FinishLevelUI::Parts& screen) {
    ui::ButtonStyle slotStyle = art::ButtonStyle("orange");
    slotStyle.size = layout::kSlot.size;
    auto* slot = ui::MakeButton(card, "track_Button", "", {}, slotStyle);
    Put(ui::Rect(slot), layout::kSlot);
    engine::GameObject* s = &slot->gameObject();
    screen.track_Button = slot;

    auto* iconBack = ui::MakeImage(s, "IconBack", art::GetSprite("circle"), Color(0, 0, 0, 0.18f));
    iconBack->raycastTarget = false;
    Put(ui::Rect(iconBack), layout::kSlotIconBack);
    screen.track_songIcon = Icon(s, "track_songIcon", "lock", layout::kSlotIcon);

    screen.track_titleText = Label(s, "track_titleText", "", 50, TextAnchor::MiddleLeft);
    screen.track_titleText->wrap = false;  // one line, the width of the slot above the price
    screen.track_titleText->minFontSize = kTitleMinFontSize;
    Put(ui::Rect(screen.track_titleText.Get()), layout::kSlotTitle);
    Icon(s, "StarIcon", "star", layout::kSlotStar);
    screen.track_scoreText = Label(s, "track_scoreText", "0", 52, TextAnchor::MiddleLeft);
    Put(ui::Rect(screen.track_scoreText.Get()), layout::kSlotScore);

    // The lower row's right end: the price with its coin, the video badge or the play icon.
    screen.track_coinImage = Icon(s, "track_coinImage", "coin", layout::kSlotCoin);
    screen.track_priceText = Label(s, "track_priceText", "0", 60, TextAnchor::MiddleRight);
    Put(ui::Rect(screen.track_priceText.Get()), layout::kSlotPrice);
    screen.track_videoReward = Icon(s, "track_videoReward", "video", layout::kSlotVideo);
    screen.track_playIcon = Icon(s, "track_playIcon", "play", layout::kSlotPlay);
    screen.greenButtonSprite = art::GetSprite("button_green");
    screen.orangeButtonSprite = art::GetSprite("button_orange");
    screen.lockSprite = art::GetSprite("lock");
    screen.unlockSprite = art::GetSprite("unlock");
}

UIAnimator* BuildNextLevelPanel(engine::GameObject* root, FinishLevelUI::Parts& screen) {
    auto* canvas = ui::MakeCanvas("NextLevelPanel", 2, root);
    ui::Rect(canvas)->StretchToParent();
    engine::GameObject* moving = ui::MakeObject(&canvas->gameObject(), "NextLevel");
    ui::Rect(moving)->StretchToParent();
    auto* card = ui::MakeImage(moving, "Card", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    Put(ui::Rect(card), layout::kCard);
    engine::GameObject* c = &card->gameObject();
    auto* title =
        Label(c, "NextSongTitle", "Next song", 76, TextAnchor::MiddleCenter, art::palette::kDeep);
    Put(ui::Rect(title), layout::kNextSongTitle);
    BuildSongSlot(c, screen);

    screen.homeButton = IconButton(c, "homeButton", "blue", "home", layout::kHomeButton);
    screen.replayButton = IconButton(c, "replayButton", "green", "replay", layout::kReplayButton);
    screen.nextSongButton =
        IconButton(c, "nextSongButton", "yellow", "arrow_right", layout::kNextSongButton);

    auto* animator = canvas->gameObject().AddComponent<UIAnimator>();
    animator->canvas = canvas;
    animator->animatedObjs.push_back({ui::Rect(moving), UIAnimator::UIAnimID::CENTER_FROM_DOWN,
                                      kPanelEntry, engine::Ease::OutCubic});
    // Shown by the reward panel's hand-over.
    canvas->SetEnabled(false);
    return animator;
}

engine::GameObject* Point(engine::GameObject* parent, const std::string& name, glm::vec2 at) {
    engine::GameObject* o = ui::MakeObject(parent, name);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

// The flight layer: above every panel, a full-screen object whose children's positions are
// canvas units from the screen's centre (the curves move the coins by their positions).
void BuildCoinFlight(engine::GameObject* root, FinishLevelUI::Parts& screen) {
    auto* canvas = ui::MakeCanvas("CoinsFlight", 5, root);
    ui::Rect(canvas)->StretchToParent();
    engine::GameObject* layer = ui::MakeObject(&canvas->gameObject(), "Flight");
    ui::Rect(layer)->StretchToParent();
    engine::GameObject* start = Point(layer, "CoinsStart", kCoinsStart);
    engine::GameObject* end = Point(layer, "CoinsEnd", kCoinsEnd);
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::GameObject* path = ui::MakeObject(layer, "CoinPath" + std::to_string(i));
        auto* curve = path->AddComponent<BezierCurves>();
        curve->startAnchor = start;
        curve->endAnchor = end;
        // The paths fan out left and right, then sweep in to the balance from below.
        const float spread = static_cast<float>(i) / (kFlyingCoins - 1) - 0.5f;
        curve->controlPoints[0] = Point(path, "P0", kCoinsStart);
        curve->controlPoints[1] = Point(
            path, "P1", kCoinsStart + glm::vec2(spread * 900.f, 380.f + 120.f * std::abs(spread)));
        curve->controlPoints[2] =
            Point(path, "P2", kCoinsEnd + glm::vec2(-200.f + spread * 500.f, -520.f));
        curve->controlPoints[3] = Point(path, "P3", kCoinsEnd);
        curve->controlPointsAmount = 24;
        screen.bezierCurves.push_back(curve);
    }
    for (int i = 0; i < kFlyingCoins; ++i) {
        auto* coin = ui::MakeImage(layer, "FlyingCoin" + std::to_string(i), art::GetSprite("coin"));
        coin->raycastTarget = false;
        ui::Rect(coin)->sizeDelta = {96, 96};
        coin->gameObject().AddComponent<UiTrail>();
        coin->gameObject().SetActive(false);
        screen.coins.push_back(&coin->gameObject());
    }
    engine::GameObject* burstObject = ui::MakeObject(layer, "coinsCollectedParticleSystem");
    burstObject->transform().SetLocalPosition({kCoinsEnd.x, kCoinsEnd.y, 0});
    auto* burst = burstObject->AddComponent<UiBurst>();
    burst->sprite = art::GetSprite("sparkle");
    screen.coinsCollectedParticleSystem = burst;
}

}  // namespace

void BuildFinalLevelScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("FinishLevelUI", 0);
    engine::GameObject* root = &canvas->gameObject();
    FinishLevelUI::Parts parts;
    BuildStage(parts);
    parts.uiAnimator_topbar = BuildTopBar(root, parts);
    parts.uiAnimator_reward = BuildRewardPanel(root, parts);
    parts.uiAnimator_nextLevel = BuildNextLevelPanel(root, parts);
    parts.uiAnimator_reward->AddUIAnimator(parts.uiAnimator_nextLevel.Get());
    BuildCoinFlight(root, parts);
    root->AddComponent<FinishLevelUI>(std::move(parts));
}

}  // namespace world
