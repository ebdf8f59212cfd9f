// Interstitials, rewarded videos and load retries through IronSourceBridge
// and IronSourceManager, against the simulated mediation client.
#include <map>
#include <thread>

#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using platform::PresentationKind;

class AdsTest : public ServicesTest {
protected:
    // Game time follows the time scale and stops when the scale is 0, unlike the clock. The
    // interstitial gap is measured in it.
    float gameTime() const { return world->time().time(); }
};

TEST_F(AdsTest, InterstitialsKeepTheirGapInGameTime) {
    boot();
    seconds(44);
    ASSERT_TRUE(iron().isReadyInter());
    // None in the first 45 s of game time, even with one loaded.
    EXPECT_FALSE(ironBridge().CheckShowAds());
    EXPECT_FALSE(ironBridge().ShowInterAdsIron());
    // A refused show leaves the stamp alone, so asking too early doesn't push the next allowed
    // time further away.
    EXPECT_EQ(ironBridge().lastTimeShowAd, 0);
    seconds(1.1);

    int closes = 0;
    EXPECT_TRUE(ironBridge().CheckShowAds());
    ASSERT_TRUE(ironBridge().ShowInterAdsIron({[&] { ++closes; }}));
    // The gap counts from the moment the ad is shown, not from its close.
    EXPECT_FLOAT_EQ(ironBridge().lastTimeShowAd, gameTime());
    EXPECT_TRUE(hub->presenter().presenting());
    const double clockBefore = clock.seconds();
    frame();  // the ad plays out on the clock while the game's frame waits
    EXPECT_NEAR(clock.seconds() - clockBefore, 5.0, 1e-9);
    EXPECT_EQ(closes, 1);
    // Two more seconds of frames would reveal a close continuation that was kept and run again.
    frames(120);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(hub->shown(PresentationKind::Interstitial), 1);

    // A second win 30 s of game time later shows nothing; 45 s later it does.
    const float first = ironBridge().lastTimeShowAd;
    while (gameTime() < first + 30) frame();
    ASSERT_TRUE(iron().isReadyInter());  // reloaded after the close
    // An ad is loaded here, so the gap alone causes the refusal. The stamp still holds the first
    // show, which is why 45 s after that show is enough.
    EXPECT_FALSE(ironBridge().ShowInterAdsIron());
    EXPECT_EQ(ironBridge().lastTimeShowAd, first);
    while (gameTime() < first + 45) frame();
    EXPECT_TRUE(ironBridge().ShowInterAdsIron());
}

TEST_F(AdsTest, FrozenTimeDoesNotCountTowardsTheGap) {
    boot();
    seconds(30);
    // The frozen 30 s add nothing. The game has counted 30 s when time resumes, then 30 + 14.9 =
    // 44.9 s, still too early, and 45.1 s after the last step, which passes.
    world->time().setTimeScale(0);
    seconds(30);
    world->time().setTimeScale(1);
    EXPECT_FALSE(ironBridge().ShowInterAdsIron());
    seconds(14.9);
    EXPECT_FALSE(ironBridge().ShowInterAdsIron());
    seconds(0.2);
    EXPECT_TRUE(ironBridge().ShowInterAdsIron());
}

TEST_F(AdsTest, CanShowAdZeroStopsInterstitialsAndBannerButNotRewardedVideos) {
    // Set before boot, so the flag already holds when the services start.
    VelkoBridge::CanShowAd(0);
    boot();
    seconds(60);
    ASSERT_TRUE(iron().isReadyInter());
    EXPECT_FALSE(ironBridge().CheckShowAds());
    EXPECT_FALSE(ironBridge().ShowInterAdsIron());
    // The banner is asked for outright and still stays hidden: the flag is applied inside
    // ShowBanner, so callers needn't check it first.
    ironBridge().ShowBanner();
    EXPECT_FALSE(hub->services().adMediation().bannerVisible());

    int completed = 0, failed = 0;
    ASSERT_TRUE(ironBridge().ShowRewarAdsIron({[&] { ++completed; }}, {[&] { ++failed; }}));
    // Starting a video clears this flag, so coming back from the ad isn't taken for a return to
    // the app that deserves an app-open ad.
    EXPECT_FALSE(velko().isCanShowAOAWhenBackToGame);
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(hub->shown(PresentationKind::RewardedVideo), 1);
}

