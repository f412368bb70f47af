/*
 * Drives the ad service from three sides: static calls from game code, scene loads reported by the
 * scene manager, and the service's own events. Awake claims the single instance, picks the service
 * and runs Init, which registers the listener and requests the first banner and interstitial;
 * Update then feeds the service its clock. Events coming back change flags such as bannerLoaded,
 * canShowInterstitial and isRewarded, which later static calls and scene loads act on.
 */
#include "game/services/ads_manager.hpp"

#include "engine/core/app_info.hpp"
#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/content/settings.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/local_ad_service.hpp"

using Floatwell::Core::SceneLoadingConfig;
using Floatwell::Core::ScenesTransitionsManager;

namespace {
// The instance, or null after logging the line every wrapper logs without one.
AdsManager* Checked() {
    AdsManager* self = AdsManager::GetInstance();
    if (!self) engine::Log::Error("AdsManager is null");
    return self;
}
}  // namespace

bool AdsManager::IsInitialized() {
    return instance_ && instance_->initialized;
}

void AdsManager::Awake() {
    // A second instance removes itself before touching the service, and OnDestroy sees that it is
    // not the registered one, so the first keeps its listener.
    if (instance_ && instance_.Get() != this) {
        engine::Log::Error("Error: " + gameObject().name() + " duplicated");
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    initialized = true;
    applicationOnFocus = true;
    service_ = CurrentAdService();
    if (!service_) {
        // Without a service set by the app, a scripted local one: nothing fills on its own.
        service_ = std::make_shared<LocalAdService>(content::AdFill{}, true);
        SetAdService(service_);
    }
    // Subscriptions hold a reference that empties with this object, since the scene manager's
    // lists have no removal.
    engine::Ref<AdsManager> self = this;
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        scenes->OnSceneLoaded.push_back([self](const SceneLoadingConfig& c) {
            if (self) self->CheckIfNeedBannerLoad(c);
        });
    }
    Init();
    engine::DontDestroyOnLoad(&gameObject());
}

void AdsManager::Init() {
    if (!instance_) {
        engine::Log::Error("AdsMAnager in null");
        return;
    }
    // The listener goes in before the service's Init so that events raised during start-up are
    // received.
    service_->SetListener(this);
    service_->Init(content::CurrentSettings().adAppKey,
                   {AdUnit::REWARDED_VIDEO, AdUnit::INTERSTITIAL, AdUnit::BANNER});
    service_->ShouldTrackNetworkState(true);
    service_->ValidateIntegration();
    LoadBanner();
    service_->LoadInterstitial();
    canShowInterstitial = true;
    engine::Ref<AdsManager> self = this;
    if (auto* scenes = ScenesTransitionsManager::Instance()) {
        scenes->onStartLoadingScene.push_back([self] {
            if (self) self->ShowBetweenScenesInterstitial();
        });
        scenes->onStartLoadingScene.push_back([self] {
            if (self) HideBanner();
        });
        scenes->OnSceneLoaded.push_back([self](const SceneLoadingConfig& c) {
            if (self) self->ShowBetweenScenesBanner(c);
        });
    }
    adsEnabled = true;
}

void AdsManager::OnDestroy() {
    if (instance_.Get() != this) return;
    instance_.Reset();
    if (service_) service_->SetListener(nullptr);
}

void AdsManager::Update() {
    // Unscaled time keeps ads advancing while the game is paused with time scale 0.
    if (instance_.Get() == this && service_) service_->Update(engine::Time::unscaledDeltaTime());
}

void AdsManager::OnApplicationPause(bool paused) {
    if (service_) service_->OnApplicationPause(paused);
}

void AdsManager::OnApplicationFocus(bool focus) {
    applicationOnFocus = focus;
}

void AdsManager::LoadBanner() {
    engine::Log::Info("Loading Banner");
    service_->LoadBanner(AdBannerSize::SMART, AdBannerPosition::BOTTOM);
}

// ---- Static wrappers ----

void AdsManager::EnableAds() {
    // Only the flag changes here; a banner destroyed by DisableAds is requested again through the
    // counting in CheckIfNeedBannerLoad.
    if (AdsManager* self = Checked()) self->adsEnabled = true;
}

