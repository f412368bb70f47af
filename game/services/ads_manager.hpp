#pragma once
// The ad policy over the ad service. Its static calls are safe before it exists: they log
// "AdsManager is null" and do nothing.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

class AdsManager : public engine::Component {
public:
    static AdsManager* GetInstance() { return instance_.Get(); }
    static bool IsInitialized();

    static void ShowBanner();
    static void HideBanner();
    static bool BannerIsLoaded();

    void Awake() override;
    void OnDestroy() override;

    bool initialized = false;
    bool adsEnabled = false;
    bool bannerLoaded = false;
    // What the ad service is showing at the bottom of the screen.
    bool bannerVisible = false;

private:
    static inline engine::Ref<AdsManager> instance_;
};