TEST_F(AdsTest, RewardedVideoClosedEarlyStillCompletesOnceAndMissingOnesRunNothing) {
    boot();
    int completed = 0, failed = 0;
    // The same pair goes into both requests below. If the refused request had kept its
    // continuation, the later video would raise completed to 2.
    Continuation onCompleted{[&] { ++completed; }}, onFailed{[&] { ++failed; }};
    // Not loaded yet: false, a load is asked for, and nothing runs later.
    EXPECT_FALSE(ironBridge().ShowRewarAdsIron(onCompleted, onFailed));
    seconds(2);
    EXPECT_EQ(completed + failed, 0);

    ASSERT_TRUE(ironBridge().ShowRewarAdsIron(onCompleted, onFailed));
    const double clockBefore = clock.seconds();
    hub->closePresentation();  // the player closes it at once
    EXPECT_FALSE(hub->presenter().presenting());
    EXPECT_EQ(completed, 0);  // on the frame after the close, not inside it
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    // The early close really cuts the playback short: the clock moves less than a second, far less
    // than a full video takes.
    EXPECT_LT(clock.seconds() - clockBefore, 1.0);
    frames(200);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(hub->services().adMediation().isRewardedVideoAvailable());  // refilled
}

TEST_F(AdsTest, AShowFailureRunsTheInterstitialsContinuationButNoRewardedOne) {
    platform::ServiceSettings s = quietSettings(dir);
    // Just the first show of each kind fails, so both ads can load normally before it and be
    // refilled after it.
    s.interstitial.showFailures = 1;
    s.rewardedVideo.showFailures = 1;
    boot(s);
    seconds(46);
    int closes = 0, completed = 0, failed = 0;
    // True means that a loaded ad was handed over for showing, not that it appeared. Both calls
    // return true here although both shows fail, and the failure arrives in a later frame.
    ASSERT_TRUE(ironBridge().ShowInterAdsIron({[&] { ++closes; }}));
    ASSERT_TRUE(ironBridge().ShowRewarAdsIron({[&] { ++completed; }}, {[&] { ++failed; }}));
    frames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(completed + failed, 0);
    EXPECT_EQ(hub->shown(PresentationKind::Interstitial), 0);
    // A failed show uses up the ad and triggers a new load, so both kinds are available again
    // after the wait.
    seconds(2);
    EXPECT_TRUE(iron().isReadyInter());
    EXPECT_TRUE(hub->services().adMediation().isRewardedVideoAvailable());
}

TEST_F(AdsTest, FailedLoadsOfEveryKindRetryAfterGrowingDelays) {
    platform::ServiceSettings s = quietSettings(dir);
    // With 1000 failures no load succeeds during the test, and with no latency the gaps between
    // failures measure the retry delay alone.
    for (platform::AdNetworkSettings* n : {&s.interstitial, &s.rewardedVideo, &s.banner}) {
        n->loadFailures = 1000;
        n->loadLatency = 0;
    }
    boot(s);
    frame();
    // Game time of every failure, per kind (each failure adds one to its counter).
    std::map<std::string, std::vector<float>> failures;
    std::map<std::string, float> seen;
    // Works on changes of the counter. A kind not seen yet starts at 0 in the map, so its first
    // failure registers as a change like the later ones.
    auto watch = [&](const std::string& kind, float attempts) {
        if (attempts != seen[kind]) {
            seen[kind] = attempts;
            failures[kind].push_back(world->time().time());
        }
    };
    // The seven delays add up to 190 s. With up to three extra frames for each, eight failures
    // still fit within 200 s.
    while (world->time().time() < 200) {
        frame();
        watch("interstitial", iron().retryAttemptInter);
        watch("rewarded", iron().retryAttemptReward);
        watch("banner", iron().retryAttemptBanner);
    }
    // The delay doubles with each failure, from 2 s to 2^6 = 64 s at the sixth, and stays there.
    const float delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (const auto& [kind, times] : failures) {
        SCOPED_TRACE(kind);
        // The loop reads up to times[7], so fewer than eight entries must stop the test here.
        ASSERT_GE(times.size(), 8u);
        for (size_t i = 0; i < 7; ++i) {
            const float gap = times[i + 1] - times[i];
            // The load goes out on the frame its delay ends; its failure comes a frame later.
            EXPECT_GE(gap, delays[i] - 1e-3f) << "after failure " << i + 1;
            EXPECT_LE(gap, delays[i] + 3.0f / 60) << "after failure " << i + 1;
        }
    }
    // The counter goes on past the sixth failure; only the delay is capped.
    EXPECT_GE(iron().retryAttemptInter, 8);
}

