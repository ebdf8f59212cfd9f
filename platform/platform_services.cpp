/*
 * Builds the service clients from one copy of the settings, pumps them in turn and stops their
 * threads together. The caller's clock, presenter and queue must outlive this object, since
 * references to them are kept.
 */
#include "platform/platform_services.h"

#include "platform/http_remote_settings.h"
#include "platform/http_web_fetch.h"
#include "platform/jsonl_analytics.h"
#include "platform/simulated_ad_mediation.h"
#include "platform/simulated_app_open_ads.h"
#include "platform/simulated_consent.h"

namespace platform {

PlatformServices::PlatformServices(const eng::Clock& clock, const ServiceSettings& settings,
                                   FullscreenPresenter& presenter, eng::MainThreadQueue& queue,
                                   const std::filesystem::path& dataDir)
    : settings_(settings), presenter_(presenter) {
    // Opened before any client is made, because JobThread, for one, reads ThreadStops::current()
    // only in its constructor.
    const ThreadStops::Scope joining(stops_);
    analytics_ = std::make_unique<JsonlAnalytics>(clock, dataDir, settings_.analytics.available,
                                                  settings_.analytics.dependencyCheckLatency);
    remoteSettings_ =
        std::make_unique<HttpRemoteSettings>(clock, settings_.remoteSettingsAddress(), settings_.networkTimeout);
    consent_ = std::make_unique<SimulatedConsent>(clock, settings_.consent, presenter, dataDir);
    // Given the member copy, not the parameter, so a reference to the settings would stay valid
    // for the client's whole life.
    appOpenAds_ = std::make_unique<SimulatedAppOpenAds>(clock, settings_, presenter);
    adMediation_ = std::make_unique<SimulatedAdMediation>(clock, settings_, presenter);
    webFetch_ = std::make_unique<HttpWebFetch>(clock, queue, settings_.networkTimeout);
}

PlatformServices::~PlatformServices() {
    // The threads end side by side; each client's own stop then finds its thread gone or going.
    stops_.stopAll();
}

void PlatformServices::pump() {
    analytics_->pump();
    remoteSettings_->pump();
    consent_->pump();
    appOpenAds_->pump();
    adMediation_->pump();
    webFetch_->pump();
}

}  // namespace platform
