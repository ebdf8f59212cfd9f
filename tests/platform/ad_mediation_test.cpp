/*
 * Drives the simulated ad mediation client on a virtual clock and compares the notifications it
 * raises with expected sequences. The settings have to be final before start(), which builds the
 * client from them and routes its notifications into a queue. Each frame() then moves the clock,
 * pumps the client and drains the queue, and only there does a notification reach the list the
 * tests read. Full-screen ads run on the headless presenter, which moves the same clock and
 * reports app state changes directly, without waiting for a frame.
 */
#include "platform/simulated_ad_mediation.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "platform/headless_presenter.h"
#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

// One notification, flattened for comparison. The stamp is the virtual time the client put on it,
// not the time it was drained, and onMainThread tells where the client's handler ran, not where
// the queue was drained.
struct Seen {
    AdEvent event;
    AdKind kind;
    AdErrorCode error;
    double stamp;
    bool onMainThread;
    ImpressionData impression;
};

// Notifications are handed to the main thread through the queue, as the
// game's adapter does, and recorded there.
class AdMediationTest : public ::testing::Test {
protected:
    // Declaration order matters: the presenter binds to the clock, and the client, declared below
    // the clock, presenter, queue and settings, is destroyed before them.
    eng::VirtualClock clock;
    HeadlessPresenter presenter{clock};
    eng::MainThreadQueue queue;
    ServiceSettings settings = testing::testSettings();
    std::unique_ptr<SimulatedAdMediation> ads;
    std::vector<Seen> seen;
    std::vector<AppState> appStates;
    const std::thread::id mainThread = std::this_thread::get_id();

    // Replaces any earlier client but leaves the seen list, the clock and the presenter as they
    // are, so a test that starts twice clears the list itself.
    void start() {
        ads = std::make_unique<SimulatedAdMediation>(clock, settings, presenter);
        ads->setNotificationHandler([this](const AdNotification& n) {
            // The thread is compared here, before posting. Inside the posted lambda the answer
            // would always be the main thread, since that is where the queue is drained. The
            // notification is captured by value because the lambda runs after this handler has
            // returned.
            const bool onMain = std::this_thread::get_id() == mainThread;
            queue.post([this, n, onMain] { seen.push_back({n.event, n.kind, n.error.code, n.stamp, onMain, n.impression}); });
        });
        presenter.setAppStateHandler([this](AppState s) { appStates.push_back(s); });
        // A failed assertion here leaves only start(); the calling test goes on.
        ASSERT_TRUE(ads->initialize(settings.mediationAppKey));
    }
    // One frame: the clock moves, the client delivers, the queue is drained.
    void frame(double seconds = 0) {
        // The order lets one call carry a notification all the way: the new time makes work due,
        // pump() delivers it into the queue, and drain() records it. With zero seconds it still
        // delivers what a show or a close left waiting.
        clock.advance(seconds);
        ads->pump();
        queue.drain();
    }
    std::vector<AdEvent> events() const {
        std::vector<AdEvent> out;
        for (const Seen& s : seen) out.push_back(s.event);
        return out;
    }
};

TEST_F(AdMediationTest, InterstitialNotificationsComeFromTheWorkerInOrderOnTheVirtualClock) {
    start();
    // Both loads start at time 0. The interstitial takes 1.0 s and the video 1.5 s, so the three
    // half-second frames give nothing, then the first Ready, then the second.
    ads->loadInterstitial();
    ads->loadRewardedVideo();
    frame(0.5);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ads->isInterstitialReady());
    frame(0.5);
    ASSERT_EQ(events(), (std::vector{AdEvent::Ready}));
    EXPECT_DOUBLE_EQ(seen[0].stamp, 1.0);
    EXPECT_TRUE(ads->isInterstitialReady());
    frame(0.5);  // the rewarded video's 1.5 s
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].kind, AdKind::RewardedVideo);

    seen.clear();
    ads->showInterstitial("win");
    // Readiness and the app state change within the show call itself, while the matching
    // notifications wait for the next frame.
    EXPECT_FALSE(ads->isInterstitialReady());
    EXPECT_EQ(appStates, (std::vector{AppState::Background}));
    // One full-screen ad at a time; the waiting video stays loaded.
    ads->showRewardedVideo();
    frame();
    // The first three belong to the interstitial and the last to the refused video, in the order
    // of the two calls.
    ASSERT_EQ(events(), (std::vector{AdEvent::Opened, AdEvent::ShowSucceeded, AdEvent::Impression,
                                     AdEvent::ShowFailed}));
    EXPECT_EQ(seen[3].kind, AdKind::RewardedVideo);
    EXPECT_EQ(seen[3].error, AdErrorCode::AlreadyShowing);
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
    EXPECT_EQ(seen[2].impression.placement, "win");
    EXPECT_DOUBLE_EQ(seen[2].impression.revenue, settings.interstitial.revenue);
    EXPECT_NE(seen[2].impression.allData().find("\"adUnit\":\"interstitial\""), std::string::npos);

    // The ad runs for its duration on the virtual clock while the game is away.
    presenter.runToEnd();
    // The ad opened at 1.5 s, and runToEnd() itself moved the clock by the ad's duration.
    EXPECT_DOUBLE_EQ(clock.seconds(), 1.5 + settings.interstitial.duration);
    EXPECT_EQ(appStates, (std::vector{AppState::Background, AppState::Foreground}));
    frame();
    ASSERT_EQ(seen.back().event, AdEvent::Closed);
    // The stamp is the moment the ad ended, although the notification was only collected in a
    // later frame.
    EXPECT_DOUBLE_EQ(seen.back().stamp, 1.5 + settings.interstitial.duration);
    for (const Seen& s : seen) EXPECT_FALSE(s.onMainThread);
}

