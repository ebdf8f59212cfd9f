#pragma once
// The mobile advertising client's app-open ads. The client raises its events
// (load outcomes, ad notifications) on the main thread from pump(), once it
// has been told to; a loaded ad is an object the game holds and shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ad_types.h"

namespace platform {

enum class PaidPrecision { Unknown, Estimated, PublisherProvided, Precise };

/// A paid event: what one impression earned.
struct PaidValue {
    /// Millionths of the currency unit.
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    PaidPrecision precision = PaidPrecision::Unknown;
};

struct ResponseInfo {
    std::string responseId;
    /// Class name of the network adapter that served the ad.
    std::string adapterClassName;
    /// Both as one text, for the log.
    std::string toString() const;
};

struct AppOpenAdHandlers {
    std::function<void(const PaidValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
};

/// A loaded app-open ad. Main thread only.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void setHandlers(AppOpenAdHandlers handlers) = 0;
    /// Loaded, not shown yet and not destroyed.
    virtual bool canShow() const = 0;
    virtual void show() = 0;
    /// Releases the ad; no handler runs after it.
    virtual void destroy() = 0;
    virtual ResponseInfo responseInfo() const = 0;
};

struct AdRequest {
    std::string keywords;
};

class AppOpenAdClient {
public:
    /// An ad, or an error (both may be absent).
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;
    virtual ~AppOpenAdClient() = default;
    /// `done` runs when the client is ready.
    virtual void initialize(std::function<void()> done) = 0;
    /// True (the game's choice): events from pump(); false: from the client's own thread.
    virtual void setRaiseEventsOnMainThread(bool onMainThread) = 0;
    /// Keep the app paused while a full-screen ad has it in the background
    /// (offered by one phone platform; recorded only here).
    virtual void setPauseAppWhileAdShows(bool pause) = 0;
    virtual void load(const std::string& adUnitId, const AdRequest& request, LoadDone done) = 0;
    /// Main thread, once a frame: raises the events that are due.
    virtual void pump() = 0;
};

const char* toString(PaidPrecision precision);

}  // namespace platform
