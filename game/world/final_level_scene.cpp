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

engine::Text* Label(engine::GameObject* parent, const char* name, std::string text, float size,
                    TextAnchor anchor, Color colour = Color::White()) {
    auto* label = ui::MakeText(parent, name, std::move(text), size, anchor, colour);
    label->bold = true;
    return label;
}

engine::Image* Icon(engine::GameObject* parent, const char* name, const char* sprite,
                    glm::vec2 anchor, glm::vec2 at, float size, Color tint = Color::White()) {
    auto* image = ui::MakeImage(parent, name, art::GetSprite(sprite), tint);
    image->raycastTarget = false;
    ui::Rect(image)->Place(anchor, at, {size, size});
    return image;
}

engine::Button* IconButton(engine::GameObject* parent, const char* name, const char* colour,
                           const char* icon, glm::vec2 anchor, glm::vec2 at, float size) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = {size, size};
    auto* button = ui::MakeButton(parent, name, "", {}, style);
    ui::Rect(button)->Place(anchor, at, style.size);
    // White faces carry dark icons, coloured faces white ones.
    const Color tint = std::string_view(colour) == "white" ? art::palette::kDeep : Color::White();
    Icon(&button->gameObject(), "Icon", icon, {0.5f, 0.5f}, {0, 6}, size * 0.55f, tint);
    return button;
}

