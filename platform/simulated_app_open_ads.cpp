/*
 * Serves app-open ads for one configured ad unit and plays them through the shared presenter.
 * load() decides the outcome at once and queues it for the load latency; a success hands out an
 * Ad, which can be shown once. The Ad goes back to its client for the presenter, the show count
 * and the event queue, and watches the client's alive_ token because it may be kept longer than
 * the client. Handlers are called from queued events.
 */
#include "platform/simulated_app_open_ads.h"

#include <atomic>
#include <cmath>

namespace platform {

class SimulatedAppOpenAds::Ad final : public AppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(SimulatedAppOpenAds& owner, ResponseInfo info) : owner_(owner), alive_(owner.alive_), info_(std::move(info)) {}

    void setHandlers(AppOpenAdHandlers handlers) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(handlers);
    }
    bool canShow() const override { return !shown_ && !destroyed_ && !alive_.expired(); }
    void destroy() override { destroyed_ = true; }
    ResponseInfo responseInfo() const override { return info_; }

    void show() override {
        // Failure events go through the client's queue, so once the client is gone there is
        // nothing to report them with.
        if (alive_.expired()) return;
        if (!canShow()) {
            raiseFailed({AdErrorCode::NotReady, "The ad was already shown or destroyed"});
            return;
        }
        if (owner_.presenter_.presenting()) {
            raiseFailed({AdErrorCode::AlreadyShowing, "Another full-screen ad or form is showing"});
            return;
        }
        // Set before the failure count is checked, so an ad whose show fails is used up too.
        shown_ = true;
        int attempt = 0;
        {
            std::lock_guard lock(owner_.mutex_);
            // Counted per client, not per ad: with showFailures at 1, the first ad shown fails and
            // the second one opens.
            attempt = ++owner_.showAttempts_;
        }
        if (attempt <= owner_.network_.showFailures) {
            raiseFailed({AdErrorCode::ShowFailed, "Show failed (simulated)"});
            return;
        }
        // Raised in this order: opened, impression, paid; closed when the presenter ends it.
        raise([](const AppOpenAdHandlers& h) { if (h.opened) h.opened(); });
        raise([](const AppOpenAdHandlers& h) { if (h.impression) h.impression(); });
        // The value is in millionths, so a revenue of 0.0125 becomes 12500; rounding keeps a
        // product just under a whole number from losing one.
        const PaidValue paid{std::llround(owner_.network_.revenue * 1e6), "USD", PaidPrecision::Estimated};
        raise([paid](const AppOpenAdHandlers& h) { if (h.paid) h.paid(paid); });
        // Held weakly, so an ad that its holder lets go of while it shows raises neither clicked
        // nor closed.
        const std::weak_ptr<Ad> self = weak_from_this();
        owner_.presenter_.present({PresentationKind::AppOpenAd, owner_.network_.duration},
                                  [self](const PresentationResult& result) {
                                      const auto ad = self.lock();
                                      if (!ad || ad->alive_.expired()) return;
                                      if (result.clicked) {
                                          ad->raise([](const AppOpenAdHandlers& h) { if (h.clicked) h.clicked(); });
                                      }
                                      ad->raise([](const AppOpenAdHandlers& h) { if (h.closed) h.closed(); });
                                  });
    }

private:
    // Handlers are looked up at delivery, and destroy() silences events already queued. They are
    // copied first, so they run with mutex_ free and may call setHandlers(). weak_from_this()
    // needs the ad to be owned by a shared_ptr, which is how load() makes it.
    template <class Call>
    void raise(Call call) {
        const std::weak_ptr<Ad> self = weak_from_this();
        owner_.events_.schedule(0, [self, call](double) {
            const auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            AppOpenAdHandlers handlers;
            {
                std::lock_guard lock(ad->mutex_);
                handlers = ad->handlers_;
            }
            call(handlers);
        });
    }
    void raiseFailed(const AdError& error) {
        raise([error](const AppOpenAdHandlers& h) { if (h.failedToOpen) h.failedToOpen(error); });
    }

    SimulatedAppOpenAds& owner_;
    std::weak_ptr<char> alive_;
    const ResponseInfo info_;
    std::mutex mutex_;
    AppOpenAdHandlers handlers_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

SimulatedAppOpenAds::SimulatedAppOpenAds(const eng::Clock& clock, const ServiceSettings& settings,
                                         FullscreenPresenter& presenter)
    : network_(settings.appOpen), adUnitId_(settings.appOpenAdUnitId), presenter_(presenter),
      events_(clock, /*deliverOnCaller=*/true) {}

SimulatedAppOpenAds::~SimulatedAppOpenAds() = default;

void SimulatedAppOpenAds::initialize(std::function<void()> done) {
    events_.schedule(0, [done = std::move(done)](double) {
        if (done) done();
    });
}

void SimulatedAppOpenAds::load(const std::string& adUnitId, const AdRequest&, LoadDone done) {
    std::optional<AdError> error;
    int served = 0;
    {
        std::lock_guard lock(mutex_);
        // A wrong ad unit never reaches the network, so it is not a counted attempt.
        if (adUnitId != adUnitId_) {
            error = AdError{AdErrorCode::InvalidRequest, "Unknown ad unit id " + adUnitId};
        } else if (!network_.fill) {
            error = AdError{AdErrorCode::NoFill, "No fill"};
        } else if (++loadAttempts_ <= network_.loadFailures) {
            error = AdError{AdErrorCode::NetworkError, "Network error (simulated)"};
        } else {
            // With fill on and loadFailures at 1, the first counted load fails and the second is
            // served as sim-app-open-1, since served_ counts successes alone.
            served = ++served_;
        }
    }
    const std::weak_ptr<char> alive = alive_;
    events_.schedule(network_.loadLatency, [this, alive, error, served, done = std::move(done)](double) {
        // Checked before the Ad is made, because its constructor reads from the client.
        if (alive.expired() || !done) return;
        if (error) {
            done(nullptr, error);
            return;
        }
        done(std::make_shared<Ad>(*this, ResponseInfo{"sim-app-open-" + std::to_string(served), kAdapterClassName}),
             std::nullopt);
    });
}

}  // namespace platform
