// The ad policy over a scripted local ad service: banner height, the reload policy, the
// interstitial gate, rewards that wait for focus, and an ad manager without a scene manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/world/ad_overlay.hpp"
#include "game/world/transition_overlay.hpp"

using Floatwell::Core::SceneLoadingConfig;
using Floatwell::Core::ScenesTransitionsManager;

namespace {

constexpr float kFrame = 1 / 60.f;

// Gives each test its own runtime and captures, and clears the state that outlives a test: the
// installed ad service and the listeners on the static event. Tests drive the policy by answering
// through the service and running frames.
class AdsManagerTest : public ::testing::Test {
protected:
    // Drops any service left installed, so that a test which installs none gets a scripted one
    // when its ad manager is created.
    void SetUp() override { SetAdService(nullptr); }
    void TearDown() override {
        // The event is static and a test's listener captures its locals by reference, so a
        // listener left here would outlive what it points to.
        AdsManager::onVRLoaded.RemoveAllListeners();
        SetAdService(nullptr);
    }

    // Call this before MakeAds when the ad manager should follow scene loads, because it
    // subscribes as it is created and does not catch up later. The overlay goes on the object
    // before the component is added.
    ScenesTransitionsManager* MakeSceneManager() {
        auto* go = engine::GameObject::Create("ScenesTransitionsManager");
        world::MakeTransitionOverlay(go);
        auto* scenes = go->AddComponent<ScenesTransitionsManager>();
        scenes->Init();
        return scenes;
    }
    // Creating the ad manager sets up the service, so the pointer is fetched afterwards. A test
    // that wants its own timings must call SetAdService before this.
    AdsManager* MakeAds(const std::string& name = "AdsManager") {
        auto* ads = engine::GameObject::Create(name)->AddComponent<AdsManager>();
        service = LocalAdService::Current();
        return ads;
    }
    // One completed scene load as the scene manager reports it to its subscribers.
    void SceneLoaded(ScenesTransitionsManager* scenes) {
        // Calls the subscribers directly. No scene is loaded and onStartLoadingScene is not
        // raised, so a test sees the effect of the completed load alone.
        const SceneLoadingConfig config{"MainMenu", engine::LoadSceneMode::Single, false};
        for (auto& subscriber : scenes->OnSceneLoaded) subscriber(config);
    }
    // Runs the nearest whole number of frames: 1.1 s gives 66. Adding 0.5 before the cast keeps a
    // product just under a whole number from losing a frame.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) rt.Frame(kFrame);
    }
    // Counts captured ad events by name. An entry without an "event" field reads as "" and so does
    // not match.
    int AdEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : events.OfKind(engine::events::EventKind::AD))
            n += e.value("event", "") == name;
        return n;
    }
    // Searching for "anner" finds both "Banner" and "banner", whichever way a message spells it,
    // and keeps the lines in the order they were logged.
    std::vector<std::string> PolicyLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.text.find("anner") != std::string::npos) out.push_back(line.text);
        return out;
    }

    // Declared before the captures and so destroyed after them; what the runtime logs while it
    // goes down is not captured.
    engine::Runtime rt;
    engine::LogCapture log;
    engine::events::Capture events;
    // Borrowed, not owned. It is null until MakeAds sets it, and has to be fetched again whenever
    // the service is replaced.
    LocalAdService* service = nullptr;
};

