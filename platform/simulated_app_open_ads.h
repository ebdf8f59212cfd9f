#pragma once
// App-open ads from a simulated network (fill, latency, failures and length
// from the settings' appOpen entry). Only the configured ad-unit id fills.
#include <memory>
#include <mutex>

#include "engine/core/clock.h"
#include "platform/app_open_ad_client.h"
#include "platform/delivery_worker.h"
#include "platform/fullscreen_presenter.h"
#include "platform/service_settings.h"

namespace platform {

class SimulatedAppOpenAds final : public AppOpenAdClient {
public:
    /// The class name reported as the adapter that served the ad.
    static constexpr const char* kAdapterClassName = "platform.SimulatedAppOpenAdapter";

    SimulatedAppOpenAds(const eng::Clock& clock, const ServiceSettings& settings, FullscreenPresenter& presenter);
    ~SimulatedAppOpenAds() override;

    void initialize(std::function<void()> done) override;
    void setRaiseEventsOnMainThread(bool onMainThread) override { events_.setDeliverOnCaller(onMainThread); }
    void setPauseAppWhileAdShows(bool pause) override { pauseAppWhileAdShows_ = pause; }
    bool pauseAppWhileAdShows() const { return pauseAppWhileAdShows_; }
    void load(const std::string& adUnitId, const AdRequest& request, LoadDone done) override;
    void pump() override { events_.pump(); }

private:
    class Ad;
    friend class Ad;

    const AdNetworkSettings network_;
    const std::string adUnitId_;
    FullscreenPresenter& presenter_;
    std::mutex mutex_;
    int loadAttempts_ = 0;
    int showAttempts_ = 0;
    int served_ = 0;
    bool pauseAppWhileAdShows_ = false;
    // Ads check it, so an ad kept past its client never calls into it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    DeliveryWorker events_;
};

}  // namespace platform
