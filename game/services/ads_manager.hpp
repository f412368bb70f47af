#pragma once
// The ad policy over the ad service: a banner at the bottom during runs with a patient reload
// policy, interstitials behind a 60-second gate, and rewarded videos whose reward reaches the
// caller only once the video has closed and the app has focus. It is not a booted manager: it
// sets itself up when created and survives scene changes. Its static calls are safe before it
// exists: they log "AdsManager is null" and do nothing.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/services/ad_service.hpp"

namespace Floatwell::Core {
struct SceneLoadingConfig;
}

class AdsManager : public engine::Component, public AdServiceListener {
public:
    static AdsManager* GetInstance() { return instance_.Get(); }
    static bool IsInitialized();

    static void EnableAds();
    static void DisableAds();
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
    void ResetBannerEvents() { onBannerLoad.RemoveAllListeners(); }
    // On every completed scene load (when the scene manager was there at creation).
    void CheckIfNeedBannerLoad(const Floatwell::Core::SceneLoadingConfig& _sceneLoadingConfig);
    void ShowBetweenScenesBanner(const Floatwell::Core::SceneLoadingConfig& _sceneLoadingConfig);
    // Every fifth call shows a ready interstitial, bypassing the gate. Subscribed to the scene
    // manager's start-of-load notification, which the game never raises.
    void ShowBetweenScenesInterstitial();
    // Set-up; called on creation.
    void Init();
    AdService* Service() const { return service_.get(); }

    // The ad service's events.
    void OnRewardedVideoAdClosed() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoAdRewarded() override;
    void OnInterstitialAdClosed() override;
    void OnBannerAdLoaded() override;
    void OnBannerAdLoadFailed() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focus) override;

    bool initialized = false;
    bool adsEnabled = false;
    // Banner.
    bool firstTimeLoadingBanner = false;
    bool bannerLoaded = false;
    bool bannerFailed = false;
    bool bannerReloadState = false;
    int bannerLoadsWhenFailedLimit = 5;
    int scenesLoadedLimit = 5;
    int numberOfLoadingsScenesToReloadBannerLoading = 8;
    int counterBannerLoadsWhenFailed = 0;
    int counterChangeScenes = 0;
    int counterOfLoadingsScenesToReloadBannerLoading = 0;
    engine::UiEvent<> onBannerLoad;
    // Interstitial.
    bool canShowInterstitial = false;
    bool coolDownRunning = false;
    static inline int sceneAmountToShowInterstitial = 4;
    int sceneCounter = 0;
    // Rewarded video.
    bool isRewarded = false;
    std::function<void()> onVideoRewarded;
    bool applicationOnFocus = false;

private:
    void LoadBanner();
    void RunRewardWhenFocused();

    std::shared_ptr<AdService> service_;
    engine::RoutineHandle coolDown_;
    engine::RoutineHandle rewardWait_;
    static inline engine::Ref<AdsManager> instance_;
};
