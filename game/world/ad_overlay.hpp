#pragma once
// What the local ad service looks like on screen: a banner strip at the bottom and, while an
// interstitial or a rewarded video plays, a full-screen card of ours with a countdown and a
// close button ("adCloseButton"). The ad manager itself is made here too, once the scene
// manager is up, so it follows every scene load.

#include "engine/core/component.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace world {

class AdOverlay : public engine::Component {
public:
    void Update() override;

    engine::Image* banner = nullptr;
    engine::Text* bannerText = nullptr;
    engine::GameObject* screen = nullptr;  // the full-screen ad
    engine::RectTransform* card = nullptr;
    engine::RectTransform* floatRing = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Image* earnedMark = nullptr;  // in the countdown's circle once a video has paid
    engine::Button* closeButton = nullptr;

private:
    int shownSecondsLeft_ = -1;
    bool shownEarned_ = false;
    int shownKind_ = -1;
};

// Creates the "AdsManager" object (surviving scene changes) and the "AdOverlay" canvas.
engine::GameObject* MakeAdsManager();

// Sits on the boot object: makes the ad manager on the first frame the scene manager is up.
class AdsStarter : public engine::Component {
public:
    void Update() override;
};

}  // namespace world
