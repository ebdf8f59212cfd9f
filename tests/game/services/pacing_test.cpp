// The interstitial pacing controllers: intervals of game time from the bridge's
// settings, the four-second warning, and the frozen game while their ad shows.
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_editor.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using Ferrant::AdsController;
using Ferrant::AdsControllerEditor;
using Ferrant::PacingCountdown;

class PacingTest : public ServicesTest {
protected:
    eng::Label* labelCount = nullptr;
    eng::Label* labelWaiting = nullptr;
    eng::GameObject* bg = nullptr;

    template <class Controller>
    Controller* makeController() {
        eng::GameObject* screen = world->createObject("Ingame");
        labelCount = world->createObject("Count", &screen->transform())->addComponent<eng::Label>();
        labelWaiting = world->createObject("Waiting", &screen->transform())->addComponent<eng::Label>();
        labelWaiting->text = "Loading ad...";
        bg = world->createObject("Bg", &screen->transform());
        for (eng::GameObject* o : {&labelCount->gameObject(), &labelWaiting->gameObject(), bg}) o->setActive(false);
        auto* c = screen->addComponent<Controller>();
        c->labelCount = labelCount;
        c->labelWaiting = labelWaiting;
        c->bg = bg;
        return c;
    }
    bool counting() const { return labelCount->gameObject().activeSelf(); }
    bool waitingShown() const { return labelWaiting->gameObject().activeSelf() && bg->activeSelf(); }
    float timeScale() const { return world->time().timeScale(); }
    /// Game times at which the interval was set back to a full one, up to `until`.
    template <class Read>
    std::vector<float> resets(Read interval, float until) {
        std::vector<float> at;
        float last = interval();
        while (world->time().time() < until) {
            frame();
            if (interval() > last + 1) at.push_back(world->time().time());
            last = interval();
        }
        return at;
    }
};

TEST_F(PacingTest, WarningCountsDownThenFreezesTheGameWhileTheAdShows) {
    boot();
    AdsController* c = makeController<AdsController>();
    frame();
    EXPECT_TRUE(eng::log::recentContains("Time range 30"));
    EXPECT_EQ(AdsController::TimeRange(), 30);
    EXPECT_FALSE(c->countTime);  // nothing counts until the screen says so
    seconds(1);
    EXPECT_EQ(AdsController::TimeRange(), 30);

    c->SetCountTime(true);
    // At 30 s no interstitial may show yet (the bridge's 45 s gap): a new full
    // interval starts without any warning.
    const std::vector<float> restarts = resets([] { return AdsController::TimeRange(); }, 32);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_NEAR(restarts[0], 31, 2.0 / 60);
    EXPECT_FALSE(counting());
    EXPECT_TRUE(c->countTime);

    // The next interval ends past the gap: the warning, one text a second.
    std::vector<std::pair<float, std::string>> texts;
    while (!waitingShown() && world->time().time() < 70) {
        frame();
        if (counting() && (texts.empty() || texts.back().second != labelCount->text))
            texts.push_back({world->time().time(), labelCount->text});
    }
    ASSERT_EQ(texts.size(), 5u);
    const char* expected[] = {"Ads in 4 seconds", "Ads in 3 seconds", "Ads in 2 seconds", "Ads in 1 seconds",
                              "Ads in 0 seconds"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].second, expected[i]);
        EXPECT_NEAR(texts[i].first - texts[0].first, static_cast<float>(i), 2.0 / 60) << expected[i];
    }
    EXPECT_NEAR(world->time().time() - texts[0].first, 4.2, 2.0 / 60);
    // The ad is up: game frozen, waiting text on its backing, counting off.
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(counting());
    EXPECT_TRUE(waitingShown());
    EXPECT_FALSE(c->countTime);
    ASSERT_TRUE(hub->presenter().presenting());
    EXPECT_EQ(hub->presenter().current()->kind, platform::PresentationKind::Interstitial);

    frame();  // the ad plays out and closes
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(labelWaiting->gameObject().activeSelf());
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_TRUE(c->countTime);
    EXPECT_NEAR(AdsController::TimeRange(), 30, 0.1);
}

TEST_F(PacingTest, TheEditorsFirstIntervalIsItsOwnThenTheSharedOne) {
    platform::ServiceSettings s = quietSettings(dir);
    s.interstitial.fill = false;  // never an ad: every interval just starts again
    boot(s);
    AdsControllerEditor* editor = makeController<AdsControllerEditor>();
    frame();
    EXPECT_EQ(AdsControllerEditor::TimeRangeEditor(), 60);
    editor->ContinueCountTime();
    const float began = world->time().time();
    const std::vector<float> at = resets([] { return AdsControllerEditor::TimeRangeEditor(); }, began + 125);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0] - began, 60, 2.0 / 60);
    EXPECT_NEAR(at[1] - at[0], 30, 2.0 / 60);
    EXPECT_NEAR(at[2] - at[1], 30, 2.0 / 60);
    EXPECT_FALSE(counting());

    // Remote settings feed both: a shorter shared interval applies from the next reset.
    VelkoBridge::TimeShowAdsSpam(20);
    const std::vector<float> later = resets([] { return AdsControllerEditor::TimeRangeEditor(); }, at[2] + 55);
    ASSERT_GE(later.size(), 2u);
    EXPECT_NEAR(later[1] - later[0], 20, 2.0 / 60);
}

TEST_F(PacingTest, AnAdDeclinedAfterTheWarningUnfreezesAtOnce) {
    boot();
    seconds(46);
    AdsController* c = makeController<AdsController>();
    frame();
    AdsController::TimeRange(0.5f);
    c->SetCountTime(true);
    while (!counting() && world->time().time() < 50) frame();
    ASSERT_TRUE(counting());
    VelkoBridge::CanShowAd(0);  // switched off while the warning runs
    seconds(4.3);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(waitingShown());
    EXPECT_FALSE(counting());
    EXPECT_TRUE(c->countTime);
    EXPECT_EQ(hub->shown(platform::PresentationKind::Interstitial), 0);
}

TEST_F(PacingTest, OnDemandAdsFreezeTheGameUntilTheyEnd) {
    boot();
    AdsController* a = makeController<AdsController>();
    AdsControllerEditor* e = makeController<AdsControllerEditor>();
    frame();
    // Declined (inside the bridge's gap): the end actions run at once.
    a->CheckShowAds();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(a->countTime);
    e->CheckShowAds();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(e->countTime);  // the editor's only restores the time scale

    seconds(46);
    a->countTime = false;
    a->CheckShowAds();
    EXPECT_EQ(timeScale(), 0);
    frame();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(a->countTime);
}

TEST_F(PacingTest, ResetStopsTheWarningAndHidesEverything) {
    boot();
    seconds(46);
    AdsController* c = makeController<AdsController>();
    frame();
    AdsController::TimeRange(0.1f);
    c->SetCountTime(true);
    seconds(1.5);
    ASSERT_TRUE(counting());
    c->ResetCountTime();
    EXPECT_FALSE(counting());
    EXPECT_FALSE(c->countTime);
    EXPECT_EQ(AdsController::TimeRange(), 30);
    seconds(5);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(hub->shown(platform::PresentationKind::Interstitial), 0);
}

}  // namespace
}  // namespace services_test