TEST_F(AdsTest, ImpressionsAreReportedWithTheMediationParameters) {
    boot();
    seconds(2);
    // Empty continuations are accepted when the caller doesn't care about the outcome.
    ASSERT_TRUE(ironBridge().ShowRewarAdsIron({}, {}));
    frames(2);
    const auto impressions = eventsNamed("ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    // Parameters are logged as an array of [name, value] pairs, not as an object, so their order
    // is part of what is checked.
    const nlohmann::json& p = impressions[0]["params"];
    ASSERT_EQ(p.size(), 6u);
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i][0], names[i]);
    EXPECT_EQ(p[0][1], "Iron");
    EXPECT_EQ(p[2][1], "rewarded_video");
    // The format parameter carries a whole JSON object as text, so it has to be parsed a second
    // time.
    EXPECT_TRUE(nlohmann::json::parse(p[3][1].get<std::string>()).is_object());
    EXPECT_TRUE(p[4][1].is_number_float());
    EXPECT_DOUBLE_EQ(p[4][1].get<double>(), 0.01);
    EXPECT_EQ(p[5][1], "USD");
}

// On a real clock the mediation client delivers from its own thread whenever
// it likes, while frames run: the continuation must still run once, on the
// main thread, from the adapter's frame step.
TEST(AdsThreads, AVideoClosedFromAnotherThreadCompletesOnceOnTheMainThread) {
    ScratchDir dir;
    eng::KeyValueStore store;
    eng::KeyValueStore::setCurrent(&store);
    eng::log::setEchoToStderr(false);
    {
        // The inner block destroys the world and its services while the store is still current.
        // The pointer is cleared only after that.
        eng::SteadyClock clock;
        eng::World world(clock);
        platform::ServiceSettings s = quietSettings(dir);
        s.rewardedVideo.loadLatency = 0;
        ServiceHub* hub = world.addSystem(std::make_unique<ServiceHub>(world, s, dir.path()));
        eng::Loader loader(world);
        world.instantiate(*loader.loadTemplate("Services"));
        // One deadline covers all the waits together, so a lost callback fails the test after 10 s
        // instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto framesUntil = [&](auto done) {
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                world.runFrame(1.0 / 60);
                std::this_thread::yield();
            }
            // Asks once more after the loop, so the result is right whether the condition or the
            // deadline ended it.
            return done();
        };
        ASSERT_TRUE(framesUntil([&] { return hub->services().adMediation().isRewardedVideoAvailable(); }));

        const std::thread::id mainThread = std::this_thread::get_id();
        std::vector<std::thread::id> ranOn;
        int failed = 0;
        for (int round = 0; round < 3; ++round) {
            // Each showing uses up the loaded video, so every round waits for the refill first.
            ASSERT_TRUE(framesUntil([&] { return hub->services().adMediation().isRewardedVideoAvailable(); }));
            ASSERT_TRUE(IronSourceBridge::instance->ShowRewarAdsIron({[&] { ranOn.push_back(std::this_thread::get_id()); }},
                                                                    {[&] { ++failed; }}));
            hub->closePresentation();
            // Compares for equality on purpose: in round 0 the size must be 1. Two runs in the
            // same frame would make it 2, and the wait would time out.
            ASSERT_TRUE(framesUntil([&] { return ranOn.size() == static_cast<size_t>(round + 1); }));
        }
        // Half a second's worth of extra frames gives a late second run the chance to show up in
        // the count.
        for (int i = 0; i < 30; ++i) world.runFrame(1.0 / 60);
        EXPECT_EQ(ranOn.size(), 3u);
        for (auto id : ranOn) EXPECT_EQ(id, mainThread);
        EXPECT_EQ(failed, 0);
    }
    eng::log::setEchoToStderr(true);
    eng::KeyValueStore::setCurrent(nullptr);
}

}  // namespace
}  // namespace services_test
