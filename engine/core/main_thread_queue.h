#pragma once
// Work posted from other threads, run on the main thread at a fixed point of
// the frame (after input, before the fixed steps), in posting order.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    /// Any thread. The task runs on the main thread during the next drain.
    void post(std::function<void()> task);
    /// Main thread. Runs every task posted before the call; tasks posted while
    /// draining wait for the next drain. Returns how many ran. A task that throws
    /// ends the drain with its exception; the tasks after it wait for the next one.
    int drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
