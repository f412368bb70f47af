#include "game/services/ads_manager.hpp"

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"

bool AdsManager::IsInitialized() { return instance_ && instance_->initialized; }

void AdsManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Log::Error("Error: " + gameObject().name() + " duplicated");
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    initialized = true;
    adsEnabled = true;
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
