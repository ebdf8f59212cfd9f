/*
 * Checks the analytics client's dependencies at start, then fetches the remote settings and copies
 * them into persisted ones. start() hands a callback to the client; OnDependencies can run on the
 * client's thread and calls FetchDataAsync, whose answer is posted to the main thread for
 * FetchComplete, which activates the values and calls GetData. The callbacks hold the shared gate
 * instead of the component, so start() has to set hub_, queue_ and gate_ before the dependency
 * check begins.
 */
#include "game/services/analytics_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/services/service_hub.h"
#include "game/services/service_text.h"
#include "game/services/velko_bridge.h"

TRAPLINE_REGISTER(AnalyticsManager) {
    t.method("LogGameEvent", &AnalyticsManager::LogGameEvent);
    t.method("FetchDataAsync", &AnalyticsManager::FetchDataAsync);
    t.method("GetData", &AnalyticsManager::GetData);
}

int AnalyticsManager::RateType() { return eng::KeyValueStore::current().getInt("RateType", 0); }
void AnalyticsManager::RateType(int value) { eng::KeyValueStore::current().setInt("RateType", value); }

void AnalyticsManager::start() {
    hub_ = ServiceHub::of(world());
    // Leaving here keeps gate_ null, which is what FetchDataAsync and onDestroy test for.
    if (!hub_) return;
    queue_ = &world().mainThread();
    gate_ = std::make_shared<ThreadGate<AnalyticsManager>>(this);
    hub_->services().analytics().checkDependencies([gate = gate_](platform::DependencyStatus status) {
        gate->enter([status](AnalyticsManager& m) { m.OnDependencies(status); });
    });
}

void AnalyticsManager::onDestroy() {
    if (gate_) gate_->close();
}

void AnalyticsManager::OnDependencies(platform::DependencyStatus status) {
    // Stored before the test, so a failed check shows in the field too, in place of the initial 7.
    dependencyStatus = static_cast<int>(status);
    if (status != platform::DependencyStatus::Available) {
        eng::log::error(std::string("Could not resolve all analytics dependencies: ") + platform::toString(status));
        return;
    }
    hub_->services().analytics().logAppOpen();
    FetchDataAsync();
}

void AnalyticsManager::LogGameEvent(const std::string& eventName) {
    // Looks the hub up on each call instead of using hub_, so it does not depend on start() having
    // run; without a hub the event is dropped.
    if (ServiceHub* hub = ServiceHub::of(world())) hub->services().analytics().logEvent(eventName);
}

std::string AnalyticsManager::GetConfigData(const std::string& name) {
    ServiceHub* hub = ServiceHub::of(world());
    return hub ? hub->services().remoteSettings().value(name) : std::string();
}

// May run on the analytics client's thread: touches only thread-safe clients.
void AnalyticsManager::FetchDataAsync() {
    if (!hub_ || !gate_) return;
    eng::log::info("Fetching data...");
    // Both captures are copies, so the callback reads no member on the client's thread; only the
    // posted task reaches the component, and it goes through the gate.
    hub_->services().remoteSettings().fetch(0, [gate = gate_, queue = queue_](platform::FetchOutcome outcome) {
        queue->post([gate, outcome] { gate->enter([outcome](AnalyticsManager& m) { m.FetchComplete(outcome); }); });
    });
}

// The outcome only picks a log line. What happens next depends on the status the client reports,
// so settings are applied for Success alone.
void AnalyticsManager::FetchComplete(platform::FetchOutcome outcome) {
    if (outcome == platform::FetchOutcome::Cancelled) eng::log::info("Fetch canceled.");
    else if (outcome == platform::FetchOutcome::Failed) eng::log::info("Fetch encountered an error.");
    else eng::log::info("Fetch completed successfully!");
    if (!hub_) return;
    platform::RemoteSettingsClient& remote = hub_->services().remoteSettings();
    const platform::FetchInfo info = remote.info();
    switch (info.status) {
        case platform::LastFetchStatus::Success:
            remote.activate();
            GetData();
            break;
        case platform::LastFetchStatus::Throttled:
            eng::log::info("Fetch throttled until " + utcText(info.throttledUntil));
            break;
        case platform::LastFetchStatus::Failure:
            eng::log::info("Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Pending:
        case platform::LastFetchStatus::NoFetchYet:
            eng::log::info("Latest Fetch call still pending.");
            break;
    }
}

namespace {

// A remote value that is not a decimal integer ends GetData where it is read.
template <class Int>
bool readWhole(const std::string& key, const std::string& text, const std::optional<Int>& parsed) {
    if (parsed) return true;
    eng::log::error("Remote setting \"" + key + "\" is not a whole number: \"" + text + "\"");
    return false;
}

}  // namespace

void AnalyticsManager::GetData() {
    auto value = [this](const char* key) { return GetConfigData(key); };
    const std::string rate = value("game_rate_dialog");
    const std::optional<int32_t> rateType = parseDecimalInt32(rate);
    if (!readWhole("game_rate_dialog", rate, rateType)) return;
    // Written before the other four are read: if "spam_ads_time_check" holds "abc", the new
    // RateType stays while none of the bridge's settings is written.
    RateType(*rateType);

    // All four are read before any is written.
    const char* keys[] = {"game_time_show_ad", "spam_ads_time_check", "to_setting_spam_ads",
                          "spam_ads_editor_time_check"};
    int64_t read[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string text = value(keys[i]);
        const std::optional<int64_t> parsed = parseDecimalInt64(text);
        if (!readWhole(keys[i], text, parsed)) return;
        read[i] = *parsed;
    }
    // The indexes follow keys: 3 is "spam_ads_editor_time_check" and 2 is "to_setting_spam_ads",
    // so reordering that array changes what these calls write. A float holds every whole number
    // only up to 16777216; 16777217 would become 16777216.
    VelkoBridge::TimeShowAds(static_cast<float>(read[0]));
    VelkoBridge::TimeShowAdsSpam(static_cast<float>(read[1]));
    VelkoBridge::TimeShowAdsSpamEditor(static_cast<float>(read[3]));
    VelkoBridge::SettingCheckSpam(static_cast<float>(read[2]));
}
