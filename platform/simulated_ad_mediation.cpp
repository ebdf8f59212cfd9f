/*
 * Plays the part of an ad network for interstitials, rewarded videos and one banner, turning
 * requests into notifications for a single handler. Each kind has a slot that goes from loading to
 * ready, and a full-screen show empties it again. Loads and notifications are queued on the
 * delivery worker, while full-screen ads go through the shared presenter, whose callback leads to
 * closed(). The mutex guards the slots, the handler and the banner flags. A load can succeed only
 * after initialize() has accepted a key.
 */
#include "platform/simulated_ad_mediation.h"

#include "engine/core/log.h"

namespace platform {
namespace {

constexpr const char* kNetwork = "trapline_sim";

PresentationKind presentationOf(AdKind kind) {
    return kind == AdKind::RewardedVideo ? PresentationKind::RewardedVideo : PresentationKind::Interstitial;
}

AdNotification notice(AdEvent event, AdKind kind) {
    AdNotification n;
    n.event = event;
    n.kind = kind;
    return n;
}

const char* unitOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded_video";
        case AdKind::Banner: return "banner";
    }
    return "?";
}

}  // namespace

SimulatedAdMediation::SimulatedAdMediation(const eng::Clock& clock, const ServiceSettings& settings,
                                           FullscreenPresenter& presenter)
    : presenter_(presenter), worker_(clock) {
    slot(AdKind::Interstitial).network = settings.interstitial;
    slot(AdKind::RewardedVideo).network = settings.rewardedVideo;
    slot(AdKind::Banner).network = settings.banner;
}

void SimulatedAdMediation::setNotificationHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string SimulatedAdMediation::sdkVersion() const { return "trapline-sim 1.0"; }

void SimulatedAdMediation::validateIntegration() {
    eng::log::info("Ad mediation integration: simulated networks for interstitial, rewarded video and banner");
}

bool SimulatedAdMediation::initialize(const Secret& appKey) {
    // The key itself never appears in any message.
    const bool valid = isValidMediationKey(appKey.reveal());
    {
        std::lock_guard lock(mutex_);
        initialised_ = valid;
    }
    if (valid) {
        eng::log::info("Ad mediation initialised");
    } else {
        eng::log::error("Ad mediation: the application key is missing or not 9 hexadecimal characters");
    }
    return valid;
}

// Takes no lock before queueing, because load() and show() call it while they hold mutex_. The
// handler is looked up at delivery, so a newly set one also gets older notifications. It is called
// after the lock ends, so it may call load() or show() itself.
void SimulatedAdMediation::notifyLater(AdNotification n) {
    const std::weak_ptr<char> alive = alive_;
    worker_.schedule(0, [this, alive, n = std::move(n)](double stamp) mutable {
        if (!alive.lock()) return;
        n.stamp = stamp;
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (handler) handler(n);
    });
}

void SimulatedAdMediation::load(AdKind kind) {
    std::lock_guard lock(mutex_);
    Slot& s = slot(kind);
    if (!initialised_) {
        AdNotification n = notice(AdEvent::LoadFailed, kind);
        n.error = {AdErrorCode::NotInitialised, "The mediation client is not initialised"};
        notifyLater(std::move(n));
        return;
    }
    // One load at a time; a loaded ad stays until it is shown.
    if (s.loading || s.ready) return;
    s.loading = true;
    // Counted before the fill check, so a NoFill uses up an attempt too. With loadFailures at 2
    // and fill on, attempts 1 and 2 end in NetworkError and attempt 3 brings an ad. The queued
    // call below just delivers this outcome.
    const int attempt = ++s.loadAttempts;
    AdNotification n = notice(AdEvent::Ready, kind);
    if (!s.network.fill) {
        n.event = AdEvent::LoadFailed;
        n.error = {AdErrorCode::NoFill, "No fill"};
    } else if (attempt <= s.network.loadFailures) {
        n.event = AdEvent::LoadFailed;
        n.error = {AdErrorCode::NetworkError, "Network error (simulated)"};
    }
    const int generation = s.generation;
    worker_.schedule(s.network.loadLatency, [this, kind, generation, n](double stamp) mutable {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            Slot& s = slot(kind);
            // A banner load queued at generation 0 finds the slot at 1 after destroyBanner(), and
            // is dropped without a notification or a change to the flags.
            if (s.generation != generation) return;
            s.loading = false;
            if (n.event == AdEvent::Ready) {
                s.ready = true;
                if (kind == AdKind::Banner) {
                    bannerImpressionSent_ = false;
                    bannerImpressionLocked();
                }
            }
            handler = handler_;
        }
        n.stamp = stamp;
        if (handler) handler(n);
    });
}

bool SimulatedAdMediation::ready(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return slot(kind).ready;
}

