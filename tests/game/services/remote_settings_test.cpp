// The remote settings: fetched once at start from a real HTTP server on
// loopback, written into the bridge's persisted settings, parsed strictly.
#include <atomic>

#include "game/services/analytics_manager.h"
#include "game/services/service_text.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

// Every value here differs from its default in expectDefaults (3 against 0, 50 against 45, 20
// against 30, 0 against 2, 70 against 60), so a stored one can't be mistaken for a default. The
// bare 50 among quoted numbers covers both JSON forms.
constexpr const char* kFiveKeys =
    R"({"game_rate_dialog": "3", "game_time_show_ad": 50, "spam_ads_time_check": "20",)"
    R"( "to_setting_spam_ads": "0", "spam_ads_editor_time_check": "70"})";

class RemoteSettingsTest : public ServicesTest {
protected:
    // Before the server, whose handlers use them.
    std::atomic<int> requests{0};
    LoopbackServer http;

    void serve(int status, std::string body, std::string retryAfter = "") {
        // The status, body and header text are captured by value because the handler runs after
        // serve has returned. It runs on the server's thread, which is why the counter is atomic.
        http.server.Get("/values.json", [this, status, body, retryAfter](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = status;
            if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
            res.set_content(body, "application/json");
        });
        http.start();
    }
    void bootAt(const std::string& address, bool analyticsAvailable = true) {
        // quietSettings also names a values file whose rate dialog is 1; a RateType of 3 after the
        // fetch therefore shows that the server's answer was used.
        platform::ServiceSettings s = quietSettings(dir);
        s.remoteSettings.address = address;
        s.analytics.available = analyticsAvailable;
        boot(s);
    }
    /// Frames until the fetch has been answered and handled on the main thread.
    bool fetched() {
        // True means only that the fetch ended, whether well, with an error or canceled, so
        // callers check the outcome themselves. The search covers the recent log, so an ending
        // line left by an earlier boot would count too.
        return framesUntil([] {
            return eng::log::recentContains("Fetch completed successfully!") ||
                   eng::log::recentContains("Fetch encountered an error.") || eng::log::recentContains("Fetch canceled.");
        });
    }
    static void expectDefaults() {
        EXPECT_EQ(VelkoBridge::TimeShowAds(), 45);
        EXPECT_EQ(VelkoBridge::SettingCheckSpam(), 2);
        EXPECT_EQ(VelkoBridge::TimeShowAOA(), 10);
        EXPECT_EQ(VelkoBridge::TimeShowAdsSpam(), 30);
        EXPECT_EQ(VelkoBridge::TimeShowAdsSpamEditor(), 60);
        EXPECT_EQ(VelkoBridge::CanShowAd(), 1);
        EXPECT_EQ(AnalyticsManager::RateType(), 0);
    }
};

TEST_F(RemoteSettingsTest, ASuccessfulFetchStoresTheFiveKeysForThisAndLaterRuns) {
    serve(200, kFiveKeys);
    bootAt(http.url("/values.json"));
    // Answers are handled while frames run, and none has run since the boot, so even a quick
    // server can't change these values first.
    expectDefaults();  // fresh install, before the answer
    ASSERT_TRUE(fetched());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(eng::log::recentContains("Fetching data..."));
    EXPECT_TRUE(eng::log::recentContains("Fetch completed successfully!"));
    EXPECT_EQ(AnalyticsManager::RateType(), 3);
    // Reading the store by key, not through the bridge, shows that the values were persisted and
    // under which names.
    EXPECT_EQ(store.getFloat("TimeShowAds"), 50);
    EXPECT_EQ(store.getFloat("Applovin_TimeShowAdsSpam"), 20);
    EXPECT_EQ(store.getFloat("TimeShowAdsSpamEditor"), 70);
    EXPECT_EQ(store.getFloat("SettingCheckSpam"), 0);
    EXPECT_EQ(VelkoBridge::TimeShowAOA(), 10);  // no remote value feeds it
    // The app-open event went out before the fetch.
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front()["name"], "app_open");
    EXPECT_EQ(velko().GetConfig("spam_ads_time_check"), "20");

    // A later run reads the stored values until its own fetch answers.
    world.reset();
    http.stop();
    bootAt(platform::testing::deadAddress());
    // The default is 30, so 20 shows that the stored value outlived the first world.
    EXPECT_EQ(VelkoBridge::TimeShowAdsSpam(), 20);
    ASSERT_TRUE(fetched());
    EXPECT_EQ(VelkoBridge::TimeShowAdsSpam(), 20);
}