TEST_F(AdsManagerTest, WithoutAnInstanceEveryCallLogsAndDoesNothing) {
    EXPECT_FALSE(AdsManager::IsInitialized());
    EXPECT_EQ(AdsManager::GetBannerHeight(), 0);
    EXPECT_FALSE(AdsManager::IsVideoRewardLoaded());
    EXPECT_FALSE(AdsManager::BannerIsLoaded());
    AdsManager::ShowInterstitial();
    // The callback fails the test if it runs, so the request has to be dropped, not answered with
    // a free reward.
    AdsManager::ShowVideoReward([] { FAIL() << "no reward without an ad manager"; });
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    EXPECT_EQ(log.Count("AdsManager is null"), 6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AdsManager is null"));
    // The banner calls are routine on every load, so they say it as information.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AdsManager is null"));
}

TEST_F(AdsManagerTest, CreationSetsUpTheServiceAndASecondOneIsDestroyed) {
    AdsManager* ads = MakeAds();
    EXPECT_TRUE(AdsManager::IsInitialized());
    EXPECT_TRUE(ads->adsEnabled);
    EXPECT_TRUE(ads->canShowInterstitial);
    EXPECT_TRUE(ads->applicationOnFocus);
    EXPECT_FALSE(ads->bannerLoaded);
    // The limits checked here are the numbers behind the policy tests below: 5 tries, 5 loads
    // without an answer, 8 loads of waiting, and 4 calls skipped between interstitials.
    EXPECT_EQ(ads->bannerLoadsWhenFailedLimit, 5);
    EXPECT_EQ(ads->scenesLoadedLimit, 5);
    EXPECT_EQ(ads->numberOfLoadingsScenesToReloadBannerLoading, 8);
    EXPECT_EQ(AdsManager::sceneAmountToShowInterstitial, 4);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->Initialized());
    EXPECT_TRUE(log.Contains("Loading Banner"));

    MakeAds("AdsManager (1)");
    // A frame is run before looking for the duplicate, so that its destruction has taken place.
    // The first manager must remain the instance.
    rt.Frame(kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: AdsManager (1) duplicated"));
    EXPECT_EQ(AdsManager::GetInstance(), ads);
    EXPECT_EQ(engine::GameObject::Find("AdsManager (1)"), nullptr);
}

TEST_F(AdsManagerTest, BannerHeightFollowsTheScreenAndIsZeroWhenDisabledOrNotLoaded) {
    // The loop starts by destroying the current instance, so there has to be one before the first
    // case.
    MakeAds();
    struct Case {
        int screenHeight;
        bool loaded, disabled;
        int height;
    };
    // The limit is inclusive: 720 still gives 50 and 721 gives 90. The last two cases reach 0 by
    // different ways, a banner that has not loaded and ads that are disabled.
    const Case cases[] = {{720, true, false, 50},  {721, true, false, 90},  {480, true, false, 50},
                          {1920, true, false, 90}, {1920, false, false, 0}, {720, true, true, 0}};
    for (const Case& c : cases) {
        // Each case needs a new service and a new manager, or a loaded banner and disabled ads
        // would carry over from the case before. The frame completes the destruction; otherwise
        // the new manager could be taken for a duplicate.
        SetAdService(nullptr);
        engine::Destroy(&AdsManager::GetInstance()->gameObject());
        rt.Frame(kFrame);
        MakeAds();
        // Set after the manager exists, so the height cannot be something fixed at creation.
        rt.app().screenHeight = c.screenHeight;
        if (c.loaded) service->Answer("banner_loaded");
        if (c.disabled) AdsManager::DisableAds();
        EXPECT_EQ(AdsManager::GetBannerHeight(), c.height)
            << c.screenHeight << " " << c.loaded << c.disabled;
    }
}

TEST_F(AdsManagerTest, AFailingBannerIsRetriedFourTimesThenLeftForEightLoads) {
    // Made first so that the ad manager finds it and subscribes to its loads.
    auto* scenes = MakeSceneManager();
    MakeAds();
    // One failure is enough for the whole sequence: no further answer comes, and the failed state
    // holds through the requests that follow.
    service->Answer("banner_failed");
    log.Clear();
    // Thirteen loads make one full cycle. Loads 1 to 4 each log a try and a request; load 5 logs
    // 5/5 and enters the reload state without a request; loads 6 to 13 count 1:8 to 8:8, and the
    // last of them leaves the state again.
    for (int i = 0; i < 13; ++i) SceneLoaded(scenes);
    EXPECT_EQ(PolicyLines(), (std::vector<std::string>{
                                 "Loading banner 1/5 tries. [onBannerFailed]", "Loading Banner",
                                 "Loading banner 2/5 tries. [onBannerFailed]", "Loading Banner",
                                 "Loading banner 3/5 tries. [onBannerFailed]", "Loading Banner",
                                 "Loading banner 4/5 tries. [onBannerFailed]", "Loading Banner",
                                 "Loading banner 5/5 tries. [onBannerFailed]",
                                 "Change to Banner Reload State: true",
                                 "Scenes loaded to try again banner loading 1:8",
                                 "Scenes loaded to try again banner loading 2:8",
                                 "Scenes loaded to try again banner loading 3:8",
                                 "Scenes loaded to try again banner loading 4:8",
                                 "Scenes loaded to try again banner loading 5:8",
                                 "Scenes loaded to try again banner loading 6:8",
                                 "Scenes loaded to try again banner loading 7:8",
                                 "Scenes loaded to try again banner loading 8:8",
                                 "Change to Banner Reload State: false"}));
    log.Clear();
    // Load 14 starts the cycle again at 1/5, so the try counter was reset along the way.
    SceneLoaded(scenes);
    EXPECT_TRUE(log.Contains("Loading banner 1/5 tries. [onBannerFailed]"));
    EXPECT_TRUE(log.Contains("Loading Banner"));

    // A banner that arrives ends the policy.
    service->Answer("banner_loaded");
    log.Clear();
    SceneLoaded(scenes);
    EXPECT_TRUE(PolicyLines().empty());
}

TEST_F(AdsManagerTest, ABannerThatNeverArrivesIsRequestedEveryFifthLoadAndNotWhileDisabled) {
    auto* scenes = MakeSceneManager();
    MakeAds();
    log.Clear();
    // The service has answered neither loaded nor failed, so this is the policy for silence: loads
    // 5 and 10 each make a request, which gives 2 for ten loads.
    for (int i = 0; i < 10; ++i) SceneLoaded(scenes);
    EXPECT_EQ(log.Count("Loading Banner"), 2);
    EXPECT_TRUE(log.Contains("Trying to load banner after 5/5 scene loads. [onBannerNotLoaded]"));
    AdsManager::DisableAds();
    log.Clear();
    // The same ten loads again. With ads disabled, the fifth and the tenth make no request.
    for (int i = 0; i < 10; ++i) SceneLoaded(scenes);
    EXPECT_EQ(log.Count("Loading Banner"), 0);
}

TEST_F(AdsManagerTest, AnAdManagerMadeBeforeTheSceneManagerFollowsNoSceneLoads) {
    // The order is the point of this test: with no scene manager to be found at creation, nothing
    // is subscribed, and making one later does not change that.
    AdsManager* ads = MakeAds();
    auto* scenes = MakeSceneManager();
    EXPECT_TRUE(scenes->OnSceneLoaded.empty());
    EXPECT_TRUE(scenes->onStartLoadingScene.empty());
    service->Answer("banner_loaded");
    // Only the scene manager's own calls move the banner.
    AdsManager::ShowBanner();
    EXPECT_TRUE(service->BannerVisible());
    AdsManager::HideBanner();
    EXPECT_FALSE(service->BannerVisible());
    EXPECT_TRUE(ads->adsEnabled);
    EXPECT_EQ(AdsManager::GetBannerHeight(), rt.app().screenHeight <= 720 ? 50 : 90);
}

TEST_F(AdsManagerTest, AnAdManagerMadeAfterTheSceneManagerShowsTheBannerOnEveryLoad) {
    auto* scenes = MakeSceneManager();
    MakeAds();
    EXPECT_EQ(scenes->OnSceneLoaded.size(), 2u);        // the reload policy and the banner
    EXPECT_EQ(scenes->onStartLoadingScene.size(), 2u);  // the interstitial rule and the hide
    service->Answer("banner_loaded");
    EXPECT_FALSE(service->BannerVisible());  // first load outside a run: hidden
    // The load's subscribers show the banner here; the test makes no ShowBanner call of its own.
    SceneLoaded(scenes);
    EXPECT_TRUE(service->BannerVisible());
}

TEST_F(AdsManagerTest, AfterAnInterstitialClosesRequestsWaitSixtySecondsOfGameTime) {
    MakeAds();
    // An attempt with nothing loaded still closes the gate, and as no ad opened there is no close
    // to start the wait that would reopen it.
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(log.Contains("Interstitial not loaded yet"));
    service->Answer("available");
    AdsManager::ShowInterstitial();  // the gate stayed closed after the empty attempt
    EXPECT_EQ(AdEvents("interstitial_opened"), 0);

    // Opened by hand, because nothing else in this test would reopen it after the empty attempt.
    AdsManager::GetInstance()->canShowInterstitial = true;
    AdsManager::ShowInterstitial();
    EXPECT_EQ(AdEvents("interstitial_opened"), 1);
    ASSERT_TRUE(service->Answer("close"));
    EXPECT_EQ(AdEvents("interstitial_closed"), 1);
    // The ad just shown was used up, so a new one is made available. That leaves the gate as the
    // only reason for the refusal at 59 s.
    service->Answer("available");
    Seconds(59.f);
    AdsManager::ShowInterstitial();
    EXPECT_EQ(AdEvents("interstitial_opened"), 1);
    // This brings the total to 60.1 s, just past the limit. The refused attempt at 59 s must not
    // have restarted the wait, or this one would be refused too.
    Seconds(1.1f);
    AdsManager::ShowInterstitial();
    EXPECT_EQ(AdEvents("interstitial_opened"), 2);
}

TEST_F(AdsManagerTest, TheBetweenScenesRuleShowsEveryFifthCallPastTheGate) {
    MakeAds();
    service->Answer("available");
    AdsManager* ads = AdsManager::GetInstance();
    // Closed on purpose: this rule counts its own calls and shows the ad although the gate is
    // shut.
    ads->canShowInterstitial = false;
    for (int i = 0; i < 4; ++i) ads->ShowBetweenScenesInterstitial();
    EXPECT_EQ(AdEvents("interstitial_opened"), 0);
    // Four calls only raise the counter to the limit of 4; the fifth shows the ad and sets the
    // counter back to 0.
    ads->ShowBetweenScenesInterstitial();
    EXPECT_EQ(AdEvents("interstitial_opened"), 1);
    EXPECT_EQ(ads->sceneCounter, 0);
}

TEST_F(AdsManagerTest, ARewardWaitsForFocusAndAnEarlyCloseGivesNothing) {
    MakeAds();
    int rewards = 0;
    // Nothing is loaded, so this callback is dropped. Were it kept for later, the count of 1
    // further down would be higher.
    AdsManager::ShowVideoReward([&] { ++rewards; });
    EXPECT_TRUE(log.Contains("Video reward not loaded yet"));
    EXPECT_EQ(AdEvents("rewarded_video_opened"), 0);

    service->Answer("available");
    EXPECT_TRUE(AdsManager::IsVideoRewardLoaded());
    AdsManager::ShowVideoReward([&] { ++rewards; });
    // Showing a video uses it up, so the test has to make a new one available before each later
    // request.
    EXPECT_FALSE(AdsManager::IsVideoRewardLoaded());
    // The reward is answered while the application has no focus. A full second of frames must not
    // pay it out; the first frame after focus returns does.
    rt.SetApplicationFocus(false);
    ASSERT_TRUE(service->Answer("reward"));
    Seconds(1.f);
    EXPECT_EQ(rewards, 0);
    rt.SetApplicationFocus(true);
    rt.Frame(kFrame);
    EXPECT_EQ(rewards, 1);

    service->Answer("available");
    AdsManager::ShowVideoReward([&] { ++rewards; });
    // Closed without a reward answer before it, so the callback is not run even after a frame with
    // focus.
    ASSERT_TRUE(service->Answer("close"));
    rt.Frame(kFrame);
    EXPECT_EQ(rewards, 1);

    service->Answer("available");
    AdsManager::ShowVideoReward([&] { ++rewards; });
    ASSERT_TRUE(service->Answer("fail"));
    EXPECT_EQ(AdEvents("rewarded_video_show_failed"), 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(service->Answer("reward"));  // nothing on screen to answer
}

TEST_F(AdsManagerTest, AVideoBecomingAvailableRaisesOnVRLoaded) {
    MakeAds();
    int raised = 0;
    AdsManager::onVRLoaded.AddListener([&] { ++raised; });
    service->Answer("available");
    // The event marks a change of availability, not each answer, so the repeat must raise nothing.
    service->Answer("available");  // already available: no change, no event
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(AdEvents("rewarded_video_availability_changed"), 1);
}

TEST_F(AdsManagerTest, PauseStopsTheLocalServiceAndFillFollowsItsTimings) {
    content::AdFill fill;
    fill.bannerFills = false;
    fill.bannerLoadSeconds = 1.f;
    fill.videoReadySeconds = 2.f;
    fill.videoSeconds = 3.f;
    // With false as the second argument the service answers on the timings in the fill; with true
    // it waits for a script. It must be installed before the ad manager is created.
    SetAdService(std::make_shared<LocalAdService>(fill, false));
    AdsManager* ads = MakeAds();
    rt.SetApplicationPaused(true);
    // Five seconds is longer than both the banner's 1 s and the video's 2 s, so if time counted
    // while paused the failure would already have shown.
    Seconds(5.f);
    EXPECT_FALSE(ads->bannerFailed);
    rt.SetApplicationPaused(false);
    // The service's clock starts to move here. After 1.1 s the banner, which does not fill, has
    // failed, and the video still needs most of a second.
    Seconds(1.1f);
    EXPECT_TRUE(ads->bannerFailed);
    EXPECT_FALSE(AdsManager::IsVideoRewardLoaded());
    Seconds(1.f);
    ASSERT_TRUE(AdsManager::IsVideoRewardLoaded());
    int rewards = 0;
    AdsManager::ShowVideoReward([&] { ++rewards; });
    // Runs past the 3 s video. The rewarded event is logged at its end, but the callback is held
    // until the ad closes.
    Seconds(3.1f);
    EXPECT_EQ(AdEvents("rewarded_video_rewarded"), 1);
    EXPECT_EQ(rewards, 0);  // still on screen until closed
    service->Close();
    // No frame is run after the close: with focus kept, the callback is paid within the call.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, AfterAFailedOrClosedVideoTheNextOneFillsAfterItsWait) {
    content::AdFill fill;
    fill.videoReadySeconds = 2.f;
    SetAdService(std::make_shared<LocalAdService>(fill, false));
    MakeAds();
    Seconds(2.1f);
    // Both ways of ending a video must start the 2 s wait again, so each pass finds one ready,
    // uses it up and waits for the next.
    for (const char* answer : {"fail", "close"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(AdsManager::IsVideoRewardLoaded());
        // A null callback is allowed; the test is about the refill, not the reward.
        AdsManager::ShowVideoReward(nullptr);
        ASSERT_TRUE(service->Answer(answer));
        EXPECT_FALSE(AdsManager::IsVideoRewardLoaded());
        Seconds(2.1f);
        EXPECT_TRUE(AdsManager::IsVideoRewardLoaded());
    }
}

TEST_F(AdsManagerTest, APaidVideoSaysSoOnItsTitleAndTicksItsCountdown) {
    // A narrow portrait screen, so that the check for a single line of title text further down
    // means something.
    rt.app().screenWidth = 540;
    rt.app().screenHeight = 960;
    content::AdFill fill;
    fill.videoReadySeconds = 0.5f;
    fill.videoSeconds = 1.f;
    SetAdService(std::make_shared<LocalAdService>(fill, false));
    world::MakeAdsManager();
    // The manager was not made through MakeAds, so the service pointer has to be fetched here.
    service = LocalAdService::Current();
    auto* overlay = engine::GameObject::Find("AdOverlay")->GetComponent<world::AdOverlay>();
    Seconds(0.6f);
    AdsManager::ShowVideoReward(nullptr);
    // Half a second of the 1 s video is left, and the countdown shows 1, not 0.
    Seconds(0.5f);
    EXPECT_EQ(overlay->titleText->text, "Watch to earn your reward");
    EXPECT_EQ(overlay->countdownText->text, "1");
    EXPECT_FALSE(overlay->earnedMark->gameObject().activeSelf());
    // That makes 1.1 s since the start, past the end of the video; title, countdown and mark
    // change while the ad is still open.
    Seconds(0.6f);
    EXPECT_EQ(overlay->titleText->text, "Reward earned!");
    EXPECT_EQ(overlay->titleText->Layout().lineCount, 1);
    EXPECT_EQ(overlay->countdownText->text, "") << "the circle holds no words";
    EXPECT_TRUE(overlay->earnedMark->gameObject().activeSelf());
    service->Close();
}

// What a service on its own timings answers by itself, handed to a scripted one in the same frames,
// gives the same events at the same frames: the fills and the video's end at the service's update,
// the failed interstitial load to the load request (made as the ad manager is created).
TEST_F(AdsManagerTest, AScriptedServiceGivesRecordedAnswersWhereTheTimedOneGaveThem) {
    content::AdFill fill;
    fill.bannerLoadSeconds = 0.5f;
    // A negative time makes the interstitial fail as soon as it is requested, which gives an
    // answer before the first frame.
    fill.interstitialReadySeconds = -1.f;
    fill.videoReadySeconds = 1.f;
    fill.videoSeconds = 1.f;
    // The fixture's capture collects the events of both runs, so `from` lets the second run leave
    // out the first one's lines.
    const auto adLines = [this](size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < events.Lines().size(); ++i)
            if (events.Lines()[i].find(R"("kind":"ad")") != std::string::npos)
                out.push_back(events.Lines()[i]);
        return out;
    };
    // The ad manager made, a video asked for once it is there, and the frames run, each after
    // `beforeFrame`.
    const auto play = [&](engine::Runtime& runtime, const std::function<void()>& beforeFrame) {
        MakeAds();
        for (int frame = 0; frame < 200; ++frame) {
            // Frame 90 is 1.5 s in, after the video became ready at 1 s. It ends at about 2.5 s,
            // well within the 200 frames, and is not closed, so no further fill follows.
            if (frame == 90) AdsManager::ShowVideoReward();
            beforeFrame();
            runtime.Frame(kFrame);
        }
    };

    std::vector<std::pair<uint64_t, ServiceAnswer>> answered;
    {
        // A runtime of its own, whose ad manager goes with it.
        engine::Runtime window;
        auto timed = std::make_shared<LocalAdService>(fill, false);
        timed->onOwnAnswer = [&](ServiceAnswer a) {
            // The frame number is the link between the runs: it says when the scripted service
            // must be given the same answer.
            answered.push_back({window.time().frameCount, a});
        };
        SetAdService(timed);
        play(window, [] {});
    }
    const std::vector<std::string> played = adLines(0);
    // Stops here if the timed run gave fewer or more answers, as the comparison at the end would
    // then prove little.
    ASSERT_EQ(answered.size(), 4u);  // the failed load, the banner, the video, its end

    const size_t start = events.Lines().size();
    auto scripted = std::make_shared<LocalAdService>(fill, true);
    SetAdService(scripted);
    // Each answer before the frame it was given in; the failed load before the manager exists.
    size_t next = 0;
    // Hands over the answers recorded for one frame, in their order. `next` moves forward only, so
    // calls must come with rising frame numbers; an answer whose frame is passed over would block
    // those after it.
    const auto deliverFor = [&](uint64_t frame) {
        for (; next < answered.size() && answered[next].first == frame; ++next)
            scripted->Deliver(answered[next].second);
    };
    // The failed load was recorded at frame 0, while the manager was being created, so it has to
    // be waiting before play makes the manager.
    deliverFor(0);
    // The callback runs before the frame advances the count, hence the + 1: an answer recorded in
    // frame 30 is delivered while the count is still 29.
    play(rt, [&] { deliverFor(rt.time().frameCount + 1); });
    EXPECT_EQ(adLines(start), played);
}

}  // namespace
