#pragma once
// A plain GET of a web address, off the frame loop; the result is handed to
// the main thread.
#include <functional>
#include <string>

namespace platform {

struct WebResponse {
    /// The request got a 2xx answer (or the file was read).
    bool ok = false;
    int httpStatus = 0;
    std::string body;
    std::string error;
    /// Clock time the answer arrived, in seconds.
    double stamp = 0;
};

class WebFetch {
public:
    /// Runs on the main thread, from the queue's drain.
    using Done = std::function<void(const WebResponse&)>;
    virtual ~WebFetch() = default;
    /// Any thread; never blocks.
    virtual void get(const std::string& address, Done done) = 0;
    /// Main thread, once a frame, before the queue is drained.
    virtual void pump() = 0;
};

}  // namespace platform
