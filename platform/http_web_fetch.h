#pragma once
// WebFetch over cpp-httplib (or a file path, for headless runs that must not
// depend on a network); results go through the main-thread queue.
#include "engine/core/clock.h"
#include "engine/core/main_thread_queue.h"
#include "platform/address_fetcher.h"
#include "platform/web_fetch.h"

namespace platform {

class HttpWebFetch final : public WebFetch {
public:
    /// `timeout`: seconds before a request gives up.
    HttpWebFetch(const eng::Clock& clock, eng::MainThreadQueue& queue, double timeout)
        : queue_(queue), fetcher_(clock, timeout) {}
    void get(const std::string& address, Done done) override;
    void pump() override { fetcher_.pump(); }

private:
    eng::MainThreadQueue& queue_;
    AddressFetcher fetcher_;
};

}  // namespace platform
