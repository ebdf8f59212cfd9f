#pragma once
// The remote-configuration client: fetches a set of key/value settings,
// holds them until activated, and serves the active ones as text.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class FetchOutcome { Completed, Failed, Cancelled };
enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure, Throttled };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    /// While Throttled: when fetching is allowed again, in Unix seconds.
    double throttledUntil = 0;
    /// When the last successful fetch ended, in Unix seconds; negative before one.
    double lastSuccess = -1;
};

class RemoteSettingsClient {
public:
    /// Runs on a worker thread; continue on the main thread through the queue.
    using FetchDone = std::function<void(FetchOutcome)>;
    virtual ~RemoteSettingsClient() = default;
    /// Any thread. Values fetched less than `cacheAge` seconds ago are reused;
    /// 0 always fetches afresh. Never blocks.
    virtual void fetch(double cacheAge, FetchDone done) = 0;
    /// Makes the last fetched values the active ones; false when nothing new was fetched.
    virtual bool activate() = 0;
    /// The active value of `key` as text; empty when absent.
    virtual std::string value(std::string_view key) const = 0;
    virtual FetchInfo info() const = 0;
    /// Fetches in flight end as Cancelled; their values are not kept.
    virtual void cancelFetches() = 0;
    /// Main thread, once a frame.
    virtual void pump() = 0;
};

const char* toString(FetchOutcome outcome);
const char* toString(LastFetchStatus status);

}  // namespace platform
