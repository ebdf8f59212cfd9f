// App-open ads of VelkoBridge: at start-up, on a return to the app, never after
// a mediation ad in the same process, and their paid events.
#include "platform/simulated_ad_mediation.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using platform::PresentationKind;

class AppOpenTest : public ServicesTest {
protected:
    /// Booted, with the first app-open ad loaded (the client starts at creation).
    void bootLoaded() {
        boot();
        seconds(2);
        ASSERT_TRUE(velko().appOpenAd);
        ASSERT_TRUE(eng::log::recentContains("App open ad loaded with response : "));
    }
    int appOpensShown() const { return hub->shown(PresentationKind::AppOpenAd); }
    bool appOpenUp() const {
        return hub->presenter().current() && hub->presenter().current()->kind == PresentationKind::AppOpenAd;
    }
};

TEST_F(AppOpenTest, StartUpShowsTheHeldAdOnceAndReportsItsPaidEvent) {
    bootLoaded();
    velko().ShowAdsOnStartUp();
    EXPECT_TRUE(appOpenUp());
    EXPECT_EQ(logCount("Showing app open ad."), 1);
    EXPECT_TRUE(velko().isAppOpenAdsShowOnStartUp);
    frame();  // plays out
    EXPECT_EQ(appOpensShown(), 1);
    EXPECT_EQ(logCount("App open ad full screen content opened."), 1);
    EXPECT_EQ(logCount("App open ad recorded an impression."), 1);
    EXPECT_EQ(logCount("Interstitial ad paid 3000 USD."), 1);
    EXPECT_EQ(logCount("App open ad full screen content closed."), 1);

    const auto paid = eventsNamed("ad_impression");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["params"],
              nlohmann::json::parse(R"([["valuemicros", 3000], ["currency", "USD"], ["precision", "Estimated"],)"
                                    R"( ["adunitid", "trapline-0000000000000001/0000000001"],)"
                                    R"( ["network", "platform.SimulatedAppOpenAdapter"]])"));

    // The close loaded the next one; a second start-up call only reloads.
    seconds(2);
    ASSERT_TRUE(velko().appOpenAd);
    const int loads = logCount("Loading the app open ad.");
    velko().ShowAdsOnStartUp();
    EXPECT_FALSE(appOpenUp());
    EXPECT_EQ(logCount("Loading the app open ad."), loads + 1);
}

TEST_F(AppOpenTest, StartUpWithNothingLoadedShowsNothing) {
    boot();
    velko().ShowAdsOnStartUp();
    EXPECT_FALSE(appOpenUp());
    EXPECT_TRUE(eng::log::recentContains("App open ad is not ready yet."));
    EXPECT_FALSE(velko().isAppOpenAdsShowOnStartUp);
}

TEST_F(AppOpenTest, AReturnShowsTheAdOnlyAfterMoreThanTimeShowAOASecondsAway) {
    struct Case {
        double away;
        bool shows;
    };
    const Case cases[] = {{5, false}, {10, false}, {10.02, true}, {11, true}, {5 * 3600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        eng::log::clearRecent();
        bootLoaded();
        frames(7);  // the clock is no longer on a whole second
        hub->spendInBackground(c.away);
        EXPECT_EQ(appOpenUp(), c.shows);
        EXPECT_TRUE(velko().isCanShowAOAWhenBackToGame);
        // The ad shown on the way back takes the app away again, for everyone.
        auto& mediation = dynamic_cast<platform::SimulatedAdMediation&>(hub->services().adMediation());
        EXPECT_EQ(hub->appPaused(), c.shows);
        EXPECT_EQ(mediation.appPaused(), c.shows);
        frame();
        EXPECT_FALSE(mediation.appPaused());
        world.reset();
    }
}

TEST_F(AppOpenTest, ExpiryOnlyKeepsAnOldAdFromTheForegroundCheck) {
    bootLoaded();
    EXPECT_TRUE(velko().IsAdAvailable());
    clock.advance(4 * 3600 + 1);
    EXPECT_FALSE(velko().IsAdAvailable());
    velko().OnAppStateChanged(platform::AppState::Foreground);
    EXPECT_TRUE(eng::log::recentContains("App State changed to : Foreground"));
    EXPECT_FALSE(appOpenUp());
    // A return shows a held ad of any age.
    hub->spendInBackground(11);
    EXPECT_TRUE(appOpenUp());
}

TEST_F(AppOpenTest, NoReturnShowsOneOnceAMediationAdHasShown) {
    bootLoaded();
    seconds(45);
    ASSERT_TRUE(ironBridge().ShowInterAdsIron());
    frame();  // the interstitial took the app away for 5 s and back
    EXPECT_FALSE(velko().isCanShowAOAWhenBackToGame);
    // A 15 s rewarded video is more than TimeShowAOA away; its return shows nothing either.
    ASSERT_TRUE(ironBridge().ShowRewarAdsIron({}, {}));
    frame();
    for (double away : {11.0, 60.0, 3600.0}) {
        hub->spendInBackground(away);
        EXPECT_FALSE(appOpenUp()) << away;
    }
    EXPECT_EQ(appOpensShown(), 0);
    EXPECT_FALSE(velko().isCanShowAOAWhenBackToGame);
}

TEST_F(AppOpenTest, CanShowAdZeroTurnsEveryTriggerIntoAReload) {
    VelkoBridge::CanShowAd(0);
    bootLoaded();
    const int loads = logCount("Loading the app open ad.");
    velko().ShowAdsOnStartUp();
    hub->spendInBackground(11);
    EXPECT_FALSE(appOpenUp());
    EXPECT_EQ(logCount("Loading the app open ad."), loads + 2);
    seconds(2);
    EXPECT_EQ(appOpensShown(), 0);
    EXPECT_TRUE(velko().appOpenAd);  // the reload filled
}

TEST_F(AppOpenTest, AFailedLoadIsNotRetriedByItself) {
    platform::ServiceSettings s = quietSettings(dir);
    s.appOpen.loadFailures = 1;
    boot(s);
    seconds(3);
    EXPECT_FALSE(velko().appOpenAd);
    EXPECT_TRUE(eng::log::recentContains("app open ad failed to load an ad with error : Network error (simulated)"));
    // With ads allowed, start-up and returns only try to show: nothing reloads.
    velko().ShowAdsOnStartUp();
    hub->spendInBackground(11);
    seconds(3);
    EXPECT_EQ(logCount("Loading the app open ad."), 1);
    EXPECT_EQ(logCount("App open ad is not ready yet."), 2);
    EXPECT_FALSE(velko().appOpenAd);
    // The next explicit load fills.
    velko().LoadAppOpenAd();
    seconds(2);
    EXPECT_TRUE(velko().appOpenAd);
}

}  // namespace
}  // namespace services_test
