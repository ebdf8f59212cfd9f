/*
 * Starts a request on several clients of one PlatformServices, then runs two virtual seconds of
 * frames and checks that each has answered. Everything is asked for before the first frame, and
 * the answers come in through the loop of clock, pump and queue.
 */
#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include "engine/core/assets.h"

#include "platform/headless_presenter.h"
#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

// The headless settings as shipped: every client works without a network,
// and one pump() a frame moves them all.
TEST(PlatformServices, TheShippedHeadlessSettingsRunEveryClientOffTheVirtualClock) {
    const ServiceSettings settings = ServiceSettings::load(eng::defaultContentDir() / "settings/services.headless.json");
    eng::VirtualClock clock;
    HeadlessPresenter presenter(clock);
    eng::MainThreadQueue queue;
    testing::ScratchDir data;
    PlatformServices services(clock, settings, presenter, queue, data.path());

    std::optional<FetchOutcome> fetched;
    std::optional<bool> connected;
    std::shared_ptr<AppOpenAd> appOpen;
    bool interstitialReady = false;
    // The result goes through the queue, so `fetched` is written by drain() on the test's own
    // thread, whichever thread completes the fetch.
    services.remoteSettings().fetch(0, [&](FetchOutcome o) { queue.post([&, o] { fetched = o; }); });
    services.webFetch().get(settings.probeAddress, [&](const WebResponse& r) { connected = r.ok && !r.body.empty(); });
    services.appOpenAds().load(settings.appOpenAdUnitId, {}, [&](auto ad, const auto&) { appOpen = ad; });
    services.adMediation().setNotificationHandler([&](const AdNotification& n) {
        // The `|=` keeps the flag once Ready has been seen, so a later notification of another
        // kind does not clear it.
        queue.post([&, n] { interstitialReady |= n.event == AdEvent::Ready; });
    });
    ASSERT_TRUE(services.adMediation().initialize(settings.mediationAppKey));
    services.adMediation().loadInterstitial();
    services.analytics().logAppOpen();

    // 120 steps of 1/60 s make 2 s. Draining after the pump applies what that pump posted within
    // the same frame.
    for (int frame = 0; frame < 120; ++frame) {
        clock.advance(1.0 / 60);
        services.pump();
        queue.drain();
    }
    EXPECT_EQ(fetched, FetchOutcome::Completed);
    ASSERT_TRUE(services.remoteSettings().activate());
    EXPECT_EQ(services.remoteSettings().value("game_time_show_ad"), "45");
    EXPECT_EQ(connected, true);
    EXPECT_TRUE(appOpen);
    EXPECT_TRUE(interstitialReady);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "events.jsonl"));
}

}  // namespace
}  // namespace platform
