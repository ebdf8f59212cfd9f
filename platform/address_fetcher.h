#pragma once
// Reads a text resource from an http(s):// address or a file path. Network
// requests run on their own thread and never block the caller; file reads are
// timed deliveries, so a headless run sees them at a fixed frame.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "platform/delivery_worker.h"
#include "platform/job_thread.h"

namespace platform {

class HttpClient;

struct FetchResult {
    /// The resource was read (for http: a 2xx answer).
    bool ok = false;
    /// The HTTP status; 0 for a file or when no answer came.
    int httpStatus = 0;
    std::string body;
    /// Why it failed, for the log.
    std::string error;
    /// Seconds from a Retry-After answer header; negative when absent.
    double retryAfter = -1;
};

/// True for http:// and https:// addresses; anything else is a file path.
bool isHttpAddress(std::string_view address);

class AddressFetcher {
public:
    /// Runs on a worker thread; `stamp` is the clock time of the outcome, in seconds.
    using Done = std::function<void(const FetchResult& result, double stamp)>;

    /// `timeout`: seconds before a network request gives up.
    AddressFetcher(const eng::Clock& clock, double timeout);
    ~AddressFetcher();

    /// Any thread.
    void get(const std::string& address, Done done);
    /// Main thread, once a frame: file reads and other timed deliveries.
    void pump() { delivery_.pump(); }
    /// Breaks off the network request in flight; it ends as a failure.
    void abortRequest();
    /// For clients that time their own deliveries on the same thread.
    DeliveryWorker& delivery() { return delivery_; }

private:
    void getHttp(const std::string& address, const Done& done);

    const eng::Clock& clock_;
    double timeout_;
    std::mutex activeMutex_;
    HttpClient* active_ = nullptr;
    bool closing_ = false;
    // Last, so they stop before the members above go away.
    DeliveryWorker delivery_;
    JobThread network_;
};

}  // namespace platform
