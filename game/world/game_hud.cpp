// The run's HUD: the top bar (pause, score with the song's progress under it, the coin balance,
// the run's coins under it and the "50" flash), the power-up's seconds left, the bottom bar with
// the power-up use and buy buttons (lifted above the banner), the start panel with the swinging
// hand, the countdown and the pause panel. Laid out for a portrait phone; canvas units are the 1080
// x 1920 reference screen.

#include "game/world/game_hud.hpp"

#include "engine/ui/ui_builder.hpp"
#include "game/core/state_manager.hpp"
#include "game/player/dragging.hpp"
#include "game/ui/countdown_display.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hit_flash.hpp"
#include "game/ui/run_coins_counter.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/layout_slot.hpp"

namespace world {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;

namespace {

constexpr int kHudSortingOrder = 10;  // over the combo badge, under the transitions
constexpr float kTopBarHeight = 330.f;
constexpr float kDownBarHeight = 260.f;

// The HUD's layout, bar by bar and panel by panel.
namespace layout {
// The top bar: pause, the score on its pill with the song's progress under it, the balance with
// the run's coins under it, the "50" flash and the power-up's seconds left.
constexpr Slot kTopBar{{0.5f, 1.f}, {0, 0}, {1080, kTopBarHeight}};
constexpr Slot kPauseButton = Square({0.f, 1.f}, {36, -50}, 150);
constexpr Slot kScoreBack{{0.5f, 1.f}, {-20, -44}, {380, 170}};
constexpr Slot kTrack{{0.5f, 1.f}, {0, -236}, {560, 40}};
constexpr Slot kTrackNote = Square({0.f, 0.5f}, {-70, 0}, 56);
constexpr Slot kBalanceBack{{1.f, 1.f}, {-36, -58}, {270, 124}};
constexpr Slot kBalanceCoin = Square({0.f, 0.5f}, {14, 0}, 92);
// Clear of the progress bar's end on its left.
constexpr Slot kRunCoinsBack{{1.f, 1.f}, {-20, -192}, {236, 96}};
constexpr Slot kRunCoinsCoin = Square({0.f, 0.5f}, {16, 0}, 66);
constexpr Slot kFlash{{1.f, 1.f}, {-30, -300}, {230, 100}};
constexpr Slot kFlashText{{0.f, 0.5f}, {34, 0}, {130, 90}};
constexpr Slot kFlashCoin = Square({1.f, 0.5f}, {-22, 0}, 80);
constexpr Slot kPowerUpIcon = Square({0.f, 1.f}, {56, -300}, 110);
constexpr Slot kPowerUpTime{{1.f, 0.5f}, {110, 0}, {120, 90}};

// The bottom bar: the power-up's use with its stock badge, and its purchase.
constexpr Slot kDownBar{{0.5f, 0.f}, {0, 0}, {1080, kDownBarHeight}};
constexpr Slot kUseButton = Square({1.f, 0.f}, {-40, 50}, 190);
constexpr Slot kStockBadge = Square({1.f, 1.f}, {14, 14}, 84);
constexpr Slot kBuyButton{{0.f, 0.f}, {40, 70}, {300, 150}};
constexpr Slot kBuyIcon = Square({0.f, 0.5f}, {26, 8}, 80);

// The start panel's card: the call to drag over the swinging hand between its arrows.
constexpr Slot kDragCard{{0.5f, 0.f}, {0, 420}, {760, 420}};
constexpr Slot kDragText{{0.5f, 1.f}, {0, -40}, {700, 110}};
constexpr Slot kArrowLeft = Square({0.5f, 0.f}, {-250, 120}, 90);
constexpr Slot kArrowRight = Square({0.5f, 0.f}, {250, 120}, 90);
constexpr Slot kSwipeLine{{0.5f, 0.f}, {0, 120}, {380, 16}};
constexpr Slot kHand = Square({0.5f, 0.f}, {0, 40}, 170);

constexpr Slot kCountdown = Square({0.5f, 0.5f}, {0, 120}, 360);

// The pause card: its title, resume, and home and replay along the bottom.
constexpr Slot kPauseCard{{0.5f, 0.5f}, {0, 0}, {800, 860}};
constexpr Slot kPausedText{{0.5f, 1.f}, {0, -70}, {700, 150}};
constexpr Slot kResumeButton{{0.5f, 0.5f}, {0, 60}, {560, 170}};
constexpr Slot kHomeButton = Square({0.5f, 0.f}, {-150, 90}, 200);
constexpr Slot kReloadButton = Square({0.5f, 0.f}, {150, 90}, 200);
}  // namespace layout

engine::Image* IconButtonFace(engine::Button* button, const char* icon, float size,
                              Color tint = Color::White()) {
    auto* image = ui::MakeImage(&button->gameObject(), "Icon", art::GetSprite(icon), tint);
    image->raycastTarget = false;
    ui::Rect(image)->Place({0.5f, 0.5f}, {0, 6}, {size, size});
    return image;
}

engine::Button* RoundButton(engine::GameObject* parent, const char* name, const char* colour,
                            const char* icon, glm::vec2 size) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = size;
    auto* button = ui::MakeButton(parent, name, "", {}, style);
    IconButtonFace(button, icon, size.x * 0.55f);
    return button;
}

engine::Text* Label(engine::GameObject* parent, const char* name, std::string text, float size,
                    TextAnchor anchor, Color colour = Color::White()) {
    auto* label = ui::MakeText(parent, name, std::move(text), size, anchor, colour);
    label->bold = true;
    return label;
}

void BuildTopBar(engine::GameObject* root, GameUI& hud) {
    engine::GameObject* bar = ui::MakeObject(root, "TopBar");
    Put(ui::Rect(bar), layout::kTopBar);

    auto* pause = RoundButton(bar, "pauseButton", "blue", "pause", layout::kPauseButton.size);
    Put(ui::Rect(pause), layout::kPauseButton);
    engine::Ref<GameUI> self = &hud;
    pause->onClick.AddListener([self] {
        if (self) self->ShowPausePanel();
    });

    // The score sits on a dark pill so it reads over bright water and sky alike.
    auto* scoreBack = ui::MakeImage(bar, "ScoreBack", art::GetSprite("panel_dark"));
    scoreBack->type = engine::Image::Type::Sliced;
    Put(ui::Rect(scoreBack), layout::kScoreBack);
    hud.scoreText =
        Label(&scoreBack->gameObject(), "scoreText", "0", 110, TextAnchor::MiddleCenter);
    hud.scoreText->minFontSize = 60;  // a long run's score stays on its pill

    engine::GameObject* track = ui::MakeObject(bar, "TrackParent");
    Put(ui::Rect(track), layout::kTrack);
    auto* trackBack = ui::MakePanel(track, "TrackBack", Color(0.03f, 0.1f, 0.2f, 0.55f), 20);
    trackBack->raycastTarget = false;
    auto* fill = ui::MakePanel(track, "TrackFill", art::palette::kGold, 20);
    fill->raycastTarget = false;
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = engine::Image::FillOrigin::Left;
    ui::Rect(fill)->StretchToParent(6, 6, 6, 6);
    auto* note = ui::MakeImage(track, "SongIcon", art::GetSprite("music"));
    note->raycastTarget = false;
    Put(ui::Rect(note), layout::kTrackNote);
    hud.trackParent = track;

    auto* coinsBack = ui::MakeImage(bar, "CoinsBack", art::GetSprite("panel_dark"));
    coinsBack->type = engine::Image::Type::Sliced;
    Put(ui::Rect(coinsBack), layout::kBalanceBack);
    auto* coinIcon = ui::MakeImage(&coinsBack->gameObject(), "CoinIcon", art::GetSprite("coin"));
    coinIcon->raycastTarget = false;
    Put(ui::Rect(coinIcon), layout::kBalanceCoin);
    hud.playerCoinsText =
        Label(&coinsBack->gameObject(), "playerCoinsText", "0", 64, TextAnchor::MiddleRight);
    hud.playerCoinsText->minFontSize = 40;
    ui::Rect(hud.playerCoinsText.Get())->StretchToParent(110, 0, 28, 0);

    // Under the balance, the coins this run has taken so far, ticking up as they come.
    auto* runBack =
        ui::MakeImage(bar, "RunCoinsBack", art::GetSprite("pill"), art::palette::kGoldDark);
    runBack->type = engine::Image::Type::Sliced;
    runBack->raycastTarget = false;
    Put(ui::Rect(runBack), layout::kRunCoinsBack);
    auto* runCoin = ui::MakeImage(&runBack->gameObject(), "RunCoinIcon", art::GetSprite("coin"));
    runCoin->raycastTarget = false;
    Put(ui::Rect(runCoin), layout::kRunCoinsCoin);
    auto* runCoins =
        Label(&runBack->gameObject(), "runCoinsText", "+0", 52, TextAnchor::MiddleRight);
    runCoins->wrap = false;
    ui::Rect(runCoins)->StretchToParent(84, 0, 18, 0);
    runBack->gameObject().AddComponent<RunCoinsCounter>()->coinsText = runCoins;

    // The "50" flash: background, then child 0 the text and child 1 the coin, all transparent
    // until a flash fades them in.
    auto* flash =
        ui::MakeImage(bar, "plusCoinsParent", art::GetSprite("pill"), art::palette::kGoldDark);
    flash->type = engine::Image::Type::Sliced;
    flash->raycastTarget = false;
    flash->color.a = 0;
    Put(ui::Rect(flash), layout::kFlash);
    auto* flashText =
        Label(&flash->gameObject(), "plusCoinsText", "50", 62, TextAnchor::MiddleLeft);
    flashText->color.a = 0;
    Put(ui::Rect(flashText), layout::kFlashText);
    auto* flashCoin = ui::MakeImage(&flash->gameObject(), "plusCoinsImage", art::GetSprite("coin"));
    flashCoin->raycastTarget = false;
    flashCoin->color.a = 0;
    Put(ui::Rect(flashCoin), layout::kFlashCoin);
    hud.plusCoinsParent = &flash->gameObject();

    // The power-up's seconds left: the icon is the text's parent, hidden until one runs.
    auto* powerUp = ui::MakeImage(bar, "PowerUpImage", art::GetSprite("bolt"));
    powerUp->raycastTarget = false;
    Put(ui::Rect(powerUp), layout::kPowerUpIcon);
    auto* powerUpTime =
        Label(&powerUp->gameObject(), "powerUpTimeText", "", 58, TextAnchor::MiddleLeft);
    Put(ui::Rect(powerUpTime), layout::kPowerUpTime);
    hud.powerUpTimeText = powerUpTime;
    powerUp->gameObject().SetActive(false);
}

void BuildDownBar(engine::GameObject* root, GameUI& hud) {
    engine::GameObject* bar = ui::MakeObject(root, "downbar");
    Put(ui::Rect(bar), layout::kDownBar);
    hud.downbar = ui::Rect(bar);

    // Use: child 0 is the stock badge, whose child 0 is the count.
    ui::ButtonStyle useStyle = art::ButtonStyle("yellow");
    useStyle.size = layout::kUseButton.size;
    auto* use = ui::MakeButton(bar, "powerUpButton", "", {}, useStyle);
    Put(ui::Rect(use), layout::kUseButton);
    auto* badge =
        ui::MakeImage(&use->gameObject(), "Badge", art::GetSprite("circle"), art::palette::kRed);
    badge->raycastTarget = false;
    badge->gameObject().SetSiblingIndex(0);
    Put(ui::Rect(badge), layout::kStockBadge);
    auto* count =
        Label(&badge->gameObject(), "powerUpAmountText", "0", 48, TextAnchor::MiddleCenter);
    (void)count;
    IconButtonFace(use, "bolt", 120);
    hud.powerUpButton = use;

    ui::ButtonStyle buyStyle = art::ButtonStyle("green");
    buyStyle.size = layout::kBuyButton.size;
    buyStyle.fontSize = 50;
    auto* buy = ui::MakeButton(bar, "buyPowerUpButton", "", {}, buyStyle);
    Put(ui::Rect(buy), layout::kBuyButton);
    auto* buyIcon = ui::MakeImage(&buy->gameObject(), "Bolt", art::GetSprite("bolt"));
    buyIcon->raycastTarget = false;
    Put(ui::Rect(buyIcon), layout::kBuyIcon);
    // The HUD writes the price it charges.
    auto* price = Label(&buy->gameObject(), "Price", "", 48, TextAnchor::MiddleCenter);
    price->minFontSize = 30;
    ui::Rect(price)->StretchToParent(90, 16, 14, 0);
    hud.buyPowerUpButton = buy;
    hud.buyPowerUpPriceText = price;
}

void BuildStartPanel(engine::GameObject* root, GameUI& hud) {
    auto* canvas = ui::MakeCanvas("StartPanel", 1, root);
    engine::GameObject* panel = &canvas->gameObject();
    ui::Rect(panel)->StretchToParent();
    auto* card = ui::MakeImage(panel, "DragCard", art::GetSprite("panel_dark"));
    card->type = engine::Image::Type::Sliced;
    card->raycastTarget = false;
    Put(ui::Rect(card), layout::kDragCard);
    auto* title =
        Label(&card->gameObject(), "DragText", "Drag to start", 82, TextAnchor::MiddleCenter);
    Put(ui::Rect(title), layout::kDragText);
    auto* left = ui::MakeImage(&card->gameObject(), "ArrowLeft", art::GetSprite("arrow_left"),
                               Color(1, 1, 1, 0.7f));
    left->raycastTarget = false;
    Put(ui::Rect(left), layout::kArrowLeft);
    auto* right = ui::MakeImage(&card->gameObject(), "ArrowRight", art::GetSprite("arrow_right"),
                                Color(1, 1, 1, 0.7f));
    right->raycastTarget = false;
    Put(ui::Rect(right), layout::kArrowRight);
    auto* line = ui::MakePanel(&card->gameObject(), "SwipeLine", Color(1, 1, 1, 0.35f), 8);
    line->raycastTarget = false;
    Put(ui::Rect(line), layout::kSwipeLine);
    auto* hand = ui::MakeImage(&card->gameObject(), "handParent", art::GetSprite("hand"));
    hand->raycastTarget = false;
    Put(ui::Rect(hand), layout::kHand);
    hud.handParent = ui::Rect(hand);
    hud.startPanelCanvas = canvas;
}

void BuildCountdown(engine::GameObject* root, GameUI& hud) {
    engine::GameObject* countdown = ui::MakeObject(root, "countDownObj");
    Put(ui::Rect(countdown), layout::kCountdown);
    engine::GameObject* pop = ui::MakeObject(countdown, "Pop");
    ui::Rect(pop)->StretchToParent();
    auto* ring = ui::MakeImage(pop, "Ring", art::GetSprite("countdown_ring"));
    ring->raycastTarget = false;
    ui::Rect(ring)->StretchToParent();
    auto* digit = Label(pop, "Digit", "3", 230, TextAnchor::MiddleCenter, Color::White());
    auto* display = countdown->AddComponent<CountdownDisplay>();
    display->digitText = digit;
    display->popObject = pop;
    display->totalTime = Dragging{}.timeToWaitToMove;
    countdown->SetActive(false);
    hud.countDownObj = countdown;
}

void BuildPausePanel(engine::GameObject* root, GameUI& hud) {
    auto* shade = ui::MakePanel(root, "pausePanel", art::palette::kShade);
    engine::GameObject* panel = &shade->gameObject();
    auto* card = ui::MakeImage(panel, "Card", art::GetSprite("panel_blue"));
    card->type = engine::Image::Type::Sliced;
    Put(ui::Rect(card), layout::kPauseCard);
    engine::GameObject* c = &card->gameObject();
    auto* title = Label(c, "PausedText", "Paused", 110, TextAnchor::MiddleCenter);
    Put(ui::Rect(title), layout::kPausedText);

    engine::Ref<GameUI> self = &hud;
    ui::ButtonStyle resumeStyle = art::ButtonStyle("green");
    resumeStyle.size = layout::kResumeButton.size;
    resumeStyle.fontSize = 70;
    auto* resume = ui::MakeButton(
        c, "resumeButton", "Resume",
        [self] {
            if (self) self->ClosePausePanel();
        },
        resumeStyle);
    Put(ui::Rect(resume), layout::kResumeButton);

    auto* home = RoundButton(c, "homeButton", "orange", "home", layout::kHomeButton.size);
    Put(ui::Rect(home), layout::kHomeButton);
    home->onClick.AddListener([self] {
        if (self) self->GoHomeButton();
    });
    auto* reload = RoundButton(c, "reloadButton", "blue", "replay", layout::kReloadButton.size);
    Put(ui::Rect(reload), layout::kReloadButton);
    reload->onClick.AddListener([self] {
        if (self) self->ReloadLevel();
    });
    panel->SetActive(false);
    hud.pausePanel = panel;
}

// First in the HUD, so it whitens the run and leaves the HUD readable over it.
void BuildHitFlash(engine::GameObject* root) {
    auto* white = ui::MakePanel(root, "HitFlash", Color(1.f, 1.f, 1.f, 0.f));
    white->raycastTarget = false;
    ui::Rect(white)->StretchToParent();
    white->gameObject().AddComponent<HitFlash>()->image = white;
}

}  // namespace

GameUI* BuildGameHud() {
    auto* canvas = ui::MakeCanvas("GameUI", kHudSortingOrder);
    engine::GameObject* root = &canvas->gameObject();
    auto* hud = root->AddComponent<GameUI>();
    BuildHitFlash(root);
    BuildStartPanel(root, *hud);
    BuildCountdown(root, *hud);
    BuildTopBar(root, *hud);
    BuildDownBar(root, *hud);
    BuildPausePanel(root, *hud);
    return hud;
}

}  // namespace world
