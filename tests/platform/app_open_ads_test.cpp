/*
 * Exercises the simulated app open ad client from load to close, with its failures and its choice
 * of callback thread. Callbacks arrive through frame(), which advances the virtual clock and then
 * pumps the client. load() keeps the delivered ad or error, and watch() attaches handlers that
 * write each event as a string into one list, so order can be compared. Handlers have to be
 * attached before the ad is shown to catch its first events.
 */
#include "platform/simulated_app_open_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/headless_presenter.h"
#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

class AppOpenAdsTest : public ::testing::Test {
protected:
    eng::VirtualClock clock;
    HeadlessPresenter presenter{clock};
    ServiceSettings settings = testing::testSettings();
    std::unique_ptr<SimulatedAppOpenAds> client;
    std::shared_ptr<AppOpenAd> ad;
    std::optional<AdError> loadError;
    // Counts load callbacks, whether they brought an ad or an error.
    int loads = 0;
    std::vector<std::string> raised;
    PaidValue paid;
    // Set once a checked callback runs on another thread, and never cleared.
    bool offMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();

    void start() { client = std::make_unique<SimulatedAppOpenAds>(clock, settings, presenter); }
    void load(const std::string& unit) {
        client->load(unit, {}, [this](std::shared_ptr<AppOpenAd> a, const std::optional<AdError>& e) {
            ++loads;
            ad = std::move(a);
            loadError = e;
            if (std::this_thread::get_id() != mainThread) offMainThread = true;
        });
    }
    void watch(AppOpenAd& a) {
        // Builds a handler that records a fixed name. Only the pointer is captured, which works
        // because the names are string literals.
        auto note = [this](const char* what) {
            return [this, what] {
                raised.push_back(what);
                if (std::this_thread::get_id() != mainThread) offMainThread = true;
            };
        };
        a.setHandlers({[this](const PaidValue& v) {
                           raised.push_back("paid");
                           paid = v;
                       },
                       note("impression"), note("clicked"), note("opened"), note("closed"),
                       [this](const AdError& e) { raised.push_back(std::string("failed:") + toString(e.code)); }});
    }
    void frame(double seconds = 0) {
        clock.advance(seconds);
        client->pump();
    }
};

TEST_F(AppOpenAdsTest, LoadShowAndEventsAreRaisedOnTheMainThreadFromPump) {
    start();
    bool initialised = false;
    client->initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    frame();
    EXPECT_TRUE(initialised);

    load(settings.appOpenAdUnitId);
    // Stops just short of the latency to show that the load does not finish early.
    frame(settings.appOpen.loadLatency - 0.1);
    EXPECT_EQ(loads, 0);
    frame(0.1);
    ASSERT_EQ(loads, 1);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(loadError);
    EXPECT_TRUE(ad->canShow());
    EXPECT_EQ(ad->responseInfo().adapterClassName, SimulatedAppOpenAds::kAdapterClassName);
    EXPECT_NE(ad->responseInfo().toString().find(ad->responseInfo().responseId), std::string::npos);

    watch(*ad);
    ad->show();
    // The ad is spent as soon as show() is called, before its events are raised.
    EXPECT_FALSE(ad->canShow());
    EXPECT_TRUE(presenter.presenting());
    EXPECT_TRUE(raised.empty());  // nothing until the next pump
    frame();
    EXPECT_EQ(raised, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_EQ(paid.valueMicros, 3000);  // 0.003 dollars
    EXPECT_EQ(paid.currencyCode, "USD");
    EXPECT_EQ(paid.precision, PaidPrecision::Estimated);

    // The click happens while the ad is on screen, so it is reported ahead of the close.
    presenter.click();
    presenter.runToEnd();
    frame();
    EXPECT_EQ(raised, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
    EXPECT_FALSE(offMainThread);

    // Shown once: a second show fails to open.
    ad->show();
    frame();
    EXPECT_EQ(raised.back(), "failed:NotReady");
}

TEST_F(AppOpenAdsTest, FailuresComeFromTheSettingsAndTheAdUnit) {
    settings.appOpen.loadFailures = 1;
    settings.appOpen.showFailures = 1;
    start();
    // A foreign ad unit is rejected without using up the single configured load failure: that one
    // hits the second load, and the third succeeds.
    load("someone-else/0000000002");
    frame(settings.appOpen.loadLatency);
    EXPECT_FALSE(ad);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->code, AdErrorCode::InvalidRequest);

    load(settings.appOpenAdUnitId);
    frame(settings.appOpen.loadLatency);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->code, AdErrorCode::NetworkError);
    load(settings.appOpenAdUnitId);
    frame(settings.appOpen.loadLatency);
    ASSERT_TRUE(ad);

    watch(*ad);
    ad->show();
    frame();
    EXPECT_EQ(raised, (std::vector<std::string>{"failed:ShowFailed"}));
    EXPECT_FALSE(presenter.presenting());

    // The client is rebuilt after the setting changes, and the new one reports no fill.
    settings.appOpen.fill = false;
    start();
    load(settings.appOpenAdUnitId);
    frame(settings.appOpen.loadLatency);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->code, AdErrorCode::NoFill);
}

TEST_F(AppOpenAdsTest, ADestroyedAdRaisesNothingMore) {
    start();
    load(settings.appOpenAdUnitId);
    frame(settings.appOpen.loadLatency);
    ASSERT_TRUE(ad);
    watch(*ad);
    ad->show();
    // Destroyed before any pump, so even the opening events already waiting are dropped, along
    // with the later close.
    ad->destroy();
    presenter.runToEnd();
    frame();
    EXPECT_TRUE(raised.empty());
}

TEST_F(AppOpenAdsTest, EventsMayBeRaisedFromTheClientsThreadInstead) {
    start();
    // Here the load callback itself must run off the main thread, and still be finished when the
    // pump returns.
    client->setRaiseEventsOnMainThread(false);
    load(settings.appOpenAdUnitId);
    frame(settings.appOpen.loadLatency);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(offMainThread);
}

}  // namespace
}  // namespace platform
