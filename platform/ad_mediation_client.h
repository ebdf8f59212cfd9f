#pragma once
// The ad-mediation client: interstitials, rewarded videos and a banner from
// several ad networks. Loads and shows are asked for from the main thread;
// every outcome comes back as a notification on the client's own thread, as
// a phone SDK delivers them, so the handler must only record and hand work
// to the main thread.
#include <functional>
#include <string>

#include "platform/ad_types.h"
#include "platform/secret.h"

namespace platform {

enum class AdKind { Interstitial, RewardedVideo, Banner };

enum class AdEvent {
    Ready,          ///< a load filled (rewarded: available)
    LoadFailed,     ///< a load did not fill (rewarded: unavailable)
    Opened,         ///< a full-screen ad is on screen
    ShowSucceeded,  ///< an interstitial's show went through
    ShowFailed,     ///< a show was asked for and nothing was shown
    Clicked,
    Rewarded,       ///< a rewarded video ran to its end
    Closed,         ///< a full-screen ad left the screen
    Impression,     ///< an ad was seen; carries revenue data
};

enum class BannerSize { Standard, Adaptive };
enum class BannerPosition { Top, Bottom };

/// Revenue data of one impression.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
    std::string precision;
    /// US dollars.
    double revenue = 0;
    /// The whole record as one JSON text.
    std::string allData() const;
};

struct AdNotification {
    AdEvent event = AdEvent::Ready;
    AdKind kind = AdKind::Interstitial;
    /// Clock time of the event, in seconds.
    double stamp = 0;
    /// LoadFailed and ShowFailed.
    AdError error;
    /// Impression.
    ImpressionData impression;
    /// Full-screen events: the placement given to the show call.
    std::string placement;
};

class AdMediationClient {
public:
    /// Runs on the client's thread, one notification at a time, in event order.
    using Handler = std::function<void(const AdNotification&)>;
    virtual ~AdMediationClient() = default;

    /// Before initialize().
    virtual void setNotificationHandler(Handler handler) = 0;
    virtual std::string sdkVersion() const = 0;
    /// Logs whether the integration is complete.
    virtual void validateIntegration() = 0;
    /// With the app's mediation key; false (and every load failing) when the key is not valid.
    virtual bool initialize(const Secret& appKey) = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial(const std::string& placement = {}) = 0;

    virtual void loadRewardedVideo() = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo(const std::string& placement = {}) = 0;

    virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    /// A loaded banner is displayed (the renderer draws it).
    virtual bool bannerVisible() const = 0;
    virtual BannerPosition bannerPosition() const = 0;

    /// The app went to the background (true) or came back (false).
    virtual void setAppPaused(bool paused) = 0;
    /// Main thread, once a frame, before the main-thread queue is drained.
    virtual void pump() = 0;
};

const char* toString(AdKind kind);
const char* toString(AdEvent event);

}  // namespace platform
