/*
 * Plays the part of an ad network with three countdowns and one ad on screen, and tells a single
 * listener what happened. Requests such as LoadBanner and LoadInterstitial arm a wait; Update runs
 * the waits down and turns an expired one into a ServiceAnswer, which goes through Own and then
 * Give to the code that changes state and raises the event. A scripted service skips the waits and
 * gets its answers from Deliver or Answer, ending in the same state changes. A flag is changed
 * before the event that reports it, so a callback that queries the service sees the new state.
 */
#include "game/services/local_ad_service.hpp"

#include <algorithm>

#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"

namespace {
std::shared_ptr<AdService> g_service;
}

std::shared_ptr<AdService> CurrentAdService() {
    return g_service;
}
void SetAdService(std::shared_ptr<AdService> service) {
    g_service = std::move(service);
}

// Null both when no service is set and when the one set is of another kind. The pointer does not
// own the service, so it must not be kept past a SetAdService call.
LocalAdService* LocalAdService::Current() {
    return dynamic_cast<LocalAdService*>(g_service.get());
}

std::string_view ServiceAnswerName(ServiceAnswer answer) {
#define FLOATWELL_AD_SERVICE_ANSWER_CASE_(name, text) \
    case ServiceAnswer::name:                         \
        return text;
    switch (answer) { FLOATWELL_AD_SERVICE_ANSWERS(FLOATWELL_AD_SERVICE_ANSWER_CASE_) }
#undef FLOATWELL_AD_SERVICE_ANSWER_CASE_
    return {};
}

std::optional<ServiceAnswer> ParseServiceAnswer(std::string_view text) {
#define FLOATWELL_AD_SERVICE_ANSWER_PARSE_(name, answerText) \
    if (text == answerText) return ServiceAnswer::name;
    FLOATWELL_AD_SERVICE_ANSWERS(FLOATWELL_AD_SERVICE_ANSWER_PARSE_)
#undef FLOATWELL_AD_SERVICE_ANSWER_PARSE_
    return std::nullopt;
}

LocalAdService::LocalAdService(content::AdFill fill, bool scripted)
    : fill_(fill), scripted_(scripted) {
    delivered_.reserve(8);
}

// The log entry is written first, with or without a listener, so anything the handler raises in
// turn appears after the event that caused it.
void LocalAdService::Raise(const char* event, Handler handler) {
    engine::events::Event(engine::events::EventKind::AD).Field("event", event).Emit();
    if (listener_) (listener_->*handler)();
}

void LocalAdService::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    appKey_ = appKey;
    initialized_ = true;
    engine::Log::Info("Local ad service started with key " + appKey);
    const bool video = std::find(units.begin(), units.end(), AdUnit::REWARDED_VIDEO) != units.end();
    // A negative ready time arms no wait, so no video comes on its own; zero fills at the next
    // running Update.
    if (video && !scripted_ && fill_.videoReadySeconds >= 0) videoWait_ = fill_.videoReadySeconds;
}

void LocalAdService::ValidateIntegration() {
    if (!initialized_) engine::Log::Error("Error: the ad service was not initialised");
}

void LocalAdService::LoadBanner(AdBannerSize, AdBannerPosition) {
    if (!scripted_) bannerWait_ = fill_.bannerLoadSeconds;
}

void LocalAdService::DestroyBanner() {
    bannerLoaded_ = false;
    bannerDisplayed_ = false;
    bannerWait_ = -1;
}

// An interstitial already waiting is kept and raises no new event. A scripted request uses up at
// most one delivered failure: with two stored, the first two requests fail and the third stays
// unanswered until readiness is given.
void LocalAdService::LoadInterstitial() {
    if (interstitialReady_) return;
    if (scripted_) {
        if (TakeDelivered(ServiceAnswer::INTERSTITIAL_FAILED))
            Give(ServiceAnswer::INTERSTITIAL_FAILED);
        return;
    }
    // A negative fill time means the request fails, and the listener hears it before this call
    // returns. It goes through Own so that a recording has the failure to hand to a replay.
    if (fill_.interstitialReadySeconds < 0) {
        Own(ServiceAnswer::INTERSTITIAL_FAILED);
        return;
    }
    interstitialWait_ = fill_.interstitialReadySeconds;
}

