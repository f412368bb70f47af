#include "game/world/ad_overlay.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace ui = engine::ui;
namespace palette = art::palette;

namespace {
// Above every screen of the game and its transitions: an ad covers everything.
constexpr int kAdSortingOrder = 400;
}  // namespace

void AdOverlay::Update() {
    LocalAdService* ads = LocalAdService::Current();
    if (!ads) return;
    auto* canvas = GetComponent<engine::Canvas>();
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;

    const bool bannerOn =
        ads->BannerVisible() && AdsManager::GetInstance() && AdsManager::GetInstance()->adsEnabled;
    if (banner->gameObject().activeSelf() != bannerOn) banner->gameObject().SetActive(bannerOn);
    if (bannerOn) {
        auto* rect = ui::Rect(banner);
        const float height = static_cast<float>(AdsManager::GetBannerHeight()) / scale;
        if (rect->sizeDelta.y != height) rect->sizeDelta.y = height;
    }

    const auto showing = ads->NowShowing();
    const bool on = showing != LocalAdService::Showing::NONE;
    if (screen->activeSelf() != on) screen->SetActive(on);
    if (!on) {
        shownKind_ = -1;
        return;
    }
    const bool video = showing == LocalAdService::Showing::REWARDED_VIDEO;
    if (shownKind_ != static_cast<int>(video)) {
        shownKind_ = static_cast<int>(video);
        shownSecondsLeft_ = -1;
    }
    // The card bobs like a float on water while the ad plays.
    const float t = ads->ShownSeconds();
    const float pop = std::min(1.f, t / 0.25f);
    const float bob = 1.f + 0.03f * std::sin(t * 3.2f);
    card->transform().SetLocalScale({pop * bob, pop * bob, 1});
    card->anchoredPosition.y = 40.f + 14.f * std::sin(t * 1.6f);

    floatRing->anchoredPosition.y = 125.f + 14.f * std::sin(t * 2.4f);
    floatRing->transform().SetLocalRotation(
        glm::angleAxis(0.12f * std::sin(t * 1.9f), glm::vec3(0, 0, 1)));

    // Counted down to 0; a video's reward is announced once the video has really ended (a
    // scripted one ends when the script says so, whatever its clock shows).
    const int left = static_cast<int>(std::ceil(ads->SecondsLeft()));
    const bool earned = ads->VideoEnded();
    if (left != shownSecondsLeft_ || earned != shownEarned_) {
        shownSecondsLeft_ = left;
        shownEarned_ = earned;
        // A paid video says so on the title's line (the circle holds only a number) and marks
        // the circle with a tick.
        const bool paid = video && earned;
        countdownText->text = left > 0 ? std::to_string(left) : "";
        titleText->text = paid ? "Reward earned!"
                               : (video ? "Watch to earn your reward" : "A word from the pool");
        if (earnedMark->gameObject().activeSelf() != paid)
            earnedMark->gameObject().SetActive(paid);
    }
    const bool closable = ads->CanClose();
    if (closeButton->gameObject().activeSelf() != closable)
        closeButton->gameObject().SetActive(closable);
}