TEST_F(RemoteSettingsTest, AValueThatIsNotADecimalIntegerStopsTheUpdateWhereItIsRead) {
    struct Case {
        const char* name;
        const char* body;
        int rateType;         // RateType afterwards
        // Stands for all four bridge settings: 30 is the default and means none was written, so a
        // case that expects a write must send another number.
        float timeShowAdsSpam;  // TimeShowAdsSpam afterwards
    };
    // The rate dialog is stored before the other four are read. "1.5" stops everything, leaving 0
    // and 30, while "70s" comes after the 2 is stored and leaves 2 and 30. Even 50.0 is refused,
    // though its value is whole.
    const Case cases[] = {
        {"bad rate dialog", R"({"game_rate_dialog": "1.5", "game_time_show_ad": 50, "spam_ads_time_check": 20,)"
                            R"( "to_setting_spam_ads": 0, "spam_ads_editor_time_check": 70})",
         0, 30},
        {"absent rate dialog", R"({"game_time_show_ad": 50, "spam_ads_time_check": 20, "to_setting_spam_ads": 0,)"
                               R"( "spam_ads_editor_time_check": 70})",
         0, 30},
        // The four are all read before any is written, so a bad last one keeps the first three too.
        {"bad last value", R"({"game_rate_dialog": "2", "game_time_show_ad": 50, "spam_ads_time_check": 20,)"
                           R"( "to_setting_spam_ads": 0, "spam_ads_editor_time_check": "70s"})",
         2, 30},
        {"a fraction", R"({"game_rate_dialog": "2", "game_time_show_ad": 50.0, "spam_ads_time_check": 20,)"
                       R"( "to_setting_spam_ads": 0, "spam_ads_editor_time_check": 70})",
         2, 30},
        {"signs are numbers", R"({"game_rate_dialog": "-4", "game_time_show_ad": "+50", "spam_ads_time_check": 20,)"
                              R"( "to_setting_spam_ads": -1, "spam_ads_editor_time_check": 70})",
         -4, 20},
    };
    std::string body;
    // Registered once and holding body by reference, so each case changes the answer by assigning
    // body before it boots.
    http.server.Get("/values.json", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    http.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each world; without this, the 2 stored by one case could pass for the
        // result of the next.
        store.deleteAll();
        // Otherwise the previous case's ending line would satisfy fetched before this case's
        // answer arrived.
        eng::log::clearRecent();
        body = c.body;
        bootAt(http.url("/values.json"));
        ASSERT_TRUE(fetched());
        EXPECT_EQ(AnalyticsManager::RateType(), c.rateType);
        EXPECT_EQ(VelkoBridge::TimeShowAdsSpam(), c.timeShowAdsSpam);
        const bool written = c.timeShowAdsSpam != 30;
        EXPECT_EQ(store.hasKey("TimeShowAds"), written);
        EXPECT_EQ(store.hasKey("SettingCheckSpam"), written);
        EXPECT_EQ(store.hasKey("TimeShowAdsSpamEditor"), written);
        world.reset();
    }
}

TEST_F(RemoteSettingsTest, ServerDownThrottledOrNoAnalyticsOnlyLog) {
    // Server down: nothing listens on the port.
    bootAt(platform::testing::deadAddress());
    ASSERT_TRUE(fetched());
    EXPECT_TRUE(eng::log::recentContains("Fetch encountered an error."));
    EXPECT_TRUE(eng::log::recentContains("Fetch failed for unknown reason"));
    expectDefaults();
    world.reset();

    // Throttled: the server says 429 and when to come back.
    eng::log::clearRecent();
    serve(429, "{}", "120");
    bootAt(http.url("/values.json"));
    ASSERT_TRUE(fetched());
    EXPECT_TRUE(eng::log::recentContains("Fetch encountered an error."));
    // The 120 is the Retry-After value in seconds, added to the virtual clock. Only the first ten
    // characters are compared, which leaves out the finer part of the time.
    EXPECT_TRUE(eng::log::recentContains("Fetch throttled until " + utcText(clock.unixSeconds() + 120).substr(0, 10)));
    expectDefaults();
    world.reset();

    // Analytics unavailable: an error line, no app-open event and no fetch at all.
    eng::log::clearRecent();
    const int before = requests;
    // The events file is shared by all boots in this test and already holds app-open events, so
    // the check compares counts instead of expecting none.
    const size_t appOpens = eventsNamed("app_open").size();
    bootAt(http.url("/values.json"), /*analyticsAvailable=*/false);
    ASSERT_TRUE(framesUntil([] { return eng::log::recentContains("Could not resolve all analytics dependencies"); }, 600));
    // Two more seconds of frames give a fetch that should not happen time to show itself.
    frames(120);
    EXPECT_EQ(requests, before);
    EXPECT_FALSE(eng::log::recentContains("Fetching data..."));
    EXPECT_NE(velko().analytics->dependencyStatus, static_cast<int>(platform::DependencyStatus::Available));
    EXPECT_EQ(eventsNamed("app_open").size(), appOpens);
}

TEST_F(RemoteSettingsTest, SpamCheckEventFollowsTheStoredSetting) {
    boot();
    struct Case {
        float setting;
        const char* event;  // null: none
    };
    // Only exactly 0 and 1 have an event. The 0.5 case guards against truncation, which would turn
    // it into 0 and log the no-spam event.
    const Case cases[] = {{2, nullptr}, {0, "inter_completed_no_spam_ads"}, {1, "inter_completed_yes_spam_ads"},
                          {0.5f, nullptr}};
    for (const Case& c : cases) {
        VelkoBridge::SettingCheckSpam(c.setting);
        // Booting may already have logged events, so only the growth is checked.
        const size_t before = events().size();
        velko().LogAdsSpam();
        const auto all = events();
        ASSERT_EQ(all.size(), before + (c.event ? 1 : 0)) << c.setting;
        // With no event expected, the name is null and the list may be empty, so neither may be
        // touched.
        if (c.event) {
            EXPECT_EQ(all.back()["name"], c.event);
        }
    }
}

}  // namespace
}  // namespace services_test
