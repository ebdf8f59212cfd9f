/*
 * Keeps ads loaded and carries their results from the mediation client's thread to the main
 * thread. start() registers the handler, starts the client and requests the first loads.
 * OnNotification then sets atomic flags for closed ads, which update() consumes by running the
 * stored continuations and loading the next ad. Failed loads come back through retryLater, which
 * posts to the main thread and invokes the load method after a delay. The continuations are not
 * atomic, so they may be touched only on the main thread.
 */
#include "game/services/iron_source_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/service_hub.h"
#include "game/services/velko_bridge.h"

// The three load methods are invoked by name from retryLater, so these strings must match the ones
// chosen in OnNotification.
TRAPLINE_REGISTER(IronSourceManager) {
    t.method("LoadInterstitial", &IronSourceManager::LoadInterstitial);
    t.method("LoadRewardedVideo", &IronSourceManager::LoadRewardedVideo);
    t.method("LoadBanner", &IronSourceManager::LoadBanner);
    t.method("ShowBanner", &IronSourceManager::ShowBanner);
    t.method("HiddenBanner", &IronSourceManager::HiddenBanner);
}

namespace {

// A full-screen ad takes the app away; no app-open ad on the way back.
void blockAppOpenOnReturn() {
    if (VelkoBridge* bridge = VelkoBridge::instance.get()) bridge->isCanShowAOAWhenBackToGame = false;
}

// Moves the actions out and leaves the member empty before they run, so an action that shows
// another ad can store a new continuation without it being overwritten.
Continuation take(Continuation& c) { return std::exchange(c, {}); }

}  // namespace

platform::AdMediationClient* IronSourceManager::client() const {
    // Null without a hub, so in a world without services the operations do nothing and the show
    // calls return false.
    return hub_ ? &hub_->services().adMediation() : nullptr;
}

// ---------------------------------------------------------------- start

void IronSourceManager::start() {
    hub_ = ServiceHub::of(world());
    if (!hub_) {
        eng::log::error("IronSourceManager: this world runs without services");
        return;
    }
    queue_ = &world().mainThread();
    // Created before the handler below, which copies it; the copy keeps the gate alive even after
    // the component is destroyed.
    gate_ = std::make_shared<ThreadGate<IronSourceManager>>(this);
    platform::AdMediationClient& ads = *client();
    ads.validateIntegration();
    eng::log::info("Mediation SDK version " + ads.sdkVersion());
    // The client wants its handler before it starts.
    ads.setNotificationHandler([gate = gate_](const platform::AdNotification& n) {
        // The notification is captured by reference and belongs to the caller, so work that is
        // posted for later must carry its own copies.
        gate->enter([&n](IronSourceManager& m) { m.OnNotification(n); });
    });
    ads.initialize(hub_->settings().mediationAppKey);
    hub_->onAppPause(*this, [this](bool paused) { OnApplicationPause(paused); });
    ads.loadInterstitial();
    ads.loadRewardedVideo();
    ads.loadBanner(platform::BannerSize::Adaptive, platform::BannerPosition::Bottom);
    // Hidden right after the load request, so that the banner waits for ShowBanner.
    ads.hideBanner();
}

void IronSourceManager::onDestroy() {
    // No gate means that start() found no hub or has not run, so no handler was set.
    if (!gate_) return;
    // Closed before the handler is removed, so that a notification already on its way meets a
    // closed gate.
    gate_->close();
    if (ServiceHub* hub = ServiceHub::of(world())) hub->services().adMediation().setNotificationHandler(nullptr);
}

// ---------------------------------------------------------------- every frame

void IronSourceManager::update() {
    // exchange reads and clears in one step; with a separate read and write, a close arriving
    // between them would be lost.
    if (interClosedFlag.exchange(false)) {
        RunContinuation(take(onInterClose));
        LoadInterstitial();
    }
    if (rewardClosedFlag.exchange(false)) {
        // Read after rewardClosedFlag, the reverse of the order in which OnNotification sets the
        // two, so a close seen here has its result with it.
        const bool completed = rewardCompletedFlag.exchange(false);
        // Both continuations are taken though only one runs; the other is dropped and cannot run
        // for a later video.
        Continuation done = take(rvCompletetd);
        Continuation failed = take(rvFailed);
        RunContinuation(completed ? done : failed);
        LoadRewardedVideo();
    }
}

// ---------------------------------------------------------------- operations

bool IronSourceManager::ShowInterstitial(Continuation onClose) {
    // Cleared before the new continuation is stored, so a close left over from an earlier ad
    // cannot trigger it.
    interClosedFlag = false;
    onInterClose = std::move(onClose);
    platform::AdMediationClient* ads = client();
    if (ads && ads->isInterstitialReady()) {
        eng::log::info("Showing");
        blockAppOpenOnReturn();
        ads->showInterstitial();
        return true;
    }
    eng::log::info("Ad not ready");
    // Asks for a load so that a later call may find an ad; this call still returns false.
    LoadInterstitial();
    return false;
}

bool IronSourceManager::isReadyInter() const {
    platform::AdMediationClient* ads = client();
    return ads && ads->isInterstitialReady();
}

