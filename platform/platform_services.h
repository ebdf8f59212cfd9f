#pragma once
// Every service client of one run, built from the settings, behind the
// interfaces a phone build fills with the vendors' SDKs. pump() runs each
// client's due deliveries in a fixed order; call it once a frame just
// before the main-thread queue is drained.
#include <filesystem>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/main_thread_queue.h"
#include "platform/ad_mediation_client.h"
#include "platform/analytics_client.h"
#include "platform/app_open_ad_client.h"
#include "platform/consent_client.h"
#include "platform/fullscreen_presenter.h"
#include "platform/remote_settings_client.h"
#include "platform/service_settings.h"
#include "platform/thread_stops.h"
#include "platform/web_fetch.h"

namespace platform {

class PlatformServices {
public:
    /// `dataDir`: where events.jsonl and consent.json go.
    PlatformServices(const eng::Clock& clock, const ServiceSettings& settings, FullscreenPresenter& presenter,
                     eng::MainThreadQueue& queue, const std::filesystem::path& dataDir);
    ~PlatformServices();

    const ServiceSettings& settings() const { return settings_; }
    FullscreenPresenter& presenter() { return presenter_; }
    AdMediationClient& adMediation() { return *adMediation_; }
    AppOpenAdClient& appOpenAds() { return *appOpenAds_; }
    ConsentClient& consent() { return *consent_; }
    AnalyticsClient& analytics() { return *analytics_; }
    RemoteSettingsClient& remoteSettings() { return *remoteSettings_; }
    WebFetch& webFetch() { return *webFetch_; }

    void pump();

private:
    ThreadStops stops_;  // first made, last gone: every client's threads are in it
    const ServiceSettings settings_;
    FullscreenPresenter& presenter_;
    std::unique_ptr<AnalyticsClient> analytics_;
    std::unique_ptr<RemoteSettingsClient> remoteSettings_;
    std::unique_ptr<ConsentClient> consent_;
    std::unique_ptr<AppOpenAdClient> appOpenAds_;
    std::unique_ptr<AdMediationClient> adMediation_;
    std::unique_ptr<WebFetch> webFetch_;
};

}  // namespace platform
