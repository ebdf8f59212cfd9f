#pragma once
// The mediation client run against simulated networks whose fill, latency
// and failures come from the service settings. Outcomes are decided by a
// count of attempts per kind, never by a random draw, so a headless run
// repeats exactly.
#include <memory>
#include <mutex>

#include "engine/core/clock.h"
#include "platform/ad_mediation_client.h"
#include "platform/delivery_worker.h"
#include "platform/fullscreen_presenter.h"
#include "platform/service_settings.h"

namespace platform {

class SimulatedAdMediation final : public AdMediationClient {
public:
    SimulatedAdMediation(const eng::Clock& clock, const ServiceSettings& settings, FullscreenPresenter& presenter);

    void setNotificationHandler(Handler handler) override;
    std::string sdkVersion() const override;
    void validateIntegration() override;
    bool initialize(const Secret& appKey) override;

    void loadInterstitial() override { load(AdKind::Interstitial); }
    bool isInterstitialReady() const override { return ready(AdKind::Interstitial); }
    void showInterstitial(const std::string& placement = {}) override { show(AdKind::Interstitial, placement); }

    void loadRewardedVideo() override { load(AdKind::RewardedVideo); }
    bool isRewardedVideoAvailable() const override { return ready(AdKind::RewardedVideo); }
    void showRewardedVideo(const std::string& placement = {}) override { show(AdKind::RewardedVideo, placement); }

    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    bool bannerVisible() const override;
    BannerPosition bannerPosition() const override;

    void setAppPaused(bool paused) override;
    bool appPaused() const;
    void pump() override { worker_.pump(); }

private:
    struct Slot {
        AdNetworkSettings network;
        bool loading = false;
        bool ready = false;
        int loadAttempts = 0;
        int showAttempts = 0;
        // A destroyed banner ignores the load that was under way.
        int generation = 0;
    };

    void load(AdKind kind);
    bool ready(AdKind kind) const;
    void show(AdKind kind, const std::string& placement);
    void closed(AdKind kind, const std::string& placement, const PresentationResult& result);
    void notifyLater(AdNotification n);
    void bannerImpressionLocked();
    ImpressionData impression(AdKind kind, const std::string& placement) const;
    Slot& slot(AdKind kind) { return slots_[static_cast<int>(kind)]; }
    const Slot& slot(AdKind kind) const { return slots_[static_cast<int>(kind)]; }

    FullscreenPresenter& presenter_;
    mutable std::mutex mutex_;
    Slot slots_[3];
    Handler handler_;
    bool initialised_ = false;
    bool paused_ = false;
    bool bannerDisplayed_ = false;
    bool bannerImpressionSent_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    // Presenter callbacks check it, so a client gone before its ad closes is not touched.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    DeliveryWorker worker_;
};

}  // namespace platform