void LocalAdService::ShowInterstitial() {
    if (!interstitialReady_ || showing_ != Showing::NONE) {
        Raise("interstitial_show_failed", &AdServiceListener::OnInterstitialAdShowFailed);
        return;
    }
    // The ad is used up before the callbacks run: LoadInterstitial returns at once while this flag
    // is set, so a request for the next ad made from a callback would otherwise be lost.
    interstitialReady_ = false;
    showing_ = Showing::INTERSTITIAL;
    shown_ = 0;
    Raise("interstitial_opened", &AdServiceListener::OnInterstitialAdOpened);
    Raise("interstitial_show_succeeded", &AdServiceListener::OnInterstitialAdShowSucceeded);
}

void LocalAdService::ShowRewardedVideo() {
    if (!videoAvailable_ || showing_ != Showing::NONE) {
        Raise("rewarded_video_show_failed", &AdServiceListener::OnRewardedVideoAdShowFailed);
        return;
    }
    SetVideoAvailable(false);
    showing_ = Showing::REWARDED_VIDEO;
    shown_ = 0;
    videoEnded_ = false;
    Raise("rewarded_video_opened", &AdServiceListener::OnRewardedVideoAdOpened);
    Raise("rewarded_video_started", &AdServiceListener::OnRewardedVideoAdStarted);
}

void LocalAdService::SetVideoAvailable(bool available) {
    if (videoAvailable_ == available) return;
    videoAvailable_ = available;
    engine::events::Event(engine::events::EventKind::AD)
        .Field("event", "rewarded_video_availability_changed")
        .Field("available", available)
        .Emit();
    if (listener_) listener_->OnRewardedVideoAvailabilityChanged(available);
}

void LocalAdService::BannerAnswer(bool loaded) {
    bannerWait_ = -1;
    if (loaded) {
        bannerLoaded_ = true;
        Raise("banner_loaded", &AdServiceListener::OnBannerAdLoaded);
    } else {
        Raise("banner_load_failed", &AdServiceListener::OnBannerAdLoadFailed);
    }
}

void LocalAdService::MakeInterstitialReady() {
    interstitialWait_ = -1;
    if (interstitialReady_) return;
    interstitialReady_ = true;
    Raise("interstitial_ready", &AdServiceListener::OnInterstitialAdReady);
}

void LocalAdService::EndVideo() {
    // The reward is raised once per showing, even if the clock and a script both bring the video
    // to its end; ShowRewardedVideo clears the flag.
    if (videoEnded_) return;
    videoEnded_ = true;
    Raise("rewarded_video_ended", &AdServiceListener::OnRewardedVideoAdEnded);
    Raise("rewarded_video_rewarded", &AdServiceListener::OnRewardedVideoAdRewarded);
}

void LocalAdService::Update(float realDt) {
    // A paused app gets no fill and plays no ad, as a phone in the background would.
    if (paused_ || realDt <= 0) return;
    // Delivered answers, in the order the recorded service gave them; a failed load waits for
    // the request it answers.
    std::erase_if(delivered_, [this](ServiceAnswer answer) {
        if (answer == ServiceAnswer::INTERSTITIAL_FAILED) return false;
        Give(answer);
        return true;
    });
    if (!scripted_) {
        // Below zero means idle. A wait of 0.5 with steps of 0.25 goes to 0.25, then 0, and fires
        // on the second step; the answer it triggers puts the wait back to -1, which keeps it from
        // firing twice.
        auto tick = [realDt](float& wait) {
            if (wait < 0) return false;
            wait -= realDt;
            return wait <= 0;
        };
        if (tick(bannerWait_))
            Own(fill_.bannerFills ? ServiceAnswer::BANNER_LOADED : ServiceAnswer::BANNER_FAILED);
        if (tick(interstitialWait_)) Own(ServiceAnswer::INTERSTITIAL_READY);
        if (tick(videoWait_)) Own(ServiceAnswer::VIDEO_AVAILABLE);
    }
    if (showing_ == Showing::NONE) return;
    shown_ += realDt;
    if (!scripted_ && showing_ == Showing::REWARDED_VIDEO && !videoEnded_ &&
        shown_ >= fill_.videoSeconds)
        Own(ServiceAnswer::VIDEO_ENDED);
}

