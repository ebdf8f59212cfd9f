#pragma once
// Drives the ad-mediation client: keeps one interstitial and one rewarded
// video loaded, retries failed loads with growing delays, and runs the close
// continuations of full-screen ads from its every-frame step, on the main
// thread. The client's notifications arrive on its own thread and only set
// flags and counters, schedule loads and log.
#include <string>

#include "engine/core/type_registry.h"
#include "game/services/atomic_field.h"
#include "game/services/continuation.h"
#include "game/services/thread_gate.h"
#include "platform/ad_mediation_client.h"

namespace eng {
class MainThreadQueue;
}
class ServiceHub;

class IronSourceManager : public eng::Component {
    TRAPLINE_COMPONENT(IronSourceManager)
public:
    /// Failed loads since the last successful one, per kind.
    AtomicField<float> retryAttemptInter;
    AtomicField<float> retryAttemptReward;
    AtomicField<float> retryAttemptBanner;
    /// An interstitial closed (or failed to show) and onInterClose is due.
    AtomicField<bool> interClosedFlag;
    Continuation onInterClose;
    /// A rewarded video closed and its result is due.
    AtomicField<bool> rewardClosedFlag;
    AtomicField<bool> rewardCompletedFlag;
    Continuation rvCompletetd;
    Continuation rvFailed;

    bool ShowInterstitial(Continuation onClose);
    bool isReadyInter() const;
    bool ShowReward(Continuation onCompleted, Continuation onFailed);
    void ShowBanner();
    void HiddenBanner();

    // Load requests (the retries call them by name after their delay).
    void LoadInterstitial();
    void LoadRewardedVideo();
    void LoadBanner();
    /// Passed on to the mediation client.
    void OnApplicationPause(bool paused);

    IronSourceManager() = default;
    /// Authored state only: a copy starts with no flags, counters or continuations.
    IronSourceManager(const IronSourceManager& o) : eng::Component(o) {}

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // Runs on the mediation client's thread.
    void OnNotification(const platform::AdNotification& n);
    void retryLater(const char* method, float attempts);
    platform::AdMediationClient* client() const;

    ServiceHub* hub_ = nullptr;
    eng::MainThreadQueue* queue_ = nullptr;
    ThreadGatePtr<IronSourceManager> gate_;
};
