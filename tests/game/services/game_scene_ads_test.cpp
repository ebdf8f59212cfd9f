// Where the game scene puts its ads: the banner on the menu screens (never over
// the in-game buttons), the pacing countdown in play, and the rating prompt
// with its key reward on the settings page.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/assets.h"
#include "game/progress/game_pref.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_editor.h"
#include "game/services/velko_bridge.h"
#include "tests/game/core/ui_game_scene.h"

namespace {

const char* const kStrip = "Canvas/PanelMainmenu/BannerStrip";

bool bannerVisible(GameScene& s) { return s.hub().services().adMediation().bannerVisible(); }

bool framesUntil(GameScene& s, const std::function<bool()>& done, int limit = 300) {
    for (int i = 0; i < limit && !done(); ++i) s.frames(1);
    return done();
}

// The headless settings, with the banner's probe sent to a file that is not there.
std::string offlineSettings(const UIDataDir& dir) {
    const auto content = eng::defaultContentDir() / "settings";
    nlohmann::json j;
    std::ifstream(content / "services.headless.json") >> j;
    j["probeAddress"] = (dir.path() / "no-such-probe.txt").string();
    j["remoteSettings"]["valuesFile"] = (content / "remote_values.json").string();
    const auto file = dir.path() / "offline.json";
    std::ofstream(file) << j.dump();
    return file.string();
}

}  // namespace

TEST(GameSceneBanner, OnTheMenuScreensWhenOnlineAndAllowedNeverInPlay) {
    GameScene s;
    ASSERT_TRUE(framesUntil(s, [&] { return bannerVisible(s); })) << "the menu shows the banner";
    EXPECT_TRUE(s.shown(kStrip));
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnPlay");
    EXPECT_TRUE(bannerVisible(s)) << "the level screen keeps it";

    s.enterLevel(1);
    EXPECT_FALSE(bannerVisible(s)) << "nothing over the thumb buttons";
    EXPECT_FALSE(s.at(kStrip).activeSelf());
    s.play().BtnHome();
    ASSERT_TRUE(framesUntil(s, [&] { return bannerVisible(s); })) << "back on the menu";

    // Ads switched off: the next menu shows neither banner nor strip.
    VelkoBridge::CanShowAd(0);
    s.enterLevel(1);
    s.play().BtnHome();
    s.seconds(2);
    EXPECT_FALSE(bannerVisible(s));
    EXPECT_FALSE(s.at(kStrip).activeSelf());
}

TEST(GameSceneBanner, OfflineTheMenuShowsNoBanner) {
    UIDataDir settings;
    GameScene s({{"services", offlineSettings(settings)}});
    s.seconds(3);
    EXPECT_FALSE(bannerVisible(s));
    EXPECT_FALSE(s.at(kStrip).activeSelf());
}

TEST(GameScenePacing, TheCountdownRunsInPlayStopsUnderAPanelAndShowsItsWarning) {
    GameScene s;
    using Ferrant::AdsController;
    using Ferrant::AdsControllerEditor;
    s.adsReady();
    eng::GameObject& pacing = s.at("Canvas/PanelIngame/AdsPacing");
    AdsController& c = *pacing.getComponent<AdsController>();
    AdsControllerEditor& e = *pacing.getComponent<AdsControllerEditor>();
    EXPECT_FALSE(c.countTime) << "nothing counts on the menu";
    s.enterLevel(1);
    ASSERT_TRUE(c.countTime && e.countTime);
    const float before = AdsController::TimeRange();
    s.seconds(1);
    EXPECT_NEAR(AdsController::TimeRange(), before - 1, 0.05);

    s.ui().PanelPause->setActive(true);  // the pause button's panel
    EXPECT_FALSE(c.countTime || e.countTime);
    s.ui().Resume();
    EXPECT_TRUE(c.countTime && e.countTime);
    s.player()->Win();
    EXPECT_FALSE(c.countTime || e.countTime) << "the win panel stops it";
    s.tap("Canvas/PanelWin/Dialog/Buttons/BtnReplay");
    EXPECT_TRUE(c.countTime && e.countTime);

    // Counting to the end of the interval: the four-second warning, then an
    // interstitial with the game frozen, then play goes on.
    const int shown = s.interstitials();
    ASSERT_TRUE(framesUntil(s, [&] { return s.shown("Canvas/PanelIngame/AdsPacing/Countdown"); }, 60 * 40));
    EXPECT_EQ(s.at("Canvas/PanelIngame/AdsPacing/Countdown").getComponent<eng::Label>()->text, "Ads in 4 seconds");
    ASSERT_TRUE(framesUntil(s, [&] { return s.interstitials() > shown; }, 60 * 6));
    s.frames(2);
    EXPECT_EQ(s.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(s.shown("Canvas/PanelIngame/AdsPacing/Waiting"));

    s.play().BtnHome();
    EXPECT_FALSE(c.countTime || e.countTime) << "home stops it";
}

TEST(GameSceneRating, TheSettingsPageOffersTenKeysForRatingOnce) {
    GameScene s;
    const std::string offer = "Canvas/PanelMainmenu/PanelSetting/RateOffer/BtnRate";
    const std::string prompt = "Canvas/PanelrateToReward";
    s.frames(1);
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting");
    ASSERT_TRUE(s.shown(offer));
    s.tap(offer);
    ASSERT_TRUE(s.shown(prompt)) << "the prompt with the reward, over the settings page";
    s.tap(prompt + "/Card/Stars/Star5");
    s.tap(prompt + "/Card/GroupNormalbutton/BtnRate");
    EXPECT_EQ(GamePref::_instance->KeyCount(), 10);
    EXPECT_EQ(s.store.getInt("rated", 0), 1);
    EXPECT_FALSE(s.shown(prompt));
    EXPECT_FALSE(s.shown(offer)) << "rated: the offer is gone at once";

    // However the prompt is reached again, the reward is not paid twice.
    s.ui().ShowPanelrate(true);
    s.frames(1);
    s.tap(prompt + "/Card/Stars/Star5");
    s.tap(prompt + "/Card/GroupNormalbutton/BtnRate");
    EXPECT_EQ(GamePref::_instance->KeyCount(), 10);
    s.tap("Canvas/PanelMainmenu/PanelSetting/Dialog/BtnBack");
    s.tap("Canvas/PanelMainmenu/PanelMain1/BtnSetting");
    EXPECT_FALSE(s.shown(offer));
}