void LocalAdService::Own(ServiceAnswer answer) {
    // Reported before it is given, so the recording holds the answer ahead of whatever the
    // listener does in response.
    if (onOwnAnswer) onOwnAnswer(answer);
    Give(answer);
}

void LocalAdService::Give(ServiceAnswer answer) {
    switch (answer) {
        case ServiceAnswer::BANNER_LOADED:
        case ServiceAnswer::BANNER_FAILED:
            BannerAnswer(answer == ServiceAnswer::BANNER_LOADED);
            return;
        case ServiceAnswer::INTERSTITIAL_READY:
            MakeInterstitialReady();
            return;
        case ServiceAnswer::INTERSTITIAL_FAILED:
            Raise("interstitial_load_failed", &AdServiceListener::OnInterstitialAdLoadFailed);
            return;
        case ServiceAnswer::VIDEO_AVAILABLE:
            videoWait_ = -1;
            SetVideoAvailable(true);
            return;
        case ServiceAnswer::VIDEO_ENDED:
            // An end that arrives after the video was closed or failed is dropped, so it cannot
            // earn a reward.
            if (showing_ == Showing::REWARDED_VIDEO) EndVideo();
            return;
    }
}

void LocalAdService::Deliver(ServiceAnswer answer) {
    delivered_.push_back(answer);
}

bool LocalAdService::TakeDelivered(ServiceAnswer answer) {
    const auto at = std::find(delivered_.begin(), delivered_.end(), answer);
    if (at == delivered_.end()) return false;
    delivered_.erase(at);
    return true;
}

float LocalAdService::SecondsLeft() const {
    const float length =
        showing_ == Showing::REWARDED_VIDEO ? fill_.videoSeconds : fill_.interstitialSeconds;
    return showing_ == Showing::NONE ? 0.f : std::max(0.f, length - shown_);
}

bool LocalAdService::CanClose() const {
    // A video may be left at any time (without its reward); an interstitial after its countdown.
    if (showing_ == Showing::REWARDED_VIDEO) return true;
    return showing_ == Showing::INTERSTITIAL && shown_ >= fill_.interstitialSeconds;
}

// Raises nothing when no ad is on screen. It does not ask CanClose, so a script can close an
// interstitial during its countdown; a caller that must honour the countdown checks CanClose
// first.
void LocalAdService::Close() {
    const Showing was = showing_;
    showing_ = Showing::NONE;
    if (was == Showing::INTERSTITIAL) {
        Raise("interstitial_closed", &AdServiceListener::OnInterstitialAdClosed);
    } else if (was == Showing::REWARDED_VIDEO) {
        Raise("rewarded_video_closed", &AdServiceListener::OnRewardedVideoAdClosed);
        WaitForNextVideo();
    }
}

void LocalAdService::WaitForNextVideo() {
    if (!scripted_ && fill_.videoReadySeconds >= 0) videoWait_ = fill_.videoReadySeconds;
}

bool LocalAdService::IsAnswer(const std::string& what) {
    for (const char* known :
         {"reward", "close", "fail", "available", "banner_loaded", "banner_failed"})
        if (what == known) return true;
    return false;
}

bool LocalAdService::Answer(const std::string& what) {
    // Scripted fills call the setters directly rather than through Own, so onOwnAnswer does not
    // hear them as the service's own.
    if (what == "available") {
        SetVideoAvailable(true);
        MakeInterstitialReady();
        return true;
    }
    if (what == "banner_loaded" || what == "banner_failed") {
        BannerAnswer(what == "banner_loaded");
        return true;
    }
    if (showing_ == Showing::NONE) return false;
    if (what == "fail") {
        const Showing was = showing_;
        showing_ = Showing::NONE;
        if (was == Showing::REWARDED_VIDEO) {
            Raise("rewarded_video_show_failed", &AdServiceListener::OnRewardedVideoAdShowFailed);
            // The video it took is gone as if it had closed: the next one is on its way.
            WaitForNextVideo();
        } else {
            Raise("interstitial_show_failed", &AdServiceListener::OnInterstitialAdShowFailed);
        }
        return true;
    }
    if (what == "reward") {
        if (showing_ == Showing::REWARDED_VIDEO) EndVideo();
        // Brings the clock up to the interstitial's countdown, as if it had been watched; a clock
        // already past it is not turned back.
        shown_ = std::max(shown_, fill_.interstitialSeconds);
    }
    Close();
    return true;
}