void AdsManager::DisableAds() {
    AdsManager* self = Checked();
    if (!self) return;
    self->adsEnabled = false;
    self->service_->DestroyBanner();
    // A destroyed banner is gone: nothing on screen may still count on its height.
    self->bannerLoaded = false;
}

void AdsManager::ShowBanner() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Info("AdsManager is null");
        return;
    }
    if (self->adsEnabled) self->service_->DisplayBanner();
    engine::Log::Info("Displaying Banner");
}

void AdsManager::HideBanner() {
    AdsManager* self = instance_.Get();
    if (!self) {
        engine::Log::Info("AdsManager is null");
        return;
    }
    if (self->adsEnabled) self->service_->HideBanner();
}

bool AdsManager::BannerIsLoaded() {
    AdsManager* self = instance_.Get();
    return self && self->bannerLoaded;
}

int AdsManager::GetBannerHeight() {
    AdsManager* self = Checked();
    if (!self || !self->adsEnabled || !self->bannerLoaded) return 0;
    return engine::Application::screenHeight() <= 720 ? 50 : 90;
}

int AdsManager::AddBannerLoadListener(std::function<void()> _action) {
    AdsManager* self = Checked();
    // Without a manager the action is dropped and the returned id is 0.
    return self ? self->onBannerLoad.AddListener(std::move(_action)) : 0;
}

void AdsManager::RemoveBannerLoadListener(int _id) {
    if (AdsManager* self = Checked()) self->onBannerLoad.RemoveListener(_id);
}

void AdsManager::ShowInterstitial() {
    AdsManager* self = Checked();
    if (!self || !self->adsEnabled || !self->canShowInterstitial) return;
    // The gate stays closed after an attempt, ready or not; only a closed interstitial reopens it.
    self->canShowInterstitial = false;
    if (self->service_->IsInterstitialReady()) {
        self->service_->ShowInterstitial();
    } else {
        engine::Log::Info("Interstitial not loaded yet");
    }
}

void AdsManager::ShowVideoReward(std::function<void()> _onRewardedEvent) {
    AdsManager* self = Checked();
    if (!self) return;
    // Checked before the callback is stored, so a refused request leaves the earlier callback in
    // place.
    if (!self->service_->IsRewardedVideoAvailable()) {
        engine::Log::Info("Video reward not loaded yet");
        return;
    }
    self->onVideoRewarded = std::move(_onRewardedEvent);
    if (self->onVideoRewarded) engine::Log::Info("Rewarded video callback set");
    self->service_->ShowRewardedVideo();
}

bool AdsManager::IsVideoRewardLoaded() {
    AdsManager* self = Checked();
    return self && self->service_->IsRewardedVideoAvailable();
}

// ---- Banner policy ----

void AdsManager::CheckIfNeedBannerLoad(const SceneLoadingConfig&) {
    if (!adsEnabled) return;
    // After a failure the policy alternates between trying and resting. With the default limits,
    // scene loads 1 to 4 each request a banner and the fifth only switches to resting; the next
    // eight are counted and the eighth switches back, so a full round takes 13 scene loads.
    // OnBannerAdLoaded ends it by clearing bannerFailed.
    if (bannerFailed) {
        if (bannerReloadState) {
            ++counterOfLoadingsScenesToReloadBannerLoading;
            engine::Log::Info("Scenes loaded to try again banner loading " +
                              std::to_string(counterOfLoadingsScenesToReloadBannerLoading) + ":" +
                              std::to_string(numberOfLoadingsScenesToReloadBannerLoading));
            if (counterOfLoadingsScenesToReloadBannerLoading >=
                numberOfLoadingsScenesToReloadBannerLoading) {
                counterOfLoadingsScenesToReloadBannerLoading = 0;
                bannerReloadState = false;
                engine::Log::Info("Change to Banner Reload State: false");
            }
            return;
        }
        ++counterBannerLoadsWhenFailed;
        engine::Log::Info("Loading banner " + std::to_string(counterBannerLoadsWhenFailed) + "/" +
                          std::to_string(bannerLoadsWhenFailedLimit) + " tries. [onBannerFailed]");
        if (counterBannerLoadsWhenFailed < bannerLoadsWhenFailedLimit) {
            // A failed load does not clear bannerLoaded, so no request goes out while an earlier
            // banner still counts as loaded.
            if (!bannerLoaded) LoadBanner();
        } else {
            counterBannerLoadsWhenFailed = 0;
            bannerReloadState = true;
            engine::Log::Info("Change to Banner Reload State: true");
        }
        return;
    }
    // No failure reported and no banner present, for example after DisableAds and EnableAds: with
    // the default limit, every fifth such scene load asks again.
    if (!bannerLoaded) {
        ++counterChangeScenes;
        engine::Log::Info("Trying to load banner after " + std::to_string(counterChangeScenes) +
                          "/" + std::to_string(scenesLoadedLimit) +
                          " scene loads. [onBannerNotLoaded]");
        if (counterChangeScenes >= scenesLoadedLimit) {
            counterChangeScenes = 0;
            LoadBanner();
        }
    }
}