engine::GameObject* BuildStage(FinishLevelUI& screen) {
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

UIAnimator* BuildTopBar(engine::GameObject* root, FinishLevelUI& screen) {
    auto* canvas = ui::MakeCanvas("TopBar", 1, root);
    ui::Rect(canvas)->StretchToParent();
    auto* bar = ui::MakeImage(&canvas->gameObject(), "TopBarPanel", art::GetSprite("panel_blue"));
    bar->type = engine::Image::Type::Sliced;
    ui::Rect(bar)->Place({0.5f, 1.f}, {0, 0}, {1100, 250});
    engine::GameObject* b = &bar->gameObject();

    screen.optionsButton =
        IconButton(b, "optionsButton", "white", "settings", {0.f, 0.5f}, {40, -10}, 140);
    screen.optionsButton->onClick.AddListener([] {
        AudioManager::PlaySound(SoundID::UI_CLICK, false);
        Options::Open();
    });

    Icon(b, "SongIcon", "music", {0.5f, 0.5f}, {-250, -10}, 70);
    // Up to two lines between the note and the balance; a longer name shrinks, then is cut.
    screen.topbarSongName = Label(b, "topbarSongName", "", 62, TextAnchor::MiddleLeft);
    screen.topbarSongName->minFontSize = kTitleMinFontSize;
    ui::Rect(screen.topbarSongName.Get())->Place({0.5f, 0.5f}, {-5, -10}, {400, 120});

    auto* coinsBack = ui::MakeImage(b, "CoinsBack", art::GetSprite("panel_dark"));
    coinsBack->type = engine::Image::Type::Sliced;
    ui::Rect(coinsBack)->Place({1.f, 0.5f}, {-36, -10}, {320, 124});
    Icon(&coinsBack->gameObject(), "CoinIcon", "coin", {0.f, 0.5f}, {12, 0}, 96);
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

// The result cards stand clear of the banner, so "Collect" and the next song are never under an
// ad.
constexpr float kCardBottom = kBannerClearance;
constexpr float kCardHeight = 860.f;

UIAnimator* BuildRewardPanel(engine::GameObject* root, FinishLevelUI& screen) {
    auto* canvas = ui::MakeCanvas("RewardPanel", 2, root);
    ui::Rect(canvas)->StretchToParent();
    engine::GameObject* moving = ui::MakeObject(&canvas->gameObject(), "Reward");
    ui::Rect(moving)->StretchToParent();
    auto* card = ui::MakeImage(moving, "Card", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    ui::Rect(card)->Place({0.5f, 0.f}, {0, kCardBottom}, {960, kCardHeight});
    engine::GameObject* c = &card->gameObject();

    // After a crash a ribbon across the card's top edge says so (hidden after a finished song).
    auto* ribbon = ui::MakeImage(c, "crashedRibbon", art::GetSprite("pill"), art::palette::kRed);
    ribbon->type = engine::Image::Type::Sliced;
    ribbon->raycastTarget = false;
    ui::Rect(ribbon)->Place({0.5f, 1.f}, {0, 62}, {640, 124});
    screen.crashedText =
        Label(&ribbon->gameObject(), "crashedText", "", 68, TextAnchor::MiddleCenter);
    screen.crashedText->minFontSize = kTitleMinFontSize;
    ui::Rect(screen.crashedText.Get())->StretchToParent(30, 0, 30, 0);
    screen.crashedRibbon = &ribbon->gameObject();
    ribbon->gameObject().SetActive(false);

    screen.scoreText =
        Label(c, "scoreText", "0<sprite=2>", 130, TextAnchor::MiddleCenter, art::palette::kInk);
    ui::Rect(screen.scoreText.Get())->Place({0.5f, 1.f}, {0, -40}, {900, 170});
    screen.bestScoreText =
        Label(c, "bestScoreText", "BEST: 0", 58, TextAnchor::MiddleCenter, art::palette::kDeep);
    ui::Rect(screen.bestScoreText.Get())->Place({0.5f, 1.f}, {0, -200}, {800, 80});

    auto* earnedBack =
        ui::MakeImage(c, "EarnedBack", art::GetSprite("pill"), Color(1.f, 0.93f, 0.7f, 1));
    earnedBack->type = engine::Image::Type::Sliced;
    ui::Rect(earnedBack)->Place({0.5f, 1.f}, {0, -300}, {520, 130});
    Icon(&earnedBack->gameObject(), "CoinIcon", "coin", {0.f, 0.5f}, {20, 0}, 104);
    screen.earnedCoinsText = Label(&earnedBack->gameObject(), "earnedCoinsText", "+ 0", 78,
                                   TextAnchor::MiddleCenter, art::palette::kGoldDark);
    ui::Rect(screen.earnedCoinsText.Get())->StretchToParent(110, 0, 20, 0);

    ui::ButtonStyle videoStyle = art::ButtonStyle("pink");
    videoStyle.size = {700, 170};
    auto* multiply = ui::MakeButton(c, "multiplyCoinsButton", "", {}, videoStyle);
    ui::Rect(multiply)->Place({0.5f, 0.f}, {0, 230}, videoStyle.size);
    Icon(&multiply->gameObject(), "VideoIcon", "video", {0.f, 0.5f}, {40, 6}, 110);
    auto* x2 = Label(&multiply->gameObject(), "DoubleText", "x2", 64, TextAnchor::MiddleLeft);
    ui::Rect(x2)->Place({0.f, 0.5f}, {170, 6}, {120, 100});
    screen.videoRewardText =
        Label(&multiply->gameObject(), "videoRewardText", "+0", 72, TextAnchor::MiddleRight);
    ui::Rect(screen.videoRewardText.Get())->Place({1.f, 0.5f}, {-130, 6}, {300, 110});
    Icon(&multiply->gameObject(), "CoinIcon", "coin", {1.f, 0.5f}, {-30, 6}, 90);
    screen.multiplyCoinsButton = multiply;

    ui::ButtonStyle collectStyle = art::ButtonStyle("green");
    collectStyle.size = {520, 150};
    collectStyle.fontSize = 64;
    auto* collect = ui::MakeButton(c, "noThanksButton", "Collect", {}, collectStyle);
    ui::Rect(collect)->Place({0.5f, 0.f}, {0, 50}, collectStyle.size);
    screen.noThanksButton = collect;

    auto* animator = canvas->gameObject().AddComponent<UIAnimator>();
    animator->canvas = canvas;
    animator->playOnAwake = true;
    animator->animatedObjs.push_back({ui::Rect(moving), UIAnimator::UIAnimID::CENTER_FROM_DOWN,
                                      kPanelEntry, engine::Ease::OutCubic});
    return animator;
}

void BuildSongSlot(engine::GameObject* card, FinishLevelUI& screen) {
    ui::ButtonStyle slotStyle = art::ButtonStyle("orange");
    slotStyle.size = {880, 250};
    auto* slot = ui::MakeButton(card, "track_Button", "", {}, slotStyle);
    ui::Rect(slot)->Place({0.5f, 1.f}, {0, -230}, slotStyle.size);
    engine::GameObject* s = &slot->gameObject();
    screen.track_Button = slot;

    auto* iconBack = ui::MakeImage(s, "IconBack", art::GetSprite("circle"), Color(0, 0, 0, 0.18f));
    iconBack->raycastTarget = false;
    ui::Rect(iconBack)->Place({0.f, 0.5f}, {30, 8}, {170, 170});
    screen.track_songIcon = Icon(s, "track_songIcon", "lock", {0.f, 0.5f}, {55, 8}, 120);

    screen.track_titleText = Label(s, "track_titleText", "", 50, TextAnchor::MiddleLeft);
    screen.track_titleText->wrap = false;  // one line, the width of the slot above the price
    screen.track_titleText->minFontSize = kTitleMinFontSize;
    ui::Rect(screen.track_titleText.Get())->Place({0.f, 0.5f}, {220, 46}, {620, 80});
    Icon(s, "StarIcon", "star", {0.f, 0.5f}, {220, -40}, 64);
    screen.track_scoreText = Label(s, "track_scoreText", "0", 52, TextAnchor::MiddleLeft);
    ui::Rect(screen.track_scoreText.Get())->Place({0.f, 0.5f}, {296, -40}, {300, 80});

    // The lower row's right end: the price with its coin, the video badge or the play icon.
    screen.track_coinImage = Icon(s, "track_coinImage", "coin", {1.f, 0.5f}, {-40, -40}, 84);
    screen.track_priceText = Label(s, "track_priceText", "0", 60, TextAnchor::MiddleRight);
    ui::Rect(screen.track_priceText.Get())->Place({1.f, 0.5f}, {-134, -40}, {200, 90});
    screen.track_videoReward = Icon(s, "track_videoReward", "video", {1.f, 0.5f}, {-40, -40}, 100);
    screen.track_playIcon = Icon(s, "track_playIcon", "play", {1.f, 0.5f}, {-44, -40}, 96);
    screen.greenButtonSprite = art::GetSprite("button_green");
    screen.orangeButtonSprite = art::GetSprite("button_orange");
    screen.lockSprite = art::GetSprite("lock");
    screen.unlockSprite = art::GetSprite("unlock");
}

UIAnimator* BuildNextLevelPanel(engine::GameObject* root, FinishLevelUI& screen) {
    auto* canvas = ui::MakeCanvas("NextLevelPanel", 2, root);
    ui::Rect(canvas)->StretchToParent();
    engine::GameObject* moving = ui::MakeObject(&canvas->gameObject(), "NextLevel");
    ui::Rect(moving)->StretchToParent();
    auto* card = ui::MakeImage(moving, "Card", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    ui::Rect(card)->Place({0.5f, 0.f}, {0, kCardBottom}, {960, kCardHeight});
    engine::GameObject* c = &card->gameObject();
    auto* title =
        Label(c, "NextSongTitle", "Next song", 76, TextAnchor::MiddleCenter, art::palette::kDeep);
    ui::Rect(title)->Place({0.5f, 1.f}, {0, -50}, {800, 110});
    BuildSongSlot(c, screen);

    screen.homeButton = IconButton(c, "homeButton", "blue", "home", {0.5f, 0.f}, {-260, 90}, 210);
    screen.replayButton =
        IconButton(c, "replayButton", "green", "replay", {0.5f, 0.f}, {0, 90}, 210);
    screen.nextSongButton =
        IconButton(c, "nextSongButton", "yellow", "arrow_right", {0.5f, 0.f}, {260, 90}, 210);
    // The arrow beside the slot does what a tap on the slot does: play it, or unlock it first.
    engine::Ref<FinishLevelUI> self = &screen;
    screen.nextSongButton->onClick.AddListener([self] {
        if (self) self->PlayButtonFunc();
    });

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
void BuildCoinFlight(engine::GameObject* root, FinishLevelUI& screen) {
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
    auto* screen = root->AddComponent<FinishLevelUI>();
    BuildStage(*screen);
    screen->uiAnimator_topbar = BuildTopBar(root, *screen);
    screen->uiAnimator_reward = BuildRewardPanel(root, *screen);
    screen->uiAnimator_nextLevel = BuildNextLevelPanel(root, *screen);
    screen->uiAnimator_reward->AddUIAnimator(screen->uiAnimator_nextLevel.Get());
    BuildCoinFlight(root, *screen);
}

}  // namespace world
