/*
 * Checks how service settings are read from JSON: the shipped files through load(), and short
 * texts through parse(), whose second argument is the file name that errors must quote. Bad input
 * is reported by throwing ServiceSettingsError, and the tests match pieces of its message, so
 * changing the wording of an error means changing the cases here. The mediation key gets tests of
 * its own, because it may be read through reveal() but must not turn up in describe() or in an
 * error.
 */
#include "platform/service_settings.h"

#include <gtest/gtest.h>

#include "engine/core/assets.h"

#include "tests/platform/service_test_util.h"

namespace platform {
namespace {

// Nine hexadecimal characters, the form that the key check accepts.
constexpr const char* kKey = "0a1b2c3d4";

TEST(ServiceSettings, ShippedFilesLoadAndResolvePathsBesideThemselves) {
    const std::filesystem::path dir = eng::defaultContentDir() / "settings";
    for (const char* name : {"services.json", "services.headless.json"}) {
        SCOPED_TRACE(name);
        const ServiceSettings s = ServiceSettings::load(dir / name);
        EXPECT_TRUE(isValidMediationKey(s.mediationAppKey.reveal()));
        // The paths are compared as text, so the expected one is normalised too; a leftover `..`
        // would make equal paths differ.
        EXPECT_EQ(s.remoteSettingsAddress(), (dir / "remote_values.json").lexically_normal().string());
        EXPECT_TRUE(std::filesystem::exists(s.remoteSettingsAddress()));
        EXPECT_NE(s.storePageLink.find(s.packageId), std::string::npos);
    }
    // Headless runs must not depend on a network for the probe.
    EXPECT_TRUE(std::filesystem::exists(ServiceSettings::load(dir / "services.headless.json").probeAddress));
}

TEST(ServiceSettings, FieldsLeftOutKeepTheirDefaults) {
    // Sets one field in each of two objects, so defaults are checked both for the neighbours of a
    // given field and for objects left out entirely.
    const ServiceSettings s = ServiceSettings::parse(
        R"({"ads": {"rewardedVideo": {"fill": false}}, "consent": {"required": true}})", "t.json", {});
    EXPECT_FALSE(s.rewardedVideo.fill);
    // Compared with a default-constructed object, so this line holds even if the default duration
    // changes.
    EXPECT_DOUBLE_EQ(s.rewardedVideo.duration, ServiceSettings{}.rewardedVideo.duration);
    EXPECT_TRUE(s.interstitial.fill);
    EXPECT_TRUE(s.consent.required);
    EXPECT_EQ(s.consent.debugGeography, DebugGeography::Eea);
    EXPECT_TRUE(s.mediationAppKey.empty());
    EXPECT_EQ(s.probeAddress, "http://example.com/");
}

TEST(ServiceSettings, BadFieldsAreErrorsNamingTheFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"ads": {"intersitial": {}}})", "unknown field 'ads.intersitial'"},
        {R"({"ads": {"interstitial": {"fill": 1}}})", "'ads.interstitial.fill' must be true or false"},
        {R"({"ads": {"interstitial": {"loadLatency": -1}}})", "'ads.interstitial.loadLatency' must not be negative"},
        {R"({"ads": {"rewardedVideo": {"duration": 0}}})", "'ads.rewardedVideo.duration' must be more than 0"},
        {R"({"ads": {"banner": {"duration": 3}}})", "unknown field 'ads.banner.duration'"},
        {R"({"ads": {"appOpen": {"loadFailures": 1.5}}})", "'ads.appOpen.loadFailures' must be a whole number"},
        {R"({"ads": {"mediationAppKey": "12345"}})", "'ads.mediationAppKey' must be 9 hexadecimal characters"},
        {R"({"consent": {"debugGeography": "mars"}})", "'consent.debugGeography' must be"},
        {R"({"consent": {"testDevices": [1]}})", "'consent.testDevices' must be a list of texts"},
        {R"({"store": {"packageId": "a.b", "pageLink": "market://x"}})", "'store.pageLink' must carry"},
        {R"({"probeAddress": ""})", "'probeAddress' must not be empty"},
        {R"({"analytics": []})", "'analytics' must be an object"},
        {"{\n  \"ads\": {,\n}", "not valid JSON (line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ServiceSettings::parse(c.json, "svc.json", {});
            // Reached when parse() did not throw. It does not end the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const ServiceSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("svc.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ServiceSettings, TheMediationKeyNeverShowsInTextOrErrors) {
    // The pieces join up to {"ads": {"mediationAppKey": "0a1b2c3d4"}}.
    const ServiceSettings s = ServiceSettings::parse(std::string(R"({"ads": {"mediationAppKey": ")") + kKey + "\"}}",
                                                     "t.json", {});
    EXPECT_EQ(s.mediationAppKey.reveal(), kKey);
    EXPECT_EQ(s.describe().find(kKey), std::string::npos);
    EXPECT_NE(s.describe().find(Secret::kRedacted), std::string::npos);

    // A wrong key, or broken JSON right inside the key, is not repeated either.
    for (const std::string& text : {std::string(R"({"ads": {"mediationAppKey": "0a1b2c3d4z"}})"),
                                   std::string(R"({"ads": {"mediationAppKey": "0a1b2c3d4)")}) {
        try {
            ServiceSettings::parse(text, "t.json", {});
            ADD_FAILURE() << "accepted";
        } catch (const ServiceSettingsError& e) {
            // Both texts contain kKey in full, the first with a `z` after it and the second cut
            // off before the closing quote, so this search catches a message that quotes either of
            // them.
            EXPECT_EQ(std::string(e.what()).find(kKey), std::string::npos) << e.what();
        }
    }
}

TEST(ServiceSettings, MissingFileIsAnErrorNamingIt) {
    try {
        ServiceSettings::load("/nonexistent/services.json");
        ADD_FAILURE() << "loaded";
    } catch (const ServiceSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/services.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace platform