void AdsManager::ShowBetweenScenesBanner(const SceneLoadingConfig&) {
    service_->DisplayBanner();
}

void AdsManager::OnBannerAdLoaded() {
    // Only the first banner has its visibility decided here, shown if the run scene is among the
    // loaded ones and hidden otherwise; later loads leave visibility as it is.
    if (!firstTimeLoadingBanner) {
        firstTimeLoadingBanner = true;
        bool inRun = false;
        for (engine::Scene* s : engine::AllLoadedScenes())
            inRun = inRun || s->name() == Floatwell::Core::SceneNames::GamePruebaLoop;
        if (inRun) {
            service_->DisplayBanner();
        } else {
            service_->HideBanner();
        }
    }
    // The flags are set before the listeners run, so with ads on a listener that calls
    // GetBannerHeight already gets the banner's height.
    bannerLoaded = true;
    bannerFailed = false;
    onBannerLoad.Invoke();
}

void AdsManager::OnBannerAdLoadFailed() {
    bannerFailed = true;
}

// ---- Interstitial ----

void AdsManager::OnInterstitialAdClosed() {
    // The next interstitial is requested at once, so it can load while the gate is closed.
    service_->LoadInterstitial();
    StopWatchingInterstitialForAWhile();
}

void AdsManager::StopWatchingInterstitialForAWhile() {
    // A running cool-down is replaced: closings at 0 and 40 seconds reopen the gate at 100, where
    // the old routine would have opened it at 60.
    if (coolDownRunning) StopRoutine(coolDown_);
    canShowInterstitial = false;
    coolDownRunning = true;
    // The manager comes in as a parameter because a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda at the end of this statement.
    coolDown_ = StartRoutine([](AdsManager* self) -> engine::Routine {
        co_await engine::Seconds{kInterstitialCoolDown};
        self->canShowInterstitial = true;
        self->coolDownRunning = false;
    }(this));
}

void AdsManager::ShowBetweenScenesInterstitial() {
    if (!adsEnabled) return;
    // The old count is compared: with the limit at 4, calls seeing 0 to 3 return and the one
    // seeing 4 resets the count, even when no interstitial is ready.
    const int before = sceneCounter++;
    if (before < sceneAmountToShowInterstitial) return;
    sceneCounter = 0;
    if (service_->IsInterstitialReady()) service_->ShowInterstitial();
}

// ---- Rewarded video ----

void AdsManager::OnRewardedVideoAdRewarded() {
    isRewarded = true;
    engine::Log::Info("Rewarded video: reward earned");
}

void AdsManager::OnRewardedVideoAdClosed() {
    // The reward runs in the game, so it waits until the player is back in it.
    if (applicationOnFocus) {
        RunRewardWhenFocused();
        return;
    }
    // One wait at a time, so a second closing does not leave two routines waiting for focus.
    if (rewardWait_) StopRoutine(rewardWait_);
    rewardWait_ = StartRoutine([](AdsManager* self) -> engine::Routine {
        co_await engine::Until{[self] { return self->applicationOnFocus; }};
        self->RunRewardWhenFocused();
    }(this));
}

void AdsManager::RunRewardWhenFocused() {
    if (!isRewarded) return;
    // Flag and callback are taken out before the call, so a callback that requests another video
    // can store its own without replacing the function that is running.
    isRewarded = false;
    if (auto reward = std::move(onVideoRewarded)) reward();
}

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
    if (available && onVRLoaded.ListenerCount() > 0) onVRLoaded.Invoke();
}