TEST_F(AdMediationTest, SettingsDecideFillLoadAndShowFailures) {
    // One row of the table: a change to fresh settings, a script of steps, and the full list of
    // notifications with their error codes that the script must produce.
    struct Case {
        const char* name;
        AdKind kind;
        std::function<void(ServiceSettings&)> set;
        const char* script;  // L: load and wait its latency; S: show and run the ad to its end
        std::vector<std::pair<AdEvent, AdErrorCode>> expected;
    };
    using E = AdEvent;
    using C = AdErrorCode;
    // Taking "LSLS" with one show failure: the first load gives Ready, the first show gives
    // ShowFailed and spends the ad, so the second load gives Ready again and the second show runs
    // from Opened to Closed. If the failed show had kept the ad, the second load would have stayed
    // silent, as in the row where a loaded ad ignores another load. A rewarded video reports
    // Rewarded before Closed and has no ShowSucceeded.
    const Case cases[] = {
        {"no fill", AdKind::Interstitial, [](ServiceSettings& s) { s.interstitial.fill = false; }, "LL",
         {{E::LoadFailed, C::NoFill}, {E::LoadFailed, C::NoFill}}},
        {"first two loads fail", AdKind::Interstitial, [](ServiceSettings& s) { s.interstitial.loadFailures = 2; },
         "LLL", {{E::LoadFailed, C::NetworkError}, {E::LoadFailed, C::NetworkError}, {E::Ready, C::None}}},
        {"first show fails and uses the ad", AdKind::Interstitial,
         [](ServiceSettings& s) { s.interstitial.showFailures = 1; }, "LSLS",
         {{E::Ready, C::None}, {E::ShowFailed, C::ShowFailed}, {E::Ready, C::None}, {E::Opened, C::None},
          {E::ShowSucceeded, C::None}, {E::Impression, C::None}, {E::Closed, C::None}}},
        {"show with nothing loaded", AdKind::Interstitial, [](ServiceSettings&) {}, "S",
         {{E::ShowFailed, C::NotReady}}},
        {"a loaded ad ignores another load", AdKind::Interstitial, [](ServiceSettings&) {}, "LL",
         {{E::Ready, C::None}}},
        {"no rewarded video", AdKind::RewardedVideo, [](ServiceSettings& s) { s.rewardedVideo.fill = false; }, "L",
         {{E::LoadFailed, C::NoFill}}},
        {"rewarded video watched to its end", AdKind::RewardedVideo, [](ServiceSettings&) {}, "LS",
         {{E::Ready, C::None}, {E::Opened, C::None}, {E::Impression, C::None}, {E::Rewarded, C::None},
          {E::Closed, C::None}}},
        {"banner fails once", AdKind::Banner, [](ServiceSettings& s) { s.banner.loadFailures = 1; }, "LL",
         {{E::LoadFailed, C::NetworkError}, {E::Ready, C::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings keep one row's failures out of the next. The clock runs on from row to
        // row, which is harmless here because stamps are not compared.
        settings = testing::testSettings();
        c.set(settings);
        seen.clear();
        start();
        const AdNetworkSettings& net = c.kind == AdKind::Interstitial    ? settings.interstitial
                                       : c.kind == AdKind::RewardedVideo ? settings.rewardedVideo
                                                                         : settings.banner;
        for (const char* step = c.script; *step; ++step) {
            if (*step == 'L') {
                if (c.kind == AdKind::Interstitial) ads->loadInterstitial();
                if (c.kind == AdKind::RewardedVideo) ads->loadRewardedVideo();
                if (c.kind == AdKind::Banner) ads->loadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
                // A single frame of exactly the latency has to be enough for the load to report.
                frame(net.loadLatency);
            } else {
                if (c.kind == AdKind::Interstitial) ads->showInterstitial();
                if (c.kind == AdKind::RewardedVideo) ads->showRewardedVideo();
                // The first frame collects the opening or the failure, the second the closing.
                // After a failed show runToEnd() is called with nothing on screen and must add no
                // notification.
                frame();
                presenter.runToEnd();
                frame();
            }
        }
        std::vector<std::pair<AdEvent, AdErrorCode>> got;
        for (const Seen& s : seen) got.emplace_back(s.event, s.error);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AdMediationTest, RewardedVideoClosedEarlyIsNotRewarded) {
    start();
    ads->loadRewardedVideo();
    frame(settings.rewardedVideo.loadLatency);
    ads->showRewardedVideo();
    frame();
    // Three seconds pass on the clock and the ad is then cut short, so Closed follows Impression
    // with no Rewarded between them and is stamped three seconds after the load finished.
    presenter.step(3.0);
    presenter.closeNow();
    EXPECT_FALSE(presenter.presenting());
    frame();
    EXPECT_EQ(events(), (std::vector{AdEvent::Ready, AdEvent::Opened, AdEvent::Impression, AdEvent::Closed}));
    EXPECT_DOUBLE_EQ(seen.back().stamp, settings.rewardedVideo.loadLatency + 3.0);
    EXPECT_FALSE(ads->isRewardedVideoAvailable());
}

TEST_F(AdMediationTest, BannerShowsOnlyWhenLoadedAndDisplayedAndCountsOneImpressionPerLoad) {
    start();
    // The request to display comes before the load and is remembered: the banner appears by itself
    // once the load completes.
    ads->displayBanner();
    ads->loadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
    EXPECT_FALSE(ads->bannerVisible());
    frame(settings.banner.loadLatency);
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(ads->bannerPosition(), BannerPosition::Bottom);
    // Hiding and displaying again reuses the loaded banner, so the events remain one Ready and one
    // Impression.
    ads->hideBanner();
    EXPECT_FALSE(ads->bannerVisible());
    ads->displayBanner();
    frame();
    EXPECT_EQ(events(), (std::vector{AdEvent::Ready, AdEvent::Impression}));

    // A banner destroyed while loading never reports that load.
    ads->destroyBanner();
    ads->loadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
    ads->destroyBanner();
    frame(settings.banner.loadLatency);
    // The two entries are those from the first banner; the cancelled load added none, even after
    // its full latency.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(ads->bannerVisible());
}

TEST_F(AdMediationTest, TheApplicationKeyIsNeverLogged) {
    // Emptied so that the searches at the end cover just the lines this test causes.
    eng::log::clearRecent();
    const std::string key = settings.mediationAppKey.reveal();
    start();
    ads->validateIntegration();
    ads->loadInterstitial();
    frame(settings.interstitial.loadLatency);
    ads->showInterstitial();
    presenter.runToEnd();
    frame();
    eng::log::info(settings.describe());

    // A bad key is refused without being repeated, and nothing loads.
    SimulatedAdMediation other(clock, settings, presenter);
    // The wrong key is the right one with a character added, so the final search for the right key
    // would also find the wrong one if it were logged.
    EXPECT_FALSE(other.initialize(Secret(key + "0")));
    bool refused = false;
    other.setNotificationHandler([&](const AdNotification& n) { refused = n.error.code == AdErrorCode::NotInitialised; });
    other.loadInterstitial();
    other.pump();
    EXPECT_TRUE(refused);

    // These two lines show that logging was being captured, without which the absence of the key
    // would prove nothing.
    EXPECT_TRUE(eng::log::recentContains("Ad mediation initialised"));
    EXPECT_TRUE(eng::log::recentContains("application key"));
    EXPECT_FALSE(eng::log::recentContains(key));
}

}  // namespace
}  // namespace platform
