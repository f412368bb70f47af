#pragma once
// Our own ad service: no network, no third-party code. Units fill after the waits of its
// AdFill; a shown ad is a full-screen card of ours (drawn by the world's ad overlay) with a
// countdown and a close button. Scripted, nothing fills or ends on its own: the headless
// script makes ads available and answers the ad on screen. Every event it raises also goes to
// the event log as an "ad" event.

#include <string>
#include <vector>

#include "game/content/settings.hpp"
#include "game/services/ad_service.hpp"

class LocalAdService : public AdService {
public:
    enum class Showing { NONE, INTERSTITIAL, REWARDED_VIDEO };

    LocalAdService(content::AdFill fill, bool scripted);

    void SetListener(AdServiceListener* listener) override { listener_ = listener; }
    void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
    void ShouldTrackNetworkState(bool) override {}
    void ValidateIntegration() override;
    void LoadBanner(AdBannerSize size, AdBannerPosition position) override;
    void DisplayBanner() override { bannerDisplayed_ = true; }
    void HideBanner() override { bannerDisplayed_ = false; }
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return videoAvailable_; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }
    void Update(float realDt) override;

    // The close button: ends the ad on screen (a video before its end earns nothing).
    void Close();
    // A script's answer: "reward" watches the ad to its end and closes it, "close" closes it
    // now, "fail" fails the show; false while no ad is showing. "available", "banner_loaded"
    // and "banner_failed" fill (or fail) at once and are always taken.
    bool Answer(const std::string& what);
    static bool IsAnswer(const std::string& what);

    bool Initialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    bool Scripted() const { return scripted_; }
    bool BannerVisible() const { return bannerLoaded_ && bannerDisplayed_; }
    bool BannerLoaded() const { return bannerLoaded_; }
    Showing NowShowing() const { return showing_; }
    // Seconds until the ad on screen has played out (0 once it has).
    float SecondsLeft() const;
    float ShownSeconds() const { return shown_; }
    bool CanClose() const;
    const content::AdFill& Fill() const { return fill_; }

    // The service the running game uses, when it is a local one.
    static LocalAdService* Current();

private:
    using Handler = void (AdServiceListener::*)();
    void Raise(const char* event, Handler handler);
    void SetVideoAvailable(bool available);
    void BannerAnswer(bool loaded);
    void MakeInterstitialReady();
    void EndVideo();
    // Fills the next rewarded video after its wait (a scripted service waits for the script).
    void WaitForNextVideo();

    content::AdFill fill_;
    bool scripted_;
    AdServiceListener* listener_ = nullptr;
    bool initialized_ = false;
    std::string appKey_;
    bool paused_ = false;

    float bannerWait_ = -1;  // < 0: no banner request under way
    bool bannerLoaded_ = false;
    bool bannerDisplayed_ = false;
    float interstitialWait_ = -1;
    bool interstitialReady_ = false;
    float videoWait_ = -1;
    bool videoAvailable_ = false;

    Showing showing_ = Showing::NONE;
    float shown_ = 0;
    bool videoEnded_ = false;
};