engine::GameObject* MakeAdsManager() {
    auto* canvas = ui::MakeCanvas("AdOverlay", kAdSortingOrder);
    engine::GameObject* root = &canvas->gameObject();
    engine::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<AdOverlay>();

    // The banner: a strip along the bottom edge, as tall as the ad manager says a banner is.
    overlay->banner = ui::MakePanel(root, "AdBanner", palette::kDeep);
    ui::Rect(overlay->banner)->Place({0.5f, 0.f}, {0, 0}, {1080, 90});
    overlay->bannerText =
        ui::MakeText(&overlay->banner->gameObject(), "AdBannerText", "Floatwell - ride every song!",
                     30, engine::TextAnchor::MiddleCenter, palette::kSun);
    // Screens are not laid out around the banner (only the run's HUD lifts its bar), so the strip
    // must never swallow a tap meant for a button beneath it.
    overlay->banner->raycastTarget = false;
    overlay->banner->gameObject().SetActive(false);

    // The full-screen ad: a shade, a card in the house look, a countdown and a close button.
    auto* shade = ui::MakePanel(root, "AdScreen", palette::kShade);
    shade->color.a = 0.85f;
    overlay->screen = &shade->gameObject();
    auto* card = ui::MakePanel(overlay->screen, "AdCard", palette::kWater, 60);
    overlay->card = ui::Rect(card);
    overlay->card->Place({0.5f, 0.5f}, {0, 40}, {860, 1100});
    auto* inner = ui::MakePanel(&card->gameObject(), "AdCardFace", palette::kCard, 48);
    ui::Rect(inner)->StretchToParent(24, 24, 24, 24);
    auto* brand = ui::MakeText(&inner->gameObject(), "AdBrand", "Floatwell", 110,
                               engine::TextAnchor::MiddleCenter, palette::kDeep);
    brand->bold = true;
    ui::Rect(brand)->Place({0.5f, 1.f}, {0, -120}, {760, 160});
    overlay->titleText = ui::MakeText(&inner->gameObject(), "AdTitle", "", 48,
                                      engine::TextAnchor::MiddleCenter, palette::kInk);
    ui::Rect(overlay->titleText)->Place({0.5f, 0.5f}, {0, 190}, {760, 120});
    // A float bobbing on a strip of pool water under the countdown.
    auto* water = ui::MakePanel(&inner->gameObject(), "AdWater", palette::kPoolLight, 40);
    ui::Rect(water)->Place({0.5f, 0.f}, {0, 40}, {760, 180});
    auto* ring = ui::MakePanel(&inner->gameObject(), "AdFloat", palette::kCoral, 90);
    overlay->floatRing = ui::Rect(ring);
    overlay->floatRing->Place({0.5f, 0.f}, {0, 125}, {180, 180});
    auto* hole = ui::MakePanel(&ring->gameObject(), "AdFloatHole", palette::kPoolLight, 40);
    ui::Rect(hole)->Place({0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* badge = ui::MakePanel(&inner->gameObject(), "AdCountdownBadge", palette::kSun, 90);
    ui::Rect(badge)->Place({0.5f, 0.5f}, {0, 20}, {180, 180});
    overlay->countdownText = ui::MakeText(&badge->gameObject(), "adCountdownText", "", 80,
                                          engine::TextAnchor::MiddleCenter, palette::kDeep);
    overlay->countdownText->bold = true;
    overlay->countdownText->minFontSize = 50;
    overlay->earnedMark = ui::MakeImage(&badge->gameObject(), "AdEarnedMark",
                                        art::GetSprite("check"), palette::kDeep);
    overlay->earnedMark->raycastTarget = false;
    ui::Rect(overlay->earnedMark)->Place({0.5f, 0.5f}, {0, 0}, {110, 110});
    overlay->earnedMark->gameObject().SetActive(false);
    ui::ButtonStyle style;
    style.faceColor = palette::kCoral;
    style.labelColor = palette::kCard;
    style.size = {120, 120};
    style.cornerRadius = 60;
    overlay->closeButton = ui::MakeButton(
        overlay->screen, "adCloseButton", "X",
        [] {
            if (LocalAdService* ads = LocalAdService::Current()) ads->Close();
        },
        style);
    ui::Rect(overlay->closeButton)->Place({0.5f, 0.5f}, {380, 620}, {120, 120});
    overlay->screen->SetActive(false);

    engine::GameObject* managerObject = engine::GameObject::Create("AdsManager");
    managerObject->AddComponent<AdsManager>();
    return managerObject;
}

void AdsStarter::Update() {
    auto* scenes = Floatwell::Core::ScenesTransitionsManager::Instance();
    if (!scenes || AdsManager::GetInstance()) return;
    MakeAdsManager();
    SetEnabled(false);
}

}  // namespace world