bool IronSourceManager::ShowReward(Continuation onCompleted, Continuation onFailed) {
    rewardClosedFlag = false;
    rewardCompletedFlag = false;
    rvCompletetd = std::move(onCompleted);
    rvFailed = std::move(onFailed);
    platform::AdMediationClient* ads = client();
    if (ads && ads->isRewardedVideoAvailable()) {
        eng::log::info("Showing");
        blockAppOpenOnReturn();
        ads->showRewardedVideo();
        return true;
    }
    eng::log::info("Ad not ready");
    LoadRewardedVideo();
    // Nothing showed, so nothing may run later either.
    rvCompletetd.clear();
    rvFailed.clear();
    return false;
}

void IronSourceManager::ShowBanner() {
    if (auto* ads = client()) ads->displayBanner();
}

void IronSourceManager::HiddenBanner() {
    if (auto* ads = client()) ads->hideBanner();
}

void IronSourceManager::LoadInterstitial() {
    if (auto* ads = client()) ads->loadInterstitial();
}

void IronSourceManager::LoadRewardedVideo() {
    if (auto* ads = client()) ads->loadRewardedVideo();
}

void IronSourceManager::LoadBanner() {
    if (auto* ads = client()) ads->loadBanner(platform::BannerSize::Adaptive, platform::BannerPosition::Bottom);
}

void IronSourceManager::OnApplicationPause(bool paused) {
    if (auto* ads = client()) ads->setAppPaused(paused);
}

// ---------------------------------------------------------------- notifications

void IronSourceManager::retryLater(const char* method, float attempts) {
    // 2, 4, 8, 16, 32, then 64 s of game time between attempts.
    const float delay = std::pow(2.0f, std::min(6.0f, attempts));
    // Hops to the main thread because invoke acts on the component. The task keeps only the
    // pointer in method, so callers must pass string literals, which live as long as the program.
    queue_->post([gate = gate_, method, delay] {
        gate->enter([&](IronSourceManager& m) { m.invoke(method, delay); });
    });
}

// Runs on the client's thread, so it leaves the continuations alone and passes work on through
// atomic fields and the queue.
void IronSourceManager::OnNotification(const platform::AdNotification& n) {
    using platform::AdEvent;
    using platform::AdKind;
    const std::string what = std::string(platform::toString(n.kind)) + " " + platform::toString(n.event);
    switch (n.event) {
        case AdEvent::Ready:
            // Back to 0, so the next failed load waits 2 seconds again. Kinds other than the two
            // named count as banner.
            if (n.kind == AdKind::Interstitial) retryAttemptInter = 0;
            else if (n.kind == AdKind::RewardedVideo) retryAttemptReward = 0;
            else retryAttemptBanner = 0;
            eng::log::info(what);
            return;
        case AdEvent::LoadFailed: {
            eng::log::info(what + ": " + n.error.message);
            AtomicField<float>& attempts = n.kind == AdKind::Interstitial    ? retryAttemptInter
                                           : n.kind == AdKind::RewardedVideo ? retryAttemptReward
                                                                             : retryAttemptBanner;
            // Raised before the delay is worked out: the first failure makes it 1 and waits 2^1 =
            // 2 seconds, the sixth waits 2^6 = 64, and the seventh is capped at 64 as well.
            attempts = attempts + 1;
            retryLater(n.kind == AdKind::Interstitial    ? "LoadInterstitial"
                       : n.kind == AdKind::RewardedVideo ? "LoadRewardedVideo"
                                                         : "LoadBanner",
                       attempts);
            return;
        }
        case AdEvent::ShowFailed:
            eng::log::info(what + ": " + n.error.message);
            if (n.kind == AdKind::Interstitial) {
                // An interstitial that fails to show counts as closed, so onInterClose still runs.
                // PacingCountdown needs this, as it has frozen the game and waits for that call to
                // set the time scale back.
                interClosedFlag = true;
            } else if (n.kind == AdKind::RewardedVideo) {
                // Posted, as the component's load methods otherwise run on the main thread.
                queue_->post([gate = gate_] { gate->enter([](IronSourceManager& m) { m.LoadRewardedVideo(); }); });
            }
            return;
        case AdEvent::Closed:
            eng::log::info(what);
            if (n.kind == AdKind::Interstitial) {
                interClosedFlag = true;
            } else if (n.kind == AdKind::RewardedVideo) {
                // A closed video always counts as completed; set before the flag the frame reads.
                rewardCompletedFlag = true;
                rewardClosedFlag = true;
            }
            return;
        case AdEvent::Impression:
            if (hub_) {
                const platform::ImpressionData& i = n.impression;
                hub_->services().analytics().logEvent("ad_impression", {{"ad_platform", "Iron"},
                                                                        {"ad_source", i.adNetwork},
                                                                        {"ad_unit_name", i.adUnit},
                                                                        {"ad_format", i.allData()},
                                                                        {"value", i.revenue},
                                                                        {"currency", "USD"}});
            }
            return;
        case AdEvent::Opened:
        case AdEvent::ShowSucceeded:
        case AdEvent::Clicked:
        // Rewarded is only logged; a video's result is set when it closes.
        case AdEvent::Rewarded:
            eng::log::info(what);
            return;
    }
}
