#pragma once
// Analytics recorded to DATA/events.jsonl: one JSON object per line,
//   {"name":"ad_impression","params":[["valuemicros",1200],["currency","USD"]]}
// Parameters are [name, value] pairs, so their order survives any JSON
// reader; integers are written without a decimal point, doubles with one.
// Each line is flushed as it is written.
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/core/clock.h"
#include "platform/analytics_client.h"
#include "platform/delivery_worker.h"

namespace platform {

class JsonlAnalytics final : public AnalyticsClient {
public:
    /// The event name of logAppOpen().
    static constexpr const char* kAppOpenEvent = "app_open";

    /// `available` false: the check reports Unavailable and nothing is written.
    /// `checkLatency`: seconds the dependency check takes.
    JsonlAnalytics(const eng::Clock& clock, const std::filesystem::path& dataDir, bool available,
                   double checkLatency);
    ~JsonlAnalytics() override;

    void checkDependencies(DependencyDone done) override;
    void logEvent(std::string_view name, const std::vector<EventParam>& params = {}) override;
    void logAppOpen() override { logEvent(kAppOpenEvent); }
    void pump() override { worker_.pump(); }

private:
    const bool available_;
    const double checkLatency_;
    std::mutex fileMutex_;
    std::FILE* file_ = nullptr;
    DeliveryWorker worker_;
};

/// One events.jsonl line (without the line break).
std::string eventLine(std::string_view name, const std::vector<EventParam>& params);

}  // namespace platform
