#pragma once
// Starts the analytics and remote-settings clients, fetches the remote
// settings once per process start and writes them into the bridge's persisted
// settings. Lives on the bridge's object.
#include <string>

#include "engine/core/type_registry.h"
#include "game/services/atomic_field.h"
#include "game/services/thread_gate.h"
#include "platform/analytics_client.h"
#include "platform/remote_settings_client.h"

namespace eng {
class MainThreadQueue;
}
class ServiceHub;

class AnalyticsManager : public eng::Component {
    TRAPLINE_COMPONENT(AnalyticsManager)
public:
    /// The last dependency-check status (platform::DependencyStatus as a number);
    /// 7 until the check answers, which is no status.
    AtomicField<int> dependencyStatus{7};

    /// Copy of the remote "game_rate_dialog"; "RateType", default 0.
    static int RateType();
    static void RateType(int value);

    void LogGameEvent(const std::string& eventName);
    std::string GetConfigData(const std::string& name);
    void FetchDataAsync();
    void FetchComplete(platform::FetchOutcome outcome);
    void GetData();

    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager& o) : eng::Component(o), dependencyStatus(7) {}

    void start() override;
    void onDestroy() override;

private:
    // Runs on the analytics client's thread.
    void OnDependencies(platform::DependencyStatus status);

    ServiceHub* hub_ = nullptr;
    eng::MainThreadQueue* queue_ = nullptr;
    ThreadGatePtr<AnalyticsManager> gate_;
};
