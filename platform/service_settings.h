#pragma once
// How the stand-in services behave and the values the game leaves to us
// (store link, ad-unit id, mediation key, probe and remote addresses), read
// from content/settings/services.json. Tests build one in code and change
// fields directly; every field has the default written next to it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/consent_client.h"
#include "platform/secret.h"

namespace platform {

/// A settings file that cannot be used; the message names the file and field.
class ServiceSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The simulated network of one ad kind.
struct AdNetworkSettings {
    /// False: every load fails with "no fill".
    bool fill = true;
    /// Seconds from a load request to its outcome.
    double loadLatency = 1.0;
    /// The first N load attempts fail with a network error (then loads fill).
    int loadFailures = 0;
    /// The first N show attempts fail (not used by the banner).
    int showFailures = 0;
    /// Seconds a full-screen ad runs before it closes by itself (not used by the banner).
    double duration = 5.0;
    /// Revenue of one impression, in US dollars.
    double revenue = 0.001;
};

struct ConsentSettings {
    /// True: the consent form must be shown and privacy options offered.
    bool required = false;
    /// True: every consent information update reports an error.
    bool updateFails = false;
    /// Seconds a consent information update takes.
    double updateLatency = 0.5;
    /// Seconds the simulated player takes to answer a consent or privacy form.
    double formSeconds = 3.0;
    /// Device ids the game puts in a debug consent request.
    std::vector<std::string> testDevices;
    /// Geography the game asks for in a debug consent request.
    DebugGeography debugGeography = DebugGeography::Eea;
};

struct AnalyticsSettings {
    /// False: the dependency check reports unavailable and no event is recorded.
    bool available = true;
    /// Seconds the dependency check takes.
    double dependencyCheckLatency = 0.2;
};

struct RemoteSettingsSource {
    /// An http:// address, or a file path; empty: use `valuesFile`.
    std::string address;
    /// The remote values as a file (headless runs use it unless `address` is set).
    std::string valuesFile;
};

struct ServiceSettings {
    AdNetworkSettings interstitial{true, 1.0, 0, 0, 5.0, 0.002};
    AdNetworkSettings rewardedVideo{true, 1.5, 0, 0, 15.0, 0.01};
    AdNetworkSettings banner{true, 0.5, 0, 0, 5.0, 0.0002};
    AdNetworkSettings appOpen{true, 1.0, 0, 0, 5.0, 0.003};
    /// The mediation application key: 9 hexadecimal characters. Never logged or shown.
    Secret mediationAppKey;
    /// The ad-unit id the app-open ad client serves (account part / unit part).
    std::string appOpenAdUnitId = "trapline-0000000000000001/0000000001";
    ConsentSettings consent;
    AnalyticsSettings analytics;
    RemoteSettingsSource remoteSettings;
    /// Address the banner's connectivity probe fetches (http:// or a file path).
    std::string probeAddress = "http://example.com/";
    /// Seconds before a network request (remote settings, probe) gives up.
    double networkTimeout = 10.0;
    /// The app's package identifier, carried by the store page link.
    std::string packageId = "io.trapline.game";
    /// The store page of the app.
    std::string storePageLink = "market://details?id=io.trapline.game";

    /// Reads a settings file; fields left out keep their defaults. Relative
    /// paths inside are taken from the file's folder. Throws ServiceSettingsError.
    static ServiceSettings load(const std::filesystem::path& file);
    /// Parses settings text; `source` names it in errors, `baseDir` anchors relative paths.
    static ServiceSettings parse(const std::string& text, const std::string& source,
                                 const std::filesystem::path& baseDir);
    /// Where remote values come from: `remoteSettings.address`, else the values file.
    const std::string& remoteSettingsAddress() const;
    /// The settings as JSON text with the mediation key redacted.
    std::string describe() const;
};

/// A mediation key is 9 hexadecimal characters.
bool isValidMediationKey(const std::string& key);

}  // namespace platform
