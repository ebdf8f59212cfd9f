// The banner screens: a connectivity probe off the frame loop decides whether
// the bottom banner and its backing strip show.
#include <future>

#include "game/services/hidden_banner.h"
#include "game/services/show_banner.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using namespace std::chrono_literals;

// The probe is answered on the server's thread while the test drives frames, so a test either
// waits for a visible result or holds the answer back with release. Members are destroyed in
// reverse order, so the server goes before the future and the counter.
class BannerTest : public ServicesTest {
protected:
    // Before the server, whose handlers use them.
    std::promise<void> release;
    // Shared, because two held requests can wait on it. One set_value frees them both, and
    // requests arriving later pass straight through.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the handler counts on a server thread while the frame loop reads it.
    std::atomic<int> probes{0};
    LoopbackServer http;

    eng::GameObject* screen = nullptr;
    eng::GameObject* panelBlack = nullptr;

    void serve(std::string body, bool holdUntilReleased = false) {
        http.server.Get("/probe", [this, body, holdUntilReleased](const httplib::Request&, httplib::Response& res) {
            ++probes;
            // The limit keeps a handler from blocking for good when a test fails before it
            // releases.
            if (holdUntilReleased) released.wait_for(10s);
            res.set_content(body, "text/plain");
        });
        http.start();
    }
    void bootProbing(const std::string& address) {
        platform::ServiceSettings s = quietSettings(dir);
        s.probeAddress = address;
        boot(s);
        seconds(1);  // the banner has loaded (hidden)
    }
    // Each call replaces screen and panelBlack. A test that still needs the earlier strip must
    // save its pointer first.
    ShowBanner* openScreen() {
        panelBlack = world->createObject("PanelBlack");
        panelBlack->setActive(false);
        screen = world->createObject("Mainmenu");
        auto* banner = screen->addComponent<ShowBanner>();
        banner->panelBlack = panelBlack;
        return banner;
    }
    bool bannerVisible() { return hub->services().adMediation().bannerVisible(); }
};

TEST_F(BannerTest, OnlineWithAdsAllowedShowsBannerAndStripUntilTheScreenGoes) {
    serve("<html>ok</html>");
    bootProbing(http.url("/probe"));
    openScreen();
    ASSERT_TRUE(framesUntil([this] { return bannerVisible(); }));
    EXPECT_TRUE(panelBlack->activeSelf());
    EXPECT_EQ(ShowBanner::instance.get(), screen->getComponent<ShowBanner>());
    world->destroy(screen);
    frame();
    EXPECT_FALSE(panelBlack->activeSelf());
    EXPECT_FALSE(bannerVisible());
}

TEST_F(BannerTest, OfflineEmptyOrAdsOffKeepsBothHidden) {
    struct Case {
        const char* name;
        bool serverUp;
        const char* body;
        int canShowAd;
    };
    // Each row fails one condition and meets the others. A server that answers with an empty body
    // counts as offline, just like one that can't be reached.
    const Case cases[] = {{"server down", false, "", 1}, {"empty answer", true, "", 1}, {"ads off", true, "ok", 0}};
    std::string body;
    // The body is captured by reference, so one route serves all the rows and the loop only
    // changes the string.
    http.server.Get("/probe", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
    });
    http.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.body;
        VelkoBridge::CanShowAd(c.canShowAd);
        bootProbing(c.serverUp ? http.url("/probe") : platform::testing::deadAddress());
        openScreen();
        // The strip starts out visible, so seeing it hidden proves that the probe's result was
        // applied. With a hidden strip the wait below would end at once and prove nothing.
        panelBlack->setActive(true);
        ironBridge().ShowBanner();
        ASSERT_TRUE(framesUntil([this] { return !panelBlack->activeSelf(); }));
        EXPECT_FALSE(bannerVisible());
        world.reset();
    }
}

TEST_F(BannerTest, TheProbeNeverHoldsUpAFrame) {
    serve("ok", /*holdUntilReleased=*/true);
    bootProbing(http.url("/probe"));
    openScreen();
    // Makes sure the request has reached the server and is being held before the frames are run.
    ASSERT_TRUE(framesUntil([this] { return probes > 0; }));
    // The server sits on the request; frames go on.
    frames(120);
    EXPECT_FALSE(panelBlack->activeSelf());
    release.set_value();
    ASSERT_TRUE(framesUntil([this] { return panelBlack->activeSelf(); }));
    EXPECT_TRUE(bannerVisible());
}

TEST_F(BannerTest, AnAnswerForAClosedScreenIsDropped) {
    serve("ok", /*holdUntilReleased=*/true);
    bootProbing(http.url("/probe"));
    openScreen();
    // The second openScreen overwrites panelBlack, and this strip is the one that must stay
    // hidden.
    eng::GameObject* closedStrip = panelBlack;
    ASSERT_TRUE(framesUntil([this] { return probes > 0; }));
    // The screen is switched off, not destroyed, so its component still exists when the answer
    // comes in and has to ignore it.
    screen->setActive(false);
    // Probes are answered in the order they were asked: once the next screen's
    // answer is in, the closed screen's has come and gone.
    openScreen();
    release.set_value();
    ASSERT_TRUE(framesUntil([this] { return panelBlack->activeSelf(); }));
    EXPECT_FALSE(closedStrip->activeSelf());
}

TEST_F(BannerTest, HiddenBannerHidesItsBackingWheneverItOpens) {
    boot();
    eng::GameObject* strip = world->createObject("Strip");
    eng::GameObject* screen = world->createObject("Shop");
    screen->setActive(false);
    // Added while the screen is inactive, so bg is in place before the first opening.
    screen->addComponent<HiddenBanner>()->bg = strip;
    // The second pass shows that the strip is hidden on each opening, not just the first. No frame
    // runs in between, so it happens inside setActive.
    for (int i = 0; i < 2; ++i) {
        strip->setActive(true);
        screen->setActive(true);
        EXPECT_FALSE(strip->activeSelf());
        screen->setActive(false);
    }
}

}  // namespace
}  // namespace services_test
