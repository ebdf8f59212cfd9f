#pragma once
// One thread that runs blocking work (network requests) in posting order, so
// the frame loop and the clients' delivery threads never wait on a socket.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/thread_stops.h"

namespace platform {

class JobThread final : public ThreadStops::Member {
public:
    JobThread();
    /// Waits for the running job; jobs not started are dropped.
    ~JobThread();
    /// Any thread: jobs not started are dropped and the thread ends after the running one.
    void requestStop() override;
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    /// Any thread.
    void post(std::function<void()> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    ThreadStops* stops_ = nullptr;
    std::thread thread_;
};

}  // namespace platform
