#pragma once
// The ad policy over the ad service. Its static calls are safe before it exists: they log
// "AdsManager is null" and do nothing.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_event.hpp"

class AdsManager : public engine::Component {
public:
    static AdsManager* GetInstance() { return instance_.Get(); }
    static bool IsInitialized();

    static void ShowBanner();
    static void HideBanner();
    static bool BannerIsLoaded();
    // 0 unless ads are on and a banner is loaded; then 50 up to a 720-pixel-high screen, else 90.
    static int GetBannerHeight();
    // Listeners run each time a banner loads; the id returned removes the listener again.
    static int AddBannerLoadListener(std::function<void()> _action);
    static void RemoveBannerLoadListener(int _id);
    static void ShowInterstitial();
    // Keeps `_onRewardedEvent` for when the video closes with its reward earned.
    static void ShowVideoReward(std::function<void()> _onRewardedEvent = {});
    static bool IsVideoRewardLoaded();
    // Raised when a rewarded video becomes available; screens that add to it clear it on leaving.
    static inline engine::UiEvent<> onVRLoaded;

    // Closes the interstitial gate for kInterstitialCoolDown seconds of game time.
    void StopWatchingInterstitialForAWhile();
    static constexpr float kInterstitialCoolDown = 60.f;

    // The ad service's events.
    void OnBannerLoaded();
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnRewardedVideoRewarded();
    void OnRewardedVideoClosed();

    void Awake() override;
    void OnDestroy() override;

    bool initialized = false;
    bool adsEnabled = false;
    bool bannerLoaded = false;
    // What the ad service is showing at the bottom of the screen.
    bool bannerVisible = false;
    bool canShowInterstitial = false;
    bool isRewarded = false;
    // Whether the ad service has a rewarded video ready (none until the ad service is complete).
    bool videoAvailable = false;
    std::function<void()> onVideoRewarded;
    engine::UiEvent<> onBannerLoad;

private:
    engine::RoutineHandle coolDown_;
    static inline engine::Ref<AdsManager> instance_;
};
