#pragma once
// Timed deliveries of one service client, run on the client's own thread as a
// phone SDK does. On a real clock the thread sleeps until the next one is due.
// On a virtual clock nothing moves by itself: pump() (main thread, once a
// frame) hands the thread what the clock has reached and returns when it has
// been delivered, so a headless run sees every delivery at the same frame.
// With deliverOnCaller, pump() runs the due deliveries on the calling thread
// instead (clients that raise their events on the main thread).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "platform/thread_stops.h"

namespace platform {

class DeliveryWorker final : public ThreadStops::Member {
public:
    /// Receives the clock time the delivery was due at, in seconds.
    using Task = std::function<void(double stamp)>;

    explicit DeliveryWorker(const eng::Clock& clock, bool deliverOnCaller = false);
    /// Stops the thread; deliveries not yet made are dropped.
    ~DeliveryWorker();
    /// Any thread: the thread ends after the delivery it is making; nothing more is delivered.
    void requestStop() override;
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    /// Any thread. Due `delaySeconds` from now on the clock; same-time
    /// deliveries keep their scheduling order.
    void schedule(double delaySeconds, Task task);
    /// Main thread, once a frame (see above). Deliveries scheduled while it
    /// runs wait for the next pump.
    void pump();
    /// Switches between the own thread and the pump caller.
    void setDeliverOnCaller(bool onCaller);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    /// Deliveries not made yet.
    std::size_t pending() const;
    const eng::Clock& clock() const { return clock_; }

private:
    struct Due {
        double time;
        Task task;
    };
    using Key = std::pair<double, std::uint64_t>;

    void run();
    std::vector<Due> takeDueLocked(double now);
    static void deliver(std::vector<Due>& batch);

    const eng::Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable batchDone_;
    std::map<Key, Task> queue_;
    std::uint64_t nextSeq_ = 0;
    std::vector<Due> batch_;
    std::uint64_t batchesHanded_ = 0;
    std::uint64_t batchesDone_ = 0;
    bool deliverOnCaller_;
    bool stopping_ = false;
    ThreadStops* stops_ = nullptr;
    std::thread thread_;
};

}  // namespace platform
