#include "game/services/ads_manager.hpp"

#include "engine/core/app_info.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"

bool AdsManager::IsInitialized() {
    return instance_ && instance_->initialized;
}

void AdsManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Log::Error("Error: " + gameObject().name() + " duplicated");
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    initialized = true;
    adsEnabled = true;
    canShowInterstitial = true;
    engine::DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void AdsManager::ShowBanner() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Info("AdsManager is null");
        return;
    }
    if (self->adsEnabled) {
        self->bannerVisible = true;
        engine::events::Emit(engine::events::EventKind::AD, {{"event", "banner_shown"}});
    }
    engine::Log::Info("Displaying Banner");
}

void AdsManager::HideBanner() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Info("AdsManager is null");
        return;
    }
    if (self->adsEnabled && self->bannerVisible) {
        self->bannerVisible = false;
        engine::events::Emit(engine::events::EventKind::AD, {{"event", "banner_hidden"}});
    }
}

bool AdsManager::BannerIsLoaded() {
    AdsManager* self = instance_.Get();
    return self && self->bannerLoaded;
}

int AdsManager::GetBannerHeight() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return 0;
    }
    if (!self->adsEnabled || !self->bannerLoaded) return 0;
    return engine::Application::screenHeight() <= 720 ? 50 : 90;
}

int AdsManager::AddBannerLoadListener(std::function<void()> _action) {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return 0;
    }
    return self->onBannerLoad.AddListener(std::move(_action));
}

void AdsManager::RemoveBannerLoadListener(int _id) {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return;
    }
    self->onBannerLoad.RemoveListener(_id);
}

void AdsManager::ShowInterstitial() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return;
    }
    if (!self->adsEnabled || !self->canShowInterstitial) return;
    self->canShowInterstitial = false;
    // The ad service has no interstitial to show yet.
    engine::Log::Info("Interstitial not loaded yet");
}

void AdsManager::ShowVideoReward(std::function<void()> _onRewardedEvent) {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return;
    }
    if (!self->videoAvailable) {
        engine::Log::Info("Video reward not loaded yet");
        return;
    }
    self->onVideoRewarded = std::move(_onRewardedEvent);
    if (self->onVideoRewarded) engine::Log::Info("Rewarded video callback set");
    engine::events::Emit(engine::events::EventKind::AD, {{"event", "video_shown"}});
}

bool AdsManager::IsVideoRewardLoaded() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Error("AdsManager is null");
        return false;
    }
    return self->videoAvailable;
}

void AdsManager::StopWatchingInterstitialForAWhile() {
    if (coolDown_) StopRoutine(coolDown_);
    canShowInterstitial = false;
    coolDown_ = StartRoutine([](AdsManager* self) -> engine::Routine {
        co_await engine::Seconds{kInterstitialCoolDown};
        self->canShowInterstitial = true;
    }(this));
}

void AdsManager::OnBannerLoaded() {
    bannerLoaded = true;
    onBannerLoad.Invoke();
}

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
    videoAvailable = available;
    if (available) onVRLoaded.Invoke();
}

void AdsManager::OnRewardedVideoRewarded() {
    isRewarded = true;
    engine::Log::Info("Rewarded video: reward earned");
}

void AdsManager::OnRewardedVideoClosed() {
    if (!isRewarded) return;
    isRewarded = false;
    if (auto reward = std::move(onVideoRewarded)) reward();
}