// Takes no lock: callers hold mutex_, and a std::mutex must not be locked twice by one thread.
ImpressionData SimulatedAdMediation::impression(AdKind kind, const std::string& placement) const {
    return {kNetwork, unitOf(kind), placement, "estimated", slot(kind).network.revenue};
}

void SimulatedAdMediation::show(AdKind kind, const std::string& placement) {
    AdNotification failed = notice(AdEvent::ShowFailed, kind);
    failed.placement = placement;
    double duration = 0;
    {
        std::lock_guard lock(mutex_);
        Slot& s = slot(kind);
        if (!s.ready) {
            failed.error = {AdErrorCode::NotReady, "No ad loaded"};
            notifyLater(std::move(failed));
            return;
        }
        // Comes before the ad is used up, so a show refused here leaves the ad ready for another
        // try.
        if (presenter_.presenting()) {
            failed.error = {AdErrorCode::AlreadyShowing, "Another full-screen ad or form is showing"};
            notifyLater(std::move(failed));
            return;
        }
        // The ad is used up whether or not it shows.
        s.ready = false;
        // With showFailures at 1, the first show to get this far fails and its ad is gone; the
        // next ad loaded can open.
        if (++s.showAttempts <= s.network.showFailures) {
            failed.error = {AdErrorCode::ShowFailed, "Show failed (simulated)"};
            notifyLater(std::move(failed));
            return;
        }
        duration = s.network.duration;
        // Queued before presenting: a presenter with its own loop closes the ad inside present().
        AdNotification n = notice(AdEvent::Opened, kind);
        n.placement = placement;
        notifyLater(n);
        if (kind == AdKind::Interstitial) {
            n.event = AdEvent::ShowSucceeded;
            notifyLater(n);
        }
        n.event = AdEvent::Impression;
        n.impression = impression(kind, placement);
        notifyLater(n);
    }
    const std::weak_ptr<char> alive = alive_;
    // Called with mutex_ released, since a presenter that runs the ad inside this call would
    // otherwise hold up deliveries that need the lock until the ad closes.
    presenter_.present({presentationOf(kind), duration},
                       [this, alive, kind, placement](const PresentationResult& result) {
                           if (alive.lock()) closed(kind, placement, result);
                       });
}

// Queues the end of an ad in a fixed order: a clicked rewarded video that ran to its end gives
// Clicked, Rewarded, Closed, and one closed early without a click gives just Closed.
void SimulatedAdMediation::closed(AdKind kind, const std::string& placement, const PresentationResult& result) {
    AdNotification n = notice(AdEvent::Clicked, kind);
    n.placement = placement;
    if (result.clicked) notifyLater(n);
    if (kind == AdKind::RewardedVideo && result.ranToEnd) {
        n.event = AdEvent::Rewarded;
        notifyLater(n);
    }
    n.event = AdEvent::Closed;
    notifyLater(n);
}

void SimulatedAdMediation::loadBanner(BannerSize, BannerPosition position) {
    {
        std::lock_guard lock(mutex_);
        bannerPosition_ = position;
    }
    // Runs after the lock above has ended, because load() locks mutex_ itself. The new position
    // holds even when load() returns early because a banner is already loaded.
    load(AdKind::Banner);
}

// The ad's arrival and displayBanner() can come in either order, so both call this with mutex_
// held and the later one sends the impression. The sent flag keeps a hide and another display from
// counting the same ad twice.
void SimulatedAdMediation::bannerImpressionLocked() {
    if (!bannerDisplayed_ || !slot(AdKind::Banner).ready || bannerImpressionSent_) return;
    bannerImpressionSent_ = true;
    AdNotification n = notice(AdEvent::Impression, AdKind::Banner);
    n.impression = impression(AdKind::Banner, {});
    notifyLater(std::move(n));
}

void SimulatedAdMediation::displayBanner() {
    std::lock_guard lock(mutex_);
    bannerDisplayed_ = true;
    bannerImpressionLocked();
}

void SimulatedAdMediation::hideBanner() {
    std::lock_guard lock(mutex_);
    bannerDisplayed_ = false;
}

void SimulatedAdMediation::destroyBanner() {
    std::lock_guard lock(mutex_);
    Slot& s = slot(AdKind::Banner);
    // Makes a load under way stale; clearing loading as well lets a new load start at once instead
    // of waiting for the old one.
    ++s.generation;
    s.loading = false;
    s.ready = false;
    bannerDisplayed_ = false;
}

bool SimulatedAdMediation::bannerVisible() const {
    std::lock_guard lock(mutex_);
    return bannerDisplayed_ && slot(AdKind::Banner).ready;
}

BannerPosition SimulatedAdMediation::bannerPosition() const {
    std::lock_guard lock(mutex_);
    return bannerPosition_;
}

void SimulatedAdMediation::setAppPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool SimulatedAdMediation::appPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

}  // namespace platform
