#pragma once
// The ad mediation service as the ad policy speaks to it: the calls a mediation SDK offers and
// the events it answers with. The game ships with LocalAdService; a real network would sit
// behind the same two classes.

#include <memory>
#include <string>
#include <vector>

enum class AdUnit { REWARDED_VIDEO, INTERSTITIAL, BANNER };
enum class AdBannerSize { SMART };
enum class AdBannerPosition { BOTTOM };

// The service's events, delivered on the game's main thread.
class AdServiceListener {
public:
    virtual ~AdServiceListener() = default;

    virtual void OnRewardedVideoAdOpened() {}
    virtual void OnRewardedVideoAdClosed() {}
    virtual void OnRewardedVideoAvailabilityChanged(bool) {}
    virtual void OnRewardedVideoAdStarted() {}
    virtual void OnRewardedVideoAdEnded() {}
    virtual void OnRewardedVideoAdRewarded() {}
    virtual void OnRewardedVideoAdShowFailed() {}

    virtual void OnInterstitialAdReady() {}
    virtual void OnInterstitialAdLoadFailed() {}
    virtual void OnInterstitialAdShowSucceeded() {}
    virtual void OnInterstitialAdShowFailed() {}
    virtual void OnInterstitialAdClicked() {}
    virtual void OnInterstitialAdOpened() {}
    virtual void OnInterstitialAdClosed() {}

    virtual void OnBannerAdLoaded() {}
    virtual void OnBannerAdLoadFailed() {}
    virtual void OnBannerAdClicked() {}
    virtual void OnBannerAdScreenPresented() {}
    virtual void OnBannerAdScreenDismissed() {}
    virtual void OnBannerAdLeftApplication() {}
};

class AdService {
public:
    virtual ~AdService() = default;

    // One listener at a time; null stops the events.
    virtual void SetListener(AdServiceListener* listener) = 0;
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void ValidateIntegration() = 0;

    virtual void LoadBanner(AdBannerSize size, AdBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void OnApplicationPause(bool paused) = 0;
    // Advances the service's own clocks by real seconds (ads fill and play on wall time).
    virtual void Update(float realDt) = 0;
};

// The service the ad manager uses when it is created (none: it makes a scripted local one).
std::shared_ptr<AdService> CurrentAdService();
void SetAdService(std::shared_ptr<AdService> service);
